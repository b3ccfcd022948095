// Event time stamps of the all-in-one log.
#include "CpMgmt/CmdPro/reports/AdpAllInOneLogCp.h"

#include <gtest/gtest.h>

namespace {

// Checks how a log stamp becomes text, with seconds counted from the start of 2000 and a second
// form for stamps above 0xFF000000. That form gives days, hours and minutes: 40 days and 61
// seconds past the mark print as 40:0:1, the odd second dropped.
TEST(AllInOneLog, EventTimeStamps) {
    constexpr u32 kDay = 86400;
    struct {
        u32 stamp;
        const char* expected;
    } cases[] = {
        {0, "00-01-01,00:00:00 "},
        {kDay - 1, "00-01-01,23:59:59 "},
        {28 * kDay, "00-01-29,00:00:00 "},
        {59 * kDay, "00-02-29,00:00:00 "},
        {60 * kDay, "00-03-01,00:00:00 "},
        {365 * kDay, "00-12-31,00:00:00 "},
        {366 * kDay, "01-01-01,00:00:00 "},
        {(366 + 59) * kDay, "01-03-01,00:00:00 "},
        {849432540, "26-12-01,09:29:00 "},
        {0xFF000000u + 3600, "0:1:0 "},
        {0xFF000000u + 40 * kDay + 61, "40:0:1 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdpAllInOneLogCp::formatEventTime(c.stamp), c.expected) << c.stamp;
    }
}

// 2100 divides by 100 but not by 400, so it is none.
TEST(AllInOneLog, LeapYears) {
    EXPECT_TRUE(AdpAllInOneLogCp::isLeapYear(2000));
    EXPECT_TRUE(AdpAllInOneLogCp::isLeapYear(2024));
    EXPECT_FALSE(AdpAllInOneLogCp::isLeapYear(2100));
    EXPECT_FALSE(AdpAllInOneLogCp::isLeapYear(2026));
}

} // namespace
