// The battery setters of both syntaxes: properties-file lines and object values checked whole, the
// learn schedule's next time and the minute texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "CpMgmt/CmdPro/battery/AdpBbuCp.h"
#include "CpMgmt/CmdPro/battery/SetBbuCp.h"
#include "cmdline/TokenCodes.h"
#include "wire/blocks/BbuBlocks.h"

namespace {

using bbucmd::PropertyLine;

// The fields are all set to something other than zero, so a refused value that was written anyway,
// or a write to the wrong field, shows up against 7, 1 and 9.
BbuPropertiesBlock sampleProperties() {
    BbuPropertiesBlock p{};
    p.autoLearnPeriod = 2419200;
    p.learnDelayInterval = 7;
    p.autoLearnMode = 1;
    p.batteryMode = 9;
    return p;
}

// Blanks around name and value are removed, and the name keeps its case, unlike the keys of the
// settings files. A second '=' ends the value, so "bbuMode=3=4" gives 3. A line without a name, a
// value or an '=' is refused.
TEST(BbuCommands, PropertiesFileLinesSplitAtTheFirstEquals) {
    struct Case {
        const char* line;
        bool ok;
        const char* name;
        const char* value;
    } cases[] = {
        {"learnDelayInterval = 24\n", true, "learnDelayInterval", "24"},
        {"  autoLearnMode=1  ", true, "autoLearnMode", "1"},
        {"bbuMode=3=4", true, "bbuMode", "3"},
        {"bbuMode=", false, "", ""},
        {"=5", false, "", ""},
        {"no equals here", false, "", ""},
        {"   \t\n", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string name;
        std::string value;
        ASSERT_EQ(bbucmd::splitPropertyLine(c.line, &name, &value), c.ok);
        // Name and value are compared only after a successful split; the empty strings in the
        // other rows are placeholders.
        if (c.ok) {
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(value, c.value);
        }
    }
}

// Numbers are checked before they are narrowed to the byte they are stored in: 256 would become 0
// and 258 would become 2, both valid for autoLearnMode. Names match only in their exact case, so
// LEARNDELAYINTERVAL is ignored, not refused.
TEST(BbuCommands, PropertiesFileValuesAreCheckedWhole) {
    // The facts decide what may be set: bbuMode needs the type kBbuSorvel and a second fact other
    // than zero, and a third fact other than zero rules out autoLearnMode 2.
    const bbucmd::BatteryFacts kelvo{kBbuKelvo, 0, 0};
    const bbucmd::BatteryFacts transparent{kBbuKelvo, 0, 1};
    const bbucmd::BatteryFacts sorvelWithModes{kBbuSorvel, 2, 0};
    const bbucmd::BatteryFacts sorvelWithout{kBbuSorvel, 0, 0};
    struct Case {
        const char* name;
        const char* value;
        const bbucmd::BatteryFacts& facts;
        PropertyLine result;
        u8 delay, mode, batteryMode; // the block afterwards
    } cases[] = {
        {"learnDelayInterval", "24", kelvo, PropertyLine::STORED, 24, 1, 9},
        {"learnDelayInterval", "255", kelvo, PropertyLine::STORED, 255, 1, 9},
        {"learnDelayInterval", "256", kelvo, PropertyLine::BAD_DELAY, 7, 1, 9},
        {"learnDelayInterval", "-1", kelvo, PropertyLine::BAD_DELAY, 7, 1, 9},
        {"autoLearnMode", "0", kelvo, PropertyLine::STORED, 7, 0, 9},
        {"autoLearnMode", "2", kelvo, PropertyLine::STORED, 7, 2, 9},
        {"autoLearnMode", "2", transparent, PropertyLine::BAD_AUTO_LEARN, 7, 1, 9},
        {"autoLearnMode", "3", kelvo, PropertyLine::BAD_AUTO_LEARN, 7, 1, 9},
        {"autoLearnMode", "258", kelvo, PropertyLine::BAD_AUTO_LEARN, 7, 1, 9},
        {"bbuMode", "3", sorvelWithModes, PropertyLine::STORED, 7, 1, 3},
        {"bbuMode", "0", sorvelWithModes, PropertyLine::BAD_MODE, 7, 1, 9},
        {"bbuMode", "256", sorvelWithModes, PropertyLine::BAD_MODE, 7, 1, 9},
        {"bbuMode", "3", sorvelWithout, PropertyLine::NO_MODES, 7, 1, 9},
        {"bbuMode", "3", kelvo, PropertyLine::NO_MODES, 7, 1, 9},
        {"LEARNDELAYINTERVAL", "3", kelvo, PropertyLine::IGNORED, 7, 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // A fresh block for each row, so that a value stored by one row cannot hide a failure in
        // the next.
        BbuPropertiesBlock p = sampleProperties();
        EXPECT_EQ(bbucmd::applyPropertyLine(c.name, c.value, c.facts, &p), c.result);
        EXPECT_EQ(p.learnDelayInterval, c.delay);
        EXPECT_EQ(p.autoLearnMode, c.mode);
        EXPECT_EQ(p.batteryMode, c.batteryMode);
        // No line in the table names this field, so it must come through each row unchanged.
        EXPECT_EQ(p.autoLearnPeriod, 2419200u);
    }
}

// The limits are not those of the properties file: the delay ends at 168 here and at 255 there,
// and mode 0 is accepted here but refused there. Support is checked before the range, so 256 on a
// kBbuKelvo battery is answered with "not supported" and not with the range text.
TEST(BbuCommands, ObjectValuesAreCheckedWhole) {
    struct Case {
        u16 key;
        u32 value;
        u8 type, designMode, transparent;
        // Empty when the value is accepted. Otherwise it is the exact message, and then the
        // description stays empty and the block unchanged.
        const char* refusal;
        const char* description;
        u8 delay, mode, batteryMode;
    } cases[] = {
        {TOKEN_BBULEARN_INT, 168, kBbuKelvo, 0, 0, "", "168 hour(s)", 168, 1, 9},
        {TOKEN_BBULEARN_INT, 169, kBbuKelvo, 0, 0,
         "learnDelayInterval shouldn't be not greater than 168 hours (7days)", "", 7, 1, 9},
        {TOKEN_BBULEARN_INT, 0xFFFFFFFFu, kBbuKelvo, 0, 0,
         "learnDelayInterval shouldn't be not greater than 168 hours (7days)", "", 7, 1, 9},
        {TOKEN_BBUAUTOLEARNMODE, 0, kBbuKelvo, 0, 0, "", "0", 7, 0, 9},
        {TOKEN_BBUAUTOLEARNMODE, 2, kBbuKelvo, 0, 1, "Invalid AutoLearn mode.", "", 7, 1, 9},
        {TOKEN_BBUAUTOLEARNMODE, 256, kBbuKelvo, 0, 0, "Invalid AutoLearn mode.", "", 7, 1, 9},
        {TOKEN_BBUAUTOLEARNMODE, 258, kBbuKelvo, 0, 0, "Invalid AutoLearn mode.", "", 7, 1, 9},
        {TOKEN_BBUMODE, 0, kBbuSorvel, 2, 0, "", "0", 7, 1, 0},
        {TOKEN_BBUMODE, 255, kBbuSorvel, 2, 0, "", "255", 7, 1, 255},
        {TOKEN_BBUMODE, 256, kBbuSorvel, 2, 0, "bbuMode range 0-255", "", 7, 1, 9},
        {TOKEN_BBUMODE, 256, kBbuKelvo, 2, 0, "BBU Mode not supported ", "", 7, 1, 9},
        {TOKEN_BBUMODE, 1, kBbuSorvel, 0, 0, "BBU Mode not supported ", "", 7, 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.value);
        SetBbuCp::BatteryBlocks blocks{};
        blocks.properties = sampleProperties();
        blocks.status.type = c.type;
        blocks.design.batteryMode = c.designMode;
        blocks.design.transparentLearn = c.transparent;
        std::string description;
        EXPECT_EQ(SetBbuCp::applyProperty(c.key, c.value, &blocks, &description), c.refusal);
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(blocks.properties.learnDelayInterval, c.delay);
        EXPECT_EQ(blocks.properties.autoLearnMode, c.mode);
        EXPECT_EQ(blocks.properties.batteryMode, c.batteryMode);
    }
}

// Tuesday 2026-12-01 09:30:00 as controller seconds.
const u32 kTuesdayMorning = 849432600;

// Days count from Sunday as 0, so 2 is the Tuesday of the sample time and 3 the day after. The
// sample time counts seconds from the start of 2000: 9831 days and 34200 seconds, which is 09:30.
// An hour that has already begun today moves the result a week on.
TEST(BbuCommands, NextLearnIsTheNextOccurrenceOfDayAndHour) {
    // Day and hour are worked out in local time, so the zone is fixed to one without daylight
    // saving; tzset makes the change take effect. In another zone the sample time would not be a
    // Tuesday at 09:30.
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        const char* name;
        u32 now;
        u8 day, hour;
        int result;
        // Counted from 09:30: Wednesday at 10:00 is a day and half an hour ahead, 86400 + 1800,
        // and Sunday at 09:00 is five days less half an hour.
        u32 ahead; // seconds after now
    } cases[] = {
        {"tomorrow later", kTuesdayMorning, 3, 10, 0, 86400 + 1800},
        {"today later", kTuesdayMorning, 2, 11, 0, 5400},
        {"today earlier: a week on", kTuesdayMorning, 2, 9, 0, 604800 - 1800},
        {"tomorrow earlier", kTuesdayMorning, 3, 0, 0, 86400 - 9 * 3600 - 1800},
        {"sunday", kTuesdayMorning, 0, 9, 0, 5 * 86400 - 1800},
        {"this hour, minutes past: a week on", kTuesdayMorning, 2, 9, 0, 604800 - 1800},
        {"this very hour at minute 0", kTuesdayMorning - 1800, 2, 9, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u32 next = 0;
        // When the asked time is exactly now, the result is -1 and not a week ahead; the last row
        // moves the sample time back by 1800 seconds to 09:00 to reach that case.
        ASSERT_EQ(bbucmd::nextLearnTime(c.now, c.day, c.hour, &next), c.result);
        if (c.result == 0) {
            EXPECT_EQ(next - c.now, c.ahead);
        }
    }
}

// 1505 minutes are 1440 + 60 + 5, so all three parts appear. The comma and blank belong to the day
// and hour parts, which is why 60 gives "1 Hour, " with nothing after it. The unit stays singular,
// as in "2 Day, ", and 0 gives an empty text.
TEST(BbuCommands, MinutesShowTheirNonZeroParts) {
    EXPECT_EQ(bbucmd::formatMinutes(1505), "1 Day, 1 Hour, 5 Min.");
    EXPECT_EQ(bbucmd::formatMinutes(60), "1 Hour, ");
    EXPECT_EQ(bbucmd::formatMinutes(0), "");
    EXPECT_EQ(bbucmd::formatMinutes(2880), "2 Day, ");
}

} // namespace
