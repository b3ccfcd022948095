// The texts of the system summary (-ShowSummary).
#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CmdPro/reports/ShowSummaryCp.h"
#include "wire/blocks/PdInfo.h"

// Checks the texts of the system summary through static helpers of ShowSummaryCp, called with
// plain values. The system line keeps what stands before the first parenthesis and adds a line
// end; without a parenthesis the version's own line end stays, which leaves a blank line. Values
// without a text of their own get an answer that differs by helper: Unknown, an empty text or the
// battery's design name.
TEST(SystemSummaryTextsTest, OperatingSystemLineIsCutBeforeTheFirstParenthesisAndSizedToItsText) {
    const std::string longText(300, 'x');
    const struct {
        std::string version;
        std::string line;
    } cases[] = {
        {"Linux version 6.1.0 (builder@host) (gcc 12) #1 SMP\n", "\tOperating System:  Linux version 6.1.0 \n"},
        {"Linux version 6.1.0\n", "\tOperating System:  Linux version 6.1.0\n\n"},
        {"", "\tOperating System:  \n"},
        {"(all in parentheses)", "\tOperating System:  \n"},
        // Longer than any fixed field: nothing is cut but at the parenthesis.
        {longText + "(tail)", "\tOperating System:  " + longText + "\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line, ShowSummaryCp::osLine(c.version)) << c.version;
    }
}

TEST(SystemSummaryTextsTest, DriverLineDropsOnlyALineEndAndIsEmptyWithoutTheFile) {
    EXPECT_EQ("\tDriver Version: 07.710.50.00\n", ShowSummaryCp::driverLine("07.710.50.00\n", true));
    EXPECT_EQ("\tDriver Version: 07.710.50.0\n", ShowSummaryCp::driverLine("07.710.50.0", true));
    EXPECT_EQ("\tDriver Version: \n", ShowSummaryCp::driverLine("", true));
    EXPECT_EQ("", ShowSummaryCp::driverLine("ignored", false));
}

// The qualifier does not count for every type: 5 is Sorvel with 0 and the design name with 1,
// while 2 is BBU even with 7.
TEST(SystemSummaryTextsTest, BatteryTypeUsesTheDesignNameWhereTheTableHasNoEntry) {
    const struct {
        u8 type, qualifier;
        const char* text;
    } cases[] = {
        {0, 0, "No Battery"}, {1, 0, "Kelvo"},  {2, 7, "BBU"},  {3, 0, "ZCR Legacy"}, {4, 0, "Marrit"},
        {5, 0, "Sorvel"},     {5, 1, "DSGN-01"}, {6, 0, "DSGN-01"}, {6, 2, "DSGN-01"}, {255, 0, "DSGN-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, ShowSummaryCp::bbuTypeText(c.type, c.qualifier, "DSGN-01"))
            << int(c.type) << "/" << int(c.qualifier);
    }
}

// Bits 3 and 6 together give the text of bit 3. Bits 13 and 31 have no text and give an empty
// string, not null.
TEST(SystemSummaryTextsTest, BatteryStatusIsTheLowestKnownBit) {
    const struct {
        u32 bits;
        const char* text;
    } cases[] = {
        {0, "Healthy"},
        {1u << 0, "Pack Missing"},
        {(1u << 3) | (1u << 6), "Charge Active"},
        {1u << 9, "i2c Errors Detected"},
        {1u << 12, "Periodic Learn Required"},
        {(1u << 12) | (1u << 20), "Periodic Learn Required"},
        {1u << 13, ""},
        {0x80000000u, ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.text, ShowSummaryCp::bbuStatusText(c.bits)) << std::hex << c.bits;
    }
}

// Type 1 has an empty text, which is not the same answer as Unknown.
TEST(SystemSummaryTextsTest, ConnectorTypesAboveTheTableAreUnknown) {
    const struct {
        u8 type;
        const char* text;
    } cases[] = {{0, "Unknown"}, {1, ""}, {2, "Internal"}, {3, "External"}, {4, "Unknown"}, {255, "Unknown"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(c.text, ShowSummaryCp::connectorTypeText(c.type)) << int(c.type);
    }
}

// The foreign role wins over the state: an online drive with it reads Foreign. For a hot spare the
// role decides between Global and Dedicated.
TEST(SystemSummaryTextsTest, DriveStateWordsWithForeignAndSpareRoles) {
    const struct {
        u16 state, roles;
        const char* text;
    } cases[] = {
        {PD_STATE_UNCONFIGURED_GOOD, 0, "Unconfigured Good"},
        {PD_STATE_UNCONFIGURED_BAD, 0, "Unconfigured Bad"},
        {PD_STATE_HOT_SPARE, PD_DDF_GLOBAL_SPARE, "Global HotSpare"},
        {PD_STATE_HOT_SPARE, PD_DDF_DEDICATED_SPARE, "Dedicated HotSpare"},
        {PD_STATE_OFFLINE, 0, "Offline"},
        {PD_STATE_FAILED, 0, "Failed"},
        {PD_STATE_REBUILD, 0, "Rebuild"},
        {PD_STATE_ONLINE, PD_DDF_CONFIGURED, "Online"},
        {PD_STATE_COPYBACK, 0, "Copyback"},
        {PD_STATE_SYSTEM, 0, "System"},
        {PD_STATE_ONLINE, PD_DDF_FOREIGN, "Foreign"},
        {PD_STATE_UNCONFIGURED_SHIELDED, 0, "Unknown"},
        {3, 0, "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.text, ShowSummaryCp::driveStateText(c.state, c.roles)) << c.state << "/" << c.roles;
    }
}

// Level 17 is written as 1, and more than one span adds a single 0, so 17 on two spans is 10 and 5
// on three is 50. A span count of 0 adds nothing.
TEST(SystemSummaryTextsTest, RaidLevelCountsRaid1EAsOneAndSpansAddAZero) {
    const struct {
        u8 level, spans;
        const char* text;
    } cases[] = {
        {0, 1, "0"}, {1, 1, "1"}, {5, 1, "5"}, {6, 0, "6"}, {17, 1, "1"}, {17, 2, "10"}, {1, 2, "10"}, {5, 3, "50"}, {0, 2, "00"},
    };
    for (const auto& c : cases) {
        // The casts print numbers; a u8 would be streamed as a character.
        EXPECT_EQ(c.text, ShowSummaryCp::raidLevelText(c.level, c.spans)) << int(c.level) << "/" << int(c.spans);
    }
}
