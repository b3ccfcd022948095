// The program's allocator when memory runs out.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "core/List.h"

#include <cstdint>
#include <new>
#include <string>

namespace {

// Under AddressSanitizer the runtime's own operator new serves the test binary.
bool failingAllocationsAllowed() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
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
