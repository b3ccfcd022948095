// The texts of the machine overview (show, show all).
#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CmdPro/reports/ShowSystemCp.h"

// Checks three static text helpers of ShowSystemCp by table, with no controller behind them. Each
// turns plain values into a text: the model word of a product name, the battery word of a health
// code, and the short list of conditions that hold. For the model, blanks at the end do not count,
// and a name of blanks alone gives an empty text.
TEST(SystemOverviewTextsTest, ModelIsTheLastWordOfTheProductName) {
    const struct {
        const char* name;
        const char* model;
    } cases[] = {
        {"VOR SAS3 RAID 8P", "8P"},
        {"VOR  SAS3   RAID 16i  ", "16i"},
        {"   single", "single"},
        {"single", "single"},
        {"", ""},
        {"    ", ""},
        {"A very long product name that goes on well past forty nine characters Z9", "Z9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.model, ShowSystemCp::modelWord(c.name)) << '"' << c.name << '"';
    }
}

// Null and a word are different answers: 8 and 254 give null, 255 has its own word. 256 must give
// null too; cut to a byte it would be 0 and read Msng.
TEST(SystemOverviewTextsTest, BatteryHealthTextsAndTheValuesWithoutAMember) {
    const struct {
        u32 health;
        const char* text; // null: no "BBU" member
    } cases[] = {
        {0, "Msng"}, {1, "Opt"}, {2, "Fld"}, {3, "Dgd"},  {4, "NdAtn"}, {5, "Dgd"},
        {6, "Dgd"},  {7, "Dgd"}, {8, nullptr}, {254, nullptr}, {255, "Unkwn"}, {256, nullptr},
    };
    for (const auto& c : cases) {
        const char* text = ShowSystemCp::bbuText(c.health);
        if (c.text) {
            ASSERT_NE(nullptr, text) << c.health;
            EXPECT_STREQ(c.text, text) << c.health;
        } else {
            EXPECT_EQ(nullptr, text) << c.health;
        }
    }
}

// The numbers follow the argument order, so unconfigured and vds give 1&3.
TEST(SystemOverviewTextsTest, HushdialNamesTheConditionsThatHold) {
    const struct {
        bool unconfigured, spares, vds;
        const char* text;
    } cases[] = {
        {true, true, true, "All"}, {true, true, false, "1&2"}, {true, false, true, "1&3"}, {true, false, false, "1"},
        {false, true, true, "2&3"}, {false, true, false, "2"}, {false, false, true, "3"}, {false, false, false, "-"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.text, ShowSystemCp::hushdialText(c.unconfigured, c.spares, c.vds)) << c.text;
    }
}
