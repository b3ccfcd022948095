// Size texts and sizes in blocks.
#include <gtest/gtest.h>

#include <string>

#include "core/SizeText.h"

// Checks the parsing of size texts, their conversion to blocks, and the printing of sizes and
// unsigned numbers. A size travels as a whole part and a count of thousandths, so no floating
// point is needed in the cases.
TEST(SizeText, ParseSizeText) {
    struct Case {
        const char* text;
        u64 whole;
        u32 thousandths;
    };
    const Case cases[] = {
        {"100", 100, 0},  {"1.5", 1, 500},     {"2.05", 2, 50},  {"0.125", 0, 125},
        {"3.0", 3, 0},    {"1.25", 1, 250},    {"1.10", 1, 100}, {"1.005", 1, 5},
        {"1.050", 1, 50}, {"1.1234", 1, 1234}, {"7.", 7, 0},
    };
    for (const Case& c : cases) {
        // No case expects 99, so a result that was not written is noticed even where 0 is
        // expected. Short fractions are scaled by their place: "1.5" gives 500 and "2.05" gives
        // 50.
        u64 whole = 99;
        u32 thousandths = 99;
        EXPECT_EQ(parseSizeText(c.text, &whole, &thousandths), 0);
        EXPECT_EQ(whole, c.whole) << c.text;
        EXPECT_EQ(thousandths, c.thousandths) << c.text;
    }
}

TEST(SizeText, SizeToBlocks) {
    struct Case {
        u16 unit;
        u64 whole;
        u32 thousandths;
        u64 blocks;
    };
    // A block is 512 bytes: 1 MB is 2048 blocks, and 1.5 MB is 2048 + 2048 * 500 / 1000 = 3072. In
    // the last row 2097152 * 9999 needs more than 32 bits before it is divided by 1000.
    const Case cases[] = {
        {SIZE_UNIT_MB, 1, 0, 2048},           {SIZE_UNIT_MB, 1, 500, 3072},
        {SIZE_UNIT_GB, 1, 0, 2097152},        {SIZE_UNIT_TB, 1, 0, 2147483648ull},
        {SIZE_UNIT_GB, 0, 500, 1048576},      {SIZE_UNIT_TB, 2, 250, 4831838208ull},
        {SIZE_UNIT_GB, 0, 9999, 20969422ull}, // a long fraction does not wrap
    };
    for (const Case& c : cases) {
        u64 blocks = 0;
        EXPECT_EQ(sizeToBlocks(c.unit, c.whole, c.thousandths, c.thousandths != 0, &blocks), 0);
        EXPECT_EQ(blocks, c.blocks) << c.unit << " " << c.whole << "." << c.thousandths;
    }
    u64 untouched = 77;
    // Unit 3 leaves the output as it was.
    sizeToBlocks(3, 1, 0, false, &untouched);
    EXPECT_EQ(untouched, 77u);
}

TEST(SizeText, FormatSize) {
    struct Case {
        u64 value;
        const char* text;
    };
    // Values are in KB. The fraction is cut, not rounded: 1100 / 1024 = 1.0742 prints as 1.074,
    // and the largest value stays at 15.999 ZB. Trailing zeros go, but one digit remains, as in
    // 1.0 MB.
    const Case cases[] = {
        {0, "0 KB"},
        {1023, "1023 KB"},
        {1024, "1.0 MB"},
        {1536, "1.5 MB"},
        {1100, "1.074 MB"},
        {1048576, "1.0 GB"},
        {1048575, "1023.999 MB"},
        {3ull << 40, "3.0 PB"},
        {0xFFFFFFFFFFFFFFFFull, "15.999 ZB"},
    };
    for (const Case& c : cases) {
        char buffer[40];
        EXPECT_EQ(formatSize(c.value, buffer), 0);
        EXPECT_STREQ(buffer, c.text) << c.value;
    }
}

TEST(SizeText, Utoa) {
    char buffer[16];
    utoa(0, buffer);
    EXPECT_STREQ(buffer, "0");
    utoa(4294967295u, buffer);
    EXPECT_STREQ(buffer, "4294967295");
    // The buffer still holds ten digits from the call before, so this also shows that the shorter
    // text gets its own closing NUL.
    utoa(1000, buffer);
    EXPECT_STREQ(buffer, "1000");
}
