// The program's allocator when memory runs out.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "core/List.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Under AddressSanitizer the runtime's own operator new serves the test binary.
bool failingAllocationsAllowed() {
    return !testsupport::sanitized();
}

} // namespace

TEST(Allocator, OutOfMemoryGivesNullAndOneLine) {
    if (!failingAllocationsAllowed()) {
        GTEST_SKIP() << "the sanitizer runtime replaces the allocator";
    }
    volatile size_t huge = SIZE_MAX - 4096;
    testing::internal::CaptureStdout();
    void* single = ::operator new(huge);
    void* array = ::operator new[](huge);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(single, nullptr);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(out, "!!! SYSTEM IS OUT OF MEMORY !!!\n!!! SYSTEM IS OUT OF MEMORY !!!\n");
    ::operator delete(single);
    ::operator delete[](array);
}

TEST(Allocator, NewAndDeleteRoundTrip) {
    int* values = new int[4];
    ASSERT_NE(values, nullptr);
    values[3] = 7;
    EXPECT_EQ(values[3], 7);
    delete[] values;
}

// A list that grows to an index stops growing when memory runs out instead of trying forever.
void growPastTheMemoryLimit() {
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = 256u << 20;
    setrlimit(RLIMIT_AS, &limit);
    if (!std::freopen("/dev/null", "w", stdout)) {
        std::exit(2);
    }
    LinkedList<int> list;
    list[0x7FFFFFFF] = 1;
    std::exit(list.size() < 0x7FFFFFFF ? 0 : 1);
}

TEST(Allocator, LinkedListIndexStopsWhenMemoryRunsOut) {
    if (!failingAllocationsAllowed()) {
        GTEST_SKIP() << "the sanitizer runtime replaces the allocator";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(growPastTheMemoryLimit(), testing::ExitedWithCode(0), "");
}

// A block given back (with its size or without) and handed out again must hold every byte of the new
// request, whatever size it was first asked with: a kept block too small for its class would overrun.
TEST(Allocator, ReusedBlocksHoldTheWholeRequest) {
    if (!failingAllocationsAllowed()) {
        GTEST_SKIP() << "the sanitizer runtime replaces the allocator";
    }
    const size_t firstSizes[] = {0, 1, 4, 7, 8, 9, 12, 13, 15, 16, 17, 20, 24, 28, 29, 31, 33, 60, 61, 64,
                                 65, 100, 120, 124, 125, 127, 128, 129, 200};
    for (size_t first : firstSizes) {
        for (int sized = 0; sized < 2; ++sized) {
            // Many blocks, so that each size class is filled from them.
            std::vector<void*> blocks;
            for (int i = 0; i < 64; ++i) {
                void* block = ::operator new(first);
                ASSERT_NE(block, nullptr);
                std::memset(block, 0xA5, first);
                blocks.push_back(block);
            }
            for (void* block : blocks) {
                if (sized) {
                    ::operator delete(block, first);
                } else {
                    ::operator delete(block);
                }
            }
            for (size_t again = 0; again <= 136; ++again) {
                void* block = ::operator new(again);
                ASSERT_NE(block, nullptr);
                EXPECT_GE(malloc_usable_size(block), again) << "first " << first << ", again " << again;
                std::memset(block, 0x5A, again);
                ::operator delete(block, again);
            }
        }
    }
}
