// The parsers of -AdpBIOS, -AdpAutoRbld, -AdpBootDrive, -AdpSetTime and -AdpGetTime: the action, drive and
// date read from the token line, one object per adapter entry, clones that own what they carry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "cmdline/ParserFactory.h"
#include "core/Selectors.h"
#include "parsers/controller/AdpAutoRbldParser.h"
#include "parsers/controller/AdpBiosParser.h"
#include "parsers/controller/AdpBootDriveParser.h"
#include "parsers/controller/AdpTimeParser.h"
#include "parsers/ParserTestUtil.h"

using fwtest::adaptersOf;
using fwtest::Parsed;
using fwtest::TokenLine;

namespace {

// Every parser class of these commands, with a token it is registered under.
struct Registered {
    // The command word, used both as the key parserFor searches for and as the argument given to
    // create.
    u16 token;
    // Returns a new parser that the caller has to delete; the tests put it into a unique_ptr at
    // once.
    Parser* (*create)(unsigned short);
};
// AdpTimeParser appears twice because it serves both the set and the get command. A command added
// to the tests that use parserFor needs a row here, and that row is then checked against the
// factory as well.
const Registered kRegistered[] = {
    {TOKEN_ADPBIOS, &AdpBiosParser::create},         {TOKEN_ADPAUTORBLD, &AdpAutoRbldParser::create},
    {TOKEN_ADPBOOTDRV, &AdpBootDriveParser::create}, {TOKEN_SETTIME, &AdpTimeParser::create},
    {TOKEN_GETTIME, &AdpTimeParser::create},
};

// Makes a parser for the first row with this token. The caller owns the result, and a token that
// is not in the table gives null.
Parser* parserFor(u16 token) {
    for (const Registered& r : kRegistered) {
        if (r.token == token) {
            return r.create(token);
        }
    }
    return nullptr;
}

// For each row, builds one parser directly and one through the factory and compares their dynamic
// types, so a command word registered to the wrong class fails even though a parser is returned.
TEST(BiosTimeParsers, FactoryServesEveryCommandWord) {
    for (const Registered& r : kRegistered) {
        std::unique_ptr<Parser> direct(r.create(r.token));
        std::unique_ptr<Parser> fromFactory(ParserFactory::getInstance()->createParser(r.token));
        // Must come before the typeid comparison, because typeid on a dereferenced null pointer
        // throws std::bad_typeid.
        ASSERT_NE(fromFactory, nullptr) << r.token;
        EXPECT_EQ(typeid(*direct), typeid(*fromFactory)) << r.token;
    }
}

// Covers the two commands that take a single action word. No word at all is accepted for
// TOKEN_ADPBIOS and gives action 0, while a second word is refused even when it repeats the first.
TEST(BiosTimeParsers, OneActionWordEachWithItsAdapters) {
    struct Case {
        u16 command;
        std::vector<u16> actions;
        // Ends the line with the word for all adapters in place of adapter 0; the parsed list then
        // holds the single entry ADAPTER_ALL.
        bool allAdapters;
        bool ok;
        // Read only for accepted rows, as are the adapters; refused rows leave both at filler
        // values.
        u16 action;
        std::vector<int> adapters;
    } cases[] = {
        {TOKEN_ADPBIOS, {TOKEN_STOPONERROR}, false, true, TOKEN_STOPONERROR, {0}},
        {TOKEN_ADPBIOS, {TOKEN_DSBLAUTOSELECTBOOTLD}, false, true, TOKEN_DSBLAUTOSELECTBOOTLD, {0}},
        {TOKEN_ADPBIOS, {TOKEN_ENBLAUTOSELECTBOOTLD}, false, true, TOKEN_ENBLAUTOSELECTBOOTLD, {0}},
        {TOKEN_ADPBIOS, {TOKEN_BYPASSERROR}, true, true, TOKEN_BYPASSERROR, {ADAPTER_ALL}},
        {TOKEN_ADPBIOS, {TOKEN_ENABLE, TOKEN_DISPLAY}, false, false, 0, {}}, // a second action word
        {TOKEN_ADPBIOS, {}, false, true, 0, {0}},                            // none: action 0
        {TOKEN_ADPAUTORBLD, {TOKEN_DISABLE}, false, true, TOKEN_DISABLE, {0}},
        {TOKEN_ADPAUTORBLD, {TOKEN_DISPLAY}, true, true, TOKEN_DISPLAY, {ADAPTER_ALL}},
        {TOKEN_ADPAUTORBLD, {TOKEN_ENABLE, TOKEN_ENABLE}, false, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " with " << c.actions.size() << " action words");
        TokenLine line;
        line.word(c.command);
        for (u16 a : c.actions) {
            line.word(a);
        }
        if (c.allAdapters) {
            line.word(TOKEN_ALL_ADAPTER, "aALL");
        } else {
            line.adapters({0});
        }
        std::unique_ptr<Parser> parser(parserFor(c.command));
        ASSERT_NE(parser, nullptr);
        Parsed parsed(parser->parse(line.list()));
        // Compares presence with the expected outcome, so a line wrongly accepted fails just like
        // one wrongly refused.
        ASSERT_EQ(parsed.list != nullptr, c.ok);
        if (!c.ok) {
            continue;
        }
        EXPECT_EQ(adaptersOf(parsed), c.adapters);
        std::unique_ptr<ParsedObject> copy(parsed.at(0)->clone());
        for (ParsedObject* po : {parsed.at(0), copy.get()}) {
            EXPECT_EQ(po->getCommandId(), c.command);
            // The two commands give different object types, so the command picks the cast. A cast
            // to a reference throws std::bad_cast on the wrong type, which GoogleTest reports as a
            // failure, so no null check is needed.
            u16 action = c.command == TOKEN_ADPBIOS ? dynamic_cast<AdpBiosParsedObject&>(*po).getAction()
                                                    : dynamic_cast<AdpAutoRbldParsedObject&>(*po).getAction();
            EXPECT_EQ(action, c.action);
        }
    }
}

// The action is read once from the line but must reach both objects, in the order of the adapters.
TEST(BiosTimeParsers, TwoAdaptersGiveTwoObjectsWithTheSameAction) {
    TokenLine line;
    line.word(TOKEN_ADPBIOS).word(TOKEN_DISABLE).adapters({0, 1});
    AdpBiosParser parser(TOKEN_ADPBIOS);
    Parsed parsed(parser.parse(line.list()));
    ASSERT_EQ(adaptersOf(parsed), (std::vector<int>{0, 1}));
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(dynamic_cast<AdpBiosParsedObject*>(parsed.at(i))->getAction(), TOKEN_DISABLE);
    }
}

