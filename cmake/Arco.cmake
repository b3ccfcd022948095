# Helpers shared by the project's CMake files.

function(arco_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# arco_library(NAME [FLAT] [EXCLUDE file...] [SOURCES extra...]): a static library of every .cpp below
# the calling directory (FLAT: only the directory itself).
function(arco_library name)
  cmake_parse_arguments(ARG "FLAT" "" "EXCLUDE;SOURCES" ${ARGN})
  if(ARG_FLAT)
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  list(APPEND srcs ${ARG_SOURCES})
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  arco_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY ARCO_LIBS ${name})
endfunction()
