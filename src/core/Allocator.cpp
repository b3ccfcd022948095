// Global allocation: null instead of an exception when memory runs out (built with -fcheck-new).
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

void* allocate(std::size_t size) {
    void* memory = malloc(size ? size : 1);
    if (!memory) {
        puts("!!! SYSTEM IS OUT OF MEMORY !!!");
    }
    return memory;
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void operator delete(void* memory) noexcept {
    if (memory) {
        free(memory);
    }
}

void operator delete[](void* memory) noexcept {
    if (memory) {
        free(memory);
    }
}

void operator delete(void* memory, std::size_t) noexcept {
    if (memory) {
        free(memory);
    }
}

void operator delete[](void* memory, std::size_t) noexcept {
    if (memory) {
        free(memory);
    }
}