// A boot drive is named either by a logical drive or by one physical drive, and the get form names
// neither. Each accepted line is checked on two adapters and a clone, for the values and for who
// owns the drive list.
TEST(BiosTimeParsers, BootDriveForms) {
    struct Case {
        const char* name;
        u16 action;
        int ld;             // -1: no -L
        const char* drives; // null: no -physdrv
        bool ok;
        // NO_LD when the line has no logical drive, which keeps that case apart from logical drive
        // 0, a valid choice in the unset row.
        u8 wantLd;
        // Pairs of enclosure and slot: "32:1" gives {32, 1}. An empty enclosure, as in ":4", gives
        // 0xFFFF, and "?" gives kEnclosureAsked.
        std::vector<std::pair<int, int>> wantDrives;
    } cases[] = {
        {"set -L3", TOKEN_SET, 3, nullptr, true, 3, {}},
        {"unset -L0", TOKEN_UNSET, 0, nullptr, true, 0, {}},
        {"get", TOKEN_GET, -1, nullptr, true, AdpBootDriveParsedObject::NO_LD, {}},
        {"set one drive", TOKEN_SET, -1, "32:1", true, AdpBootDriveParsedObject::NO_LD, {{32, 1}}},
        {"no enclosure", TOKEN_SET, -1, ":4", true, AdpBootDriveParsedObject::NO_LD, {{0xFFFF, 4}}},
        {"enclosure asked", TOKEN_UNSET, -1, "?:5", true, AdpBootDriveParsedObject::NO_LD,
         {{kEnclosureAsked, 5}}},
        {"two drives", TOKEN_SET, -1, "32:1,32:2", false, 0, {}},
        {"bad item", TOKEN_SET, -1, "32", false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenLine line;
        line.word(TOKEN_ADPBOOTDRV).word(c.action);
        // Tests for 0 or more, not for non-zero, so that logical drive 0 is still put on the line.
        if (c.ld >= 0) {
            line.word(TOKEN_LOGICAL_DRIVE, "L").number(c.ld);
        }
        if (c.drives) {
            line.word(TOKEN_PHYSDRV).word(TOKEN_CHANNEL_TARGET_LIST, c.drives);
        }
        // Two adapters are needed to see whether their objects share one drive list.
        line.adapters({0, 1});
        AdpBootDriveParser parser(TOKEN_ADPBOOTDRV);
        Parsed parsed(parser.parse(line.list()));
        ASSERT_EQ(parsed.list != nullptr, c.ok);
        if (!c.ok) {
            continue;
        }
        ASSERT_EQ(adaptersOf(parsed), (std::vector<int>{0, 1}));
        std::unique_ptr<ParsedObject> copy(parsed.at(1)->clone());
        for (ParsedObject* object : {parsed.at(0), parsed.at(1), copy.get()}) {
            AdpBootDriveParsedObject* po = dynamic_cast<AdpBootDriveParsedObject*>(object);
            ASSERT_NE(po, nullptr);
            EXPECT_EQ(po->getAction(), c.action);
            EXPECT_EQ(po->getLd(), c.wantLd);
            ArrayList<EnclSlotId*>* list = po->getPdList();
            // Without physical drives the list must be null, not empty.
            ASSERT_EQ(list != nullptr, c.drives != nullptr);
            std::vector<std::pair<int, int>> drives;
            // The check on list ends the loop at once for the forms without drives, leaving an
            // empty vector that matches their empty wantDrives.
            for (u32 i = 0; list && i < list->size(); ++i) {
                drives.push_back({list->get(i)->getEnclId(), list->get(i)->getSlot()});
            }
            EXPECT_EQ(drives, c.wantDrives);
        }
        if (c.drives) {
            // Every object owns its own list, so none is freed twice.
            auto* first = dynamic_cast<AdpBootDriveParsedObject*>(parsed.at(0));
            auto* second = dynamic_cast<AdpBootDriveParsedObject*>(parsed.at(1));
            auto* clone = dynamic_cast<AdpBootDriveParsedObject*>(copy.get());
            EXPECT_NE(first->getPdList(), second->getPdList());
            EXPECT_NE(second->getPdList(), clone->getPdList());
        }
    }
}

// Adds a full set-time line for adapters 0 and 1 to the caller's line and returns that same line,
// so the call can be followed directly by list(). The line has to outlive the parse.
TokenLine& setTimeLine(TokenLine& line, i32 date, i32 hour, i32 minute, i32 second) {
    line.word(TOKEN_SETTIME).number(date).number(hour).word(TOKEN_COLON, ":").number(minute);
    line.word(TOKEN_COLON, ":").number(second);
    return line.adapters({0, 1});
}

// Accepted rows are checked on both objects and a clone. The refused ones include values just past
// a limit: hour 24, minute 60, second 60, month 13 and 31 April.
TEST(BiosTimeParsers, SetTimeChecksTheDateAndTheTime) {
    struct Case {
        i32 date, hour, minute, second;
        bool ok;
    } cases[] = {
        {20121217, 13, 5, 9, true},   {20120229, 0, 0, 0, true}, // every fourth year has 29 February
        {21000229, 23, 59, 59, true},                            // 2100 too
        {20130229, 10, 0, 0, false},  {20120431, 10, 0, 0, false},
        {20121301, 10, 0, 0, false},  {20120001, 10, 0, 0, false},
        {20120100, 10, 0, 0, false},  {20120101, 24, 0, 0, false}, // 24 is taken as a second date
        {20120101, 10, 60, 0, false}, {20120101, 10, 0, 60, false},
        {23, 10, 0, 0, false},        // a date up to 23 is an hour: two times
        {655351231, 10, 0, 0, false}, // a year that would not fit the clock's 16 bits
        {-1, 10, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date << " " << c.hour << ":" << c.minute << ":" << c.second);
        TokenLine line;
        AdpTimeParser parser(TOKEN_SETTIME);
        // The line is a named variable because setTimeLine hands back a reference to it, not a
        // copy.
        Parsed parsed(parser.parse(setTimeLine(line, c.date, c.hour, c.minute, c.second).list()));
        ASSERT_EQ(parsed.list != nullptr, c.ok);
        if (!c.ok) {
            continue;
        }
        ASSERT_EQ(adaptersOf(parsed), (std::vector<int>{0, 1}));
        std::unique_ptr<ParsedObject> copy(parsed.at(1)->clone());
        for (ParsedObject* object : {parsed.at(0), parsed.at(1), copy.get()}) {
            AdpTimeParsedObject* po = dynamic_cast<AdpTimeParsedObject*>(object);
            ASSERT_NE(po, nullptr);
            EXPECT_EQ(po->getCommandId(), TOKEN_SETTIME);
            AdpDateTime t;
            // Returns 0 when the object holds a date and has filled t; the get command's object
            // returns 1 instead.
            ASSERT_EQ(po->getDateTime(&t), 0);
            // The date is one decimal number and is split by its digits: 20121217 / 10000 is 2012,
            // 20121217 / 100 % 100 is 12 and 20121217 % 100 is 17.
            EXPECT_EQ(t.year, c.date / 10000);
            EXPECT_EQ(t.month, c.date / 100 % 100);
            EXPECT_EQ(t.day, c.date % 100);
            EXPECT_EQ(t.hour, c.hour);
            EXPECT_EQ(t.minute, c.minute);
            EXPECT_EQ(t.second, c.second);
        }
    }
}

// The first line stops after its second colon, without a number for the seconds; the second has a
// date and an adapter but no time. Both must be refused, with no missing part taken as 0.
TEST(BiosTimeParsers, SetTimeNeedsEveryPart) {
    TokenLine missingSecond;
    missingSecond.word(TOKEN_SETTIME).number(20121217).number(13).word(TOKEN_COLON, ":").number(5);
    missingSecond.word(TOKEN_COLON, ":");
    TokenLine noTime;
    noTime.word(TOKEN_SETTIME).number(20121217).adapters({0});
    for (TokenLine* line : {&missingSecond, &noTime}) {
        AdpTimeParser parser(TOKEN_SETTIME);
        Parsed parsed(parser.parse(line->list()));
        EXPECT_EQ(parsed.list, nullptr);
    }
}

// The get command shares its parser and object type with the set command, so its object must be
// able to say that it holds no date.
TEST(BiosTimeParsers, GetTimeHoldsNoDate) {
    TokenLine line;
    line.word(TOKEN_GETTIME).word(TOKEN_ALL_ADAPTER, "aALL");
    AdpTimeParser parser(TOKEN_GETTIME);
    Parsed parsed(parser.parse(line.list()));
    ASSERT_EQ(adaptersOf(parsed), (std::vector<int>{ADAPTER_ALL}));
    AdpTimeParsedObject* po = dynamic_cast<AdpTimeParsedObject*>(parsed.at(0));
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->getCommandId(), TOKEN_GETTIME);
    AdpDateTime untouched;
    // No real minute is 77, so finding it unchanged afterwards shows that the failing call did not
    // write to the caller's struct.
    untouched.minute = 77;
    EXPECT_EQ(po->getDateTime(&untouched), 1);
    EXPECT_EQ(untouched.minute, 77);
}

} // namespace
