// The parsers of -AdpPR and -AdpCcSched: the action or operation, the values and start times read from
// the token line, the limits they refuse, and clones that own what they carry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parsers/controller/AdpCCSchedParsedObject.h"
#include "parsers/controller/AdpCCSchedParser.h"
#include "parsers/controller/AdpPrParsedObject.h"
#include "parsers/controller/AdpPrParser.h"
#include "parsers/ParserTestUtil.h"

using fwtest::adaptersOf;
using fwtest::Parsed;
using fwtest::TokenLine;

namespace {

// Shortens the operation, mode and delay constants in the table of the consistency check schedule
// test.
typedef AdpCCSchedParsedObject CcPo;

struct Date {
    int year, mon, mday, hour; // as the struct tm holds them; all 0 when not given
};

// Copies the four fields that the parsers set. As in any struct tm, the year counts from 1900 and
// the month from 0, so 20120229 reads as {112, 1, 29, 0}. The pointer is read without a check and
// must not be null.
Date dateOf(const struct tm* t) {
    return {t->tm_year, t->tm_mon, t->tm_mday, t->tm_hour};
}

// Needed by EXPECT_EQ, which compares two Date values with ==.
bool operator==(const Date& a, const Date& b) {
    return a.year == b.year && a.mon == b.mon && a.mday == b.mday && a.hour == b.hour;
}

// Lets GoogleTest print a Date in a failure message; without it the message would show only raw
// bytes. It prints the stored fields, so January 2013 appears as 113/0.
std::ostream& operator<<(std::ostream& os, const Date& d) {
    return os << d.year << "/" << d.mon << "/" << d.mday << " " << d.hour;
}

// A token of the line: a word by its token, or a number.
struct Item {
    // TOKEN_NUMBER marks an item as a number; any other token is added as a word.
    u16 word;
    // Read only when word is TOKEN_NUMBER; w() leaves it at 0.
    i32 number;
};
Item w(u16 token) {
    return {token, 0};
}
Item n(i32 number) {
    return {TOKEN_NUMBER, number};
}

// Appends the items and then adapter 0. The caller must already have put the command word on the
// line.
void build(TokenLine& line, const std::vector<Item>& items) {
    for (const Item& i : items) {
        if (i.word == TOKEN_NUMBER) {
            line.number(i.number);
        } else {
            line.word(i.word);
        }
    }
    line.adapters({0});
}

// Checks each line three ways: the text printed while parsing, whether a list comes back, and for
// accepted lines the fields of the object and of its clone.
TEST(AdpPrParser, ActionsValuesAndStartTimes) {
    const Date none = {0, 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<Item> items; // after the command word
        bool ok;
        u16 action;
        // Forms that take no value are expected to hold 255, while delay 0 and drives 0 must give
        // a real 0.
        u16 value;
        // All zero unless the line sets a start time.
        Date start;
        // The exact text expected on standard output. Only numbers out of range print a message; a
        // missing value or an impossible date is refused silently, and the empty string checks
        // that too.
        const char* printed;
    } const cases[] = {
        {"start", {w(TOKEN_START)}, true, TOKEN_START, 255, none, ""},
        {"info", {w(TOKEN_PRINFO)}, true, TOKEN_PRINFO, 255, none, ""},
        {"ssd on", {w(TOKEN_PR_SSD_ENABLE)}, true, TOKEN_PR_SSD_ENABLE, 255, none, ""},
        {"delay 0", {w(TOKEN_PRSETDELAY), n(0)}, true, TOKEN_PRSETDELAY, 0, none, ""},
        {"delay 65535", {w(TOKEN_PRSETDELAY), n(65535)}, true, TOKEN_PRSETDELAY, 65535, none, ""},
        {"delay 65536", {w(TOKEN_PRSETDELAY), n(65536)}, false, 0, 0, none,
         "Invalid value provided! Valid values are 0 ~ 65535.\n"},
        {"delay -1", {w(TOKEN_PRSETDELAY), n(-1)}, false, 0, 0, none,
         "Invalid value provided! Valid values are 0 ~ 65535.\n"},
        {"delay without value", {w(TOKEN_PRSETDELAY)}, false, 0, 0, none, ""},
        {"drives 0", {w(TOKEN_MAXCONCURRENT_PD), n(0)}, true, TOKEN_MAXCONCURRENT_PD, 0, none, ""},
        {"drives 256", {w(TOKEN_MAXCONCURRENT_PD), n(256)}, false, 0, 0, none,
         "Invalid value provided! Valid values are 0-255.\n"},
        {"29 February 2012", {w(TOKEN_START_TIME), n(20120229), n(0)}, true, TOKEN_START_TIME, 255,
         {112, 1, 29, 0}, ""},
        {"hour 23", {w(TOKEN_START_TIME), n(20130105), n(23)}, true, TOKEN_START_TIME, 255, {113, 0, 5, 23}, ""},
        {"29 February 2013", {w(TOKEN_START_TIME), n(20130229), n(1)}, false, 0, 0, none, ""},
        {"30 February 2012", {w(TOKEN_START_TIME), n(20120230), n(1)}, false, 0, 0, none, ""},
        {"31 April", {w(TOKEN_START_TIME), n(20130431), n(1)}, false, 0, 0, none, ""},
        {"month 13", {w(TOKEN_START_TIME), n(20131301), n(1)}, false, 0, 0, none, ""},
        {"day 0", {w(TOKEN_START_TIME), n(20130100), n(1)}, false, 0, 0, none, ""},
        {"1999", {w(TOKEN_START_TIME), n(19991231), n(1)}, false, 0, 0, none, ""},
        {"hour 24", {w(TOKEN_START_TIME), n(20130105), n(24)}, false, 0, 0, none, ""},
        {"no hour", {w(TOKEN_START_TIME), n(20130105)}, false, 0, 0, none, ""},
        {"adapters for an action", {}, false, 0, 0, none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenLine line;
        line.word(TOKEN_ADPPR);
        build(line, c.items);
        AdpPrParser parser(TOKEN_ADPPR);
        // Capturing has to start before the parse and end right after it. GoogleTest allows one
        // capture at a time, so it is closed before any ASSERT or continue can leave the row.
        testing::internal::CaptureStdout();
        Parsed parsed(parser.parse(line.list()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        ASSERT_EQ(parsed.list != nullptr, c.ok);
        if (!c.ok) {
            continue;
        }
        EXPECT_EQ(adaptersOf(parsed), std::vector<int>{0});
        std::unique_ptr<ParsedObject> copy(parsed.at(0)->clone());
        for (ParsedObject* po : {parsed.at(0), copy.get()}) {
            AdpPrParsedObject& pr = dynamic_cast<AdpPrParsedObject&>(*po);
            EXPECT_EQ(pr.getAction(), c.action);
            // The delay rows reach both ends of the range: 65535 is kept, while 65536, which would
            // become 0 if cut to 16 bits, is refused.
            EXPECT_EQ(pr.getValue(), c.value);
            EXPECT_EQ(dateOf(pr.getStartTime()), c.start);
        }
        // Equal contents are not enough: the clone must have its own struct tm, not a pointer to
        // the original's.
        EXPECT_NE(dynamic_cast<AdpPrParsedObject&>(*copy).getStartTime(),
                  dynamic_cast<AdpPrParsedObject&>(*parsed.at(0)).getStartTime());
    }
}

// A line that gives a mode can also carry excluded drives, a start time and a delay, and its
// operation is still SET_MODE. A start time or a delay on its own has an operation of its own and
// leaves the mode at MODE_NOT_SET.
TEST(AdpCCSchedParser, FormsGiveOperationModeDelayStartAndList) {
    const Date none = {0, 0, 0, 0};
    // The delay expected when the line does not give one.
    const u32 noDelay = CcPo::kNoDelay;
    struct Case {
        const char* name;
        std::vector<Item> items;
        bool ok;
        u32 operation;
        u32 mode;
        u32 delay;
        Date start;
        // Kept in the order typed and with repeats, as the row with 1, 1 and 3 shows.
        std::vector<int> excluded; // empty: no list
        const char* printed;
    } const cases[] = {
        {"info", {w(TOKEN_PRINFO)}, true, CcPo::SHOW_INFO, CcPo::MODE_NOT_SET, noDelay, none, {}, ""},
        {"disable ignores a list", {w(TOKEN_DISABLE)}, true, CcPo::SET_MODE, CcPo::MODE_DISABLED, noDelay, none,
         {}, ""},
        {"sequential with all",
         {w(TOKEN_MODESEQ), w(TOKEN_EXCLUDE_LD), w(TOKEN_LOGICAL_DRIVE), n(1), n(1), n(3), w(TOKEN_START_TIME),
          n(20130105), n(14), w(TOKEN_PRSETDELAY), n(24)},
         true, CcPo::SET_MODE, CcPo::MODE_SEQUENTIAL, 24, {113, 0, 5, 14}, {1, 1, 3}, ""},
        {"concurrent", {w(TOKEN_MODECONC)}, true, CcPo::SET_MODE, CcPo::MODE_CONCURRENT, noDelay, none, {}, ""},
        {"start alone", {w(TOKEN_START_TIME), n(21000229), n(10)}, true, CcPo::SET_START_TIME,
         CcPo::MODE_NOT_SET, noDelay, {200, 1, 29, 10}, {}, ""},
        {"delay 0", {w(TOKEN_PRSETDELAY), n(0)}, true, CcPo::SET_DELAY, CcPo::MODE_NOT_SET, 0, none, {}, ""},
        {"delay 1193046", {w(TOKEN_PRSETDELAY), n(1193046)}, true, CcPo::SET_DELAY, CcPo::MODE_NOT_SET,
         1193046, none, {}, ""},
        {"delay 1193047", {w(TOKEN_PRSETDELAY), n(1193047)}, false, 0, 0, 0, none, {}, "Invalid Delay Value \n"},
        {"31 November", {w(TOKEN_START_TIME), n(20131131), n(10)}, false, 0, 0, 0, none, {}, ""},
        {"hour 24", {w(TOKEN_START_TIME), n(20130105), n(24)}, false, 0, 0, 0, none, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenLine line;
        line.word(TOKEN_CC_SCHEDULING);
        build(line, c.items);
        // Made on the heap so that it can be destroyed before the objects are read; a parser on
        // the stack would live to the end of the row.
        std::unique_ptr<AdpCCSchedParser> parser(new AdpCCSchedParser(TOKEN_CC_SCHEDULING));
        testing::internal::CaptureStdout();
        Parsed parsed(parser->parse(line.list()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        ASSERT_EQ(parsed.list != nullptr, c.ok);
        if (!c.ok) {
            continue;
        }
        parser.reset(); // the objects own their lists
        // Cloned after the parser is gone, so clone() must work from the object's own data.
        std::unique_ptr<ParsedObject> copy(parsed.at(0)->clone());
        for (ParsedObject* po : {parsed.at(0), copy.get()}) {
            CcPo& cc = dynamic_cast<CcPo&>(*po);
            EXPECT_EQ(cc.getOperation(), c.operation);
            EXPECT_EQ(cc.getMode(), c.mode);
            EXPECT_EQ(cc.getDelay(), c.delay);
            EXPECT_EQ(dateOf(cc.getStartTime()), c.start);
            std::vector<int> excluded;
            // A null list ends the loop before size() is called and leaves the vector empty, as
            // expected for lines without excluded drives.
            for (u32 i = 0; cc.getExcludeLdList() && i < cc.getExcludeLdList()->size(); ++i) {
                excluded.push_back(cc.getExcludeLdList()->get(i));
            }
            EXPECT_EQ(excluded, c.excluded);
        }
        // Without a list both pointers may be null and so equal, which would fail the comparison
        // although nothing is shared.
        if (!c.excluded.empty()) {
            EXPECT_NE(dynamic_cast<CcPo&>(*copy).getExcludeLdList(),
                      dynamic_cast<CcPo&>(*parsed.at(0)).getExcludeLdList());
        }
    }
}

} // namespace
