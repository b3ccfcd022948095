// Global allocation: null instead of an exception when memory runs out (built with -fcheck-new).
#include <malloc.h>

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

// Small blocks given back are kept for the next request of their size class instead of going back to
// the heap: a report builds its rows and texts and drops them in large numbers. A block joins the class
// its usable size fills (8-byte steps), so any block of the class holds any request of it. The kept
// bytes are bounded; the sanitizer builds keep no blocks, so their checks see every release.
constexpr std::size_t kClassStep = 8;
constexpr std::size_t kKeptClasses = 16; // requests up to 128 bytes
constexpr std::size_t kKeptBytesMax = std::size_t(1) << 20;

struct KeptBlock {
    KeptBlock* next;
};

KeptBlock* keptBlocks[kKeptClasses + 1];
std::size_t keptBytes;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif

void* allocateSmall(std::size_t size) {
    if (kKeepBlocks && size <= kKeptClasses * kClassStep) {
        const std::size_t c = size == 0 ? 1 : (size + kClassStep - 1) / kClassStep;
        if (KeptBlock* block = keptBlocks[c]) {
            keptBlocks[c] = block->next;
            keptBytes -= c * kClassStep;
            return block;
        }
    }
    return allocate(size);
}

void release(void* memory) {
    if (!memory) {
        return;
    }
    if (kKeepBlocks) {
        const std::size_t c = malloc_usable_size(memory) / kClassStep;
        if (c > 0 && c <= kKeptClasses && keptBytes + c * kClassStep <= kKeptBytesMax) {
            KeptBlock* block = static_cast<KeptBlock*>(memory);
            block->next = keptBlocks[c];
            keptBlocks[c] = block;
            keptBytes += c * kClassStep;
            return;
        }
    }
    free(memory);
}

} // namespace

void* operator new(std::size_t size) {
    return allocateSmall(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateSmall(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void operator delete(void* memory) noexcept {
    release(memory);
}

void operator delete[](void* memory) noexcept {
    if (memory) {
        free(memory);
    }
}

void operator delete(void* memory, std::size_t) noexcept {
    release(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    if (memory) {
        free(memory);
    }
}
