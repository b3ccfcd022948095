// The battery command parser: the sub-command, its options, one object per adapter entry and clones
// that carry everything.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Selectors.h"
#include "parsers/battery/AdpBbuParser.h"
#include "parsers/battery/AdpBbuPo.h"
#include "parsers/ParserTestUtil.h"

using fwtest::Parsed;
using fwtest::TokenLine;

namespace {

// One token of a line: a word with its text, or a number (code 0).
struct Item {
    u16 code;
    const char* text;
    i32 number;
};

Item w(u16 code, const char* text = "w") {
    return Item{code, text, 0};
}
Item n(i32 value) {
    return Item{0, nullptr, value};
}

void build(TokenLine& line, const std::vector<Item>& items) {
    line.word(TOKEN_ADPBBUCMD);
    for (const Item& item : items) {
        if (item.code == 0) {
            line.number(item.number);
        } else {
            line.word(item.code, item.text);
        }
    }
}

const u8 kNoHour = AdpDateTime::NO_TIME;

TEST(AdpBbuParser, SubCommandsAndTheirOptions) {
    struct Case {
        const char* name;
        std::vector<Item> items;
        bool ok;
        // What a refused line leaves out.
        u8 command = 0;
        u32 offset = 0;
        u32 numBytes = 0;
        u8 option = 0;
        u8 day = 0;
        u8 hour = 0;
        const char* file = "";
        std::vector<int> adapters = {};
    } cases[] = {
        {"none, all adapters",
         {w(TOKEN_ALL_ADAPTER, "aALL")},
         true,
         AdpBbuPo::FULL_REPORT,
         0,
         0,
         0,
         AdpBbuPo::NO_DAY,
         kNoHour,
         "",
         {ADAPTER_ALL}},
        {"status, two adapters",
         {w(TOKEN_GETBBUSTATUS), w(TOKEN_ADAPTER, "a"), n(0), n(1)},
         true,
         AdpBbuPo::STATUS,
         0,
         0,
         0,
         AdpBbuPo::NO_DAY,
         kNoHour,
         "",
         {0, 1}},
        {"modes",
         {w(TOKEN_GETBBUMODES), w(TOKEN_ADAPTER, "a"), n(0)},
         true,
         AdpBbuPo::MODES,
         0,
         0,
         0,
         AdpBbuPo::NO_DAY,
         kNoHour,
         "",
         {0}},
        {"seal",
         {w(TOKEN_BBUMFGSEAL), w(TOKEN_ADAPTER, "a"), n(0)},
         true,
         AdpBbuPo::MFG_SEAL,
         0,
         0,
         0,
         AdpBbuPo::NO_DAY,
         kNoHour,
         "",
         {0}},
        {"start time mon 23",
         {w(TOKEN_SCHEDULELEARN), w(TOKEN_STARTTIME), w(TOKEN_ALPHANUM_CONSTANT, "mon"), n(23),
          w(TOKEN_ADAPTER, "a"), n(0)},
         true,
         AdpBbuPo::SCHEDULE_LEARN,
         0,
         0,
         AdpBbuPo::SCHEDULE_START,
         1,
         23,
         "",
         {0}},
        {"start time in capitals",
         {w(TOKEN_SCHEDULELEARN), w(TOKEN_STARTTIME), w(TOKEN_ALPHANUM_CONSTANT, "SaT"), n(0),
          w(TOKEN_ADAPTER, "a"), n(0)},
         true,
         AdpBbuPo::SCHEDULE_LEARN,
         0,
         0,
         AdpBbuPo::SCHEDULE_START,
         6,
         0,
         "",
         {0}},
        {"disable",
         {w(TOKEN_SCHEDULELEARN), w(TOKEN_DISABLE), w(TOKEN_ADAPTER, "a"), n(0)},
         true,
         AdpBbuPo::SCHEDULE_LEARN,
         0,
         0,
         AdpBbuPo::SCHEDULE_DISABLE,
         AdpBbuPo::NO_DAY,
         kNoHour,
         "",
         {0}},
        {"info",
         {w(TOKEN_SCHEDULELEARN), w(TOKEN_PRINFO), w(TOKEN_ADAPTER, "a"), n(0)},
         true,
         AdpBbuPo::SCHEDULE_LEARN,
         0,
         0,
         AdpBbuPo::SCHEDULE_INFO,
         AdpBbuPo::NO_DAY,
         kNoHour,
         "",
         {0}},
        {"no schedule option", {w(TOKEN_SCHEDULELEARN), w(TOKEN_ADAPTER, "a"), n(0)}, false},
        {"day word too long",
         {w(TOKEN_SCHEDULELEARN), w(TOKEN_STARTTIME), w(TOKEN_ALPHANUM_CONSTANT, "MONDAY"), n(1),
          w(TOKEN_ADAPTER, "a"), n(0)},
         false},
        {"hour 24",
         {w(TOKEN_SCHEDULELEARN), w(TOKEN_STARTTIME), w(TOKEN_ALPHANUM_CONSTANT, "mon"), n(24),
          w(TOKEN_ADAPTER, "a"), n(0)},
         false},
        {"negative hour",
         {w(TOKEN_SCHEDULELEARN), w(TOKEN_STARTTIME), w(TOKEN_ALPHANUM_CONSTANT, "mon"), n(-1),
          w(TOKEN_ADAPTER, "a"), n(0)},
         false},
        {"hour ends the line",
         {w(TOKEN_SCHEDULELEARN), w(TOKEN_STARTTIME), w(TOKEN_ALPHANUM_CONSTANT, "mon"), n(3)},
         false},
        {"offset 0x1F",
         {w(TOKEN_GETGGEEPDATA), w(TOKEN_OFFSET), w(TOKEN_ALPHANUM_CONSTANT, "0x1F"), w(TOKEN_NUMBYTES),
          n(16), w(TOKEN_ADAPTER, "a"), n(0)},
         true,
         AdpBbuPo::GAS_GAUGE,
         0x1F,
         16,
         0,
         AdpBbuPo::NO_DAY,
         kNoHour,
         "",
         {0}},
        {"offset 1f",
         {w(TOKEN_GETGGEEPDATA), w(TOKEN_OFFSET), w(TOKEN_ALPHANUM_CONSTANT, "1f"), w(TOKEN_NUMBYTES), n(16),
          w(TOKEN_ADAPTER, "a"), n(0)},
         true,
         AdpBbuPo::GAS_GAUGE,
         0x1F,
         16,
         0,
         AdpBbuPo::NO_DAY,
         kNoHour,
         "",
         {0}},
        {"offset zz",
         {w(TOKEN_GETGGEEPDATA), w(TOKEN_OFFSET), w(TOKEN_ALPHANUM_CONSTANT, "zz"), w(TOKEN_NUMBYTES), n(2),
          w(TOKEN_ADAPTER, "a"), n(0)},
         true,
         AdpBbuPo::GAS_GAUGE,
         0,
         2,
         0,
         AdpBbuPo::NO_DAY,
         kNoHour,
         "",
         {0}},
        {"offset, all adapters",
         {w(TOKEN_GETGGEEPDATA), w(TOKEN_OFFSET), w(TOKEN_ALPHANUM_CONSTANT, "10"), w(TOKEN_NUMBYTES), n(16),
          w(TOKEN_ALL_ADAPTER, "aALL")},
         true,
         AdpBbuPo::GAS_GAUGE,
         0x10,
         16,
         0,
         AdpBbuPo::NO_DAY,
         kNoHour,
         "",
         {ADAPTER_ALL}},
        {"byte count without an offset",
         {w(TOKEN_GETGGEEPDATA), w(TOKEN_NUMBYTES), n(4), w(TOKEN_ADAPTER, "a"), n(0)},
         true,
         AdpBbuPo::GAS_GAUGE,
         0,
         4,
         0,
         AdpBbuPo::NO_DAY,
         kNoHour,
         "",
         {0}},
        {"properties file",
         {w(TOKEN_SETBBUPROPERTIES), w(TOKEN_FILE, "f"), w(TOKEN_ALPHANUM_CONSTANT, "props"),
          w(TOKEN_ADAPTER, "a"), n(0)},
         true,
         AdpBbuPo::SET_PROPERTIES,
         0,
         0,
         0,
         AdpBbuPo::NO_DAY,
         kNoHour,
         "props",
         {0}},
        {"file name that is a number",
         {w(TOKEN_SETBBUPROPERTIES), w(TOKEN_FILE, "f"), n(7), w(TOKEN_ADAPTER, "a"), n(0)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenLine line;
        build(line, c.items);
        AdpBbuParser parser(TOKEN_ADPBBUCMD);
        Parsed parsed(parser.parse(line.list()));
        ASSERT_EQ(parsed.list != nullptr, c.ok);
        if (!c.ok) {
            continue;
        }
        ASSERT_EQ(parsed.size(), c.adapters.size());
        for (u32 i = 0; i < parsed.size(); ++i) {
            EXPECT_EQ(parsed.at(i)->getAdapter(), c.adapters[i]);
            std::unique_ptr<ParsedObject> copy(parsed.at(i)->clone());
            for (ParsedObject* object : {parsed.at(i), copy.get()}) {
                AdpBbuPo& po = dynamic_cast<AdpBbuPo&>(*object);
                EXPECT_EQ(po.getAdapter(), c.adapters[i]);
                EXPECT_EQ(po.getCommand(), c.command);
                EXPECT_EQ(po.getOffset(), c.offset);
                EXPECT_EQ(po.getNumBytes(), c.numBytes);
                EXPECT_EQ(po.getScheduleOption(), c.option);
                EXPECT_EQ(po.learnDay, c.day);
                EXPECT_EQ(po.getLearnSchedule()->hour, c.hour);
                EXPECT_EQ(po.getLearnSchedule()->year, AdpDateTime::NO_DATE);
                EXPECT_EQ(po.getFileName(), c.file);
            }
        }
    }
}

} // namespace
