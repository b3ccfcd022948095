// The build targets 32-bit x86.
#include <gtest/gtest.h>

TEST(Skeleton, BuildsFor32BitX86) {
    EXPECT_EQ(sizeof(void*), 4u);
}
