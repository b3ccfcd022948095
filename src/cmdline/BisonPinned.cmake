# Runs bison on GRAMMAR, made from TEMPLATE. When the grammar holds a line "pinned conflicts: sr N rr M",
# the conflict counts that bison reports must be exactly those, so any change to what the grammar accepts
# is noticed.
file(STRINGS ${GRAMMAR} pin REGEX "pinned conflicts: sr [0-9]+ rr [0-9]+")
execute_process(COMMAND ${BISON} -Wno-other -Wconflicts-sr -Wconflicts-rr -o ${OUT_CPP} --header=${OUT_H} ${GRAMMAR}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}")
endif()
if(pin)
  string(REGEX MATCH "sr ([0-9]+) rr ([0-9]+)" _ "${pin}")
  set(want_sr ${CMAKE_MATCH_1})
  set(want_rr ${CMAKE_MATCH_2})
  set(got_sr 0)
  set(got_rr 0)
  if(err MATCHES "([0-9]+) shift/reduce conflict")
    set(got_sr ${CMAKE_MATCH_1})
  endif()
  if(err MATCHES "([0-9]+) reduce/reduce conflict")
    set(got_rr ${CMAKE_MATCH_1})
  endif()
  if(NOT got_sr EQUAL want_sr OR NOT got_rr EQUAL want_rr)
    file(REMOVE ${OUT_CPP} ${OUT_H})
    message(FATAL_ERROR "${TEMPLATE}: ${got_sr} shift/reduce and ${got_rr} reduce/reduce conflicts, pinned "
                        "${want_sr} and ${want_rr} (its line 'pinned conflicts'). The grammar's change made or "
                        "removed conflicts: run 'bison -Wcounterexamples ${GRAMMAR}' to see them, and when each "
                        "one is meant, set the pin to the new counts.")
  endif()
elseif(err)
  message("${err}")
endif()
