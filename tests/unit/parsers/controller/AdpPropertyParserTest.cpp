// -AdpSetProp / -AdpGetProp and -ShowSummary parsing: the property id and values each line gives, and
// the lines refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parsers/controller/AdpPropertyParser.h"
#include "parsers/controller/AdpPropertyPo.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/reports/ShowSummaryParser.h"
#include "parsers/reports/ShowSummaryPo.h"
#include "support/TestSupport.h"

using fwtest::Parsed;
using fwtest::TokenLine;

namespace {

// One token after the command word: a keyword, or a number.
struct Item {
    // Decides which TokenLine call parseLine makes for this item: number() when true, word() when
    // false.
    bool isNumber;
    // Holds either a token or a number. It is wider than both, so nothing is lost until parseLine
    // narrows it again.
    i64 value;
};
// Widening a u16 token to i64 keeps its value, so the cast back in parseLine yields the same
// token.
Item W(u16 token) {
    return {false, token};
}
// Takes an i64, but parseLine passes it on as i32, so a row's number has to fit in 32 signed bits
// to reach the parser as written. The largest one used here is 65536.
Item N(i64 number) {
    return {true, number};
}

// Parses command, items and "-a0".
Parsed parseLine(u16 command, const std::vector<Item>& items, std::initializer_list<i32> adapters = {0}) {
    // The line and the parser both end with this function while the result is read by the caller,
    // so the parsed objects must not depend on either of them.
    TokenLine line;
    line.word(command);
    for (const Item& item : items) {
        if (item.isNumber) {
            line.number(static_cast<i32>(item.value));
        } else {
            line.word(static_cast<u16>(item.value));
        }
    }
    // The adapters go in after all items, as the tail of the line. With the default {0} an
    // accepted line gives one object; a longer list gives one object for each entry.
    line.adapters(adapters);
    AdpPropertyParser parser(command);
    return Parsed(parser.parse(line.list()));
}

// The value expected from a read of a property such as the rebuild rate: all 32 bits set, compared
// after getValue() is cast to u32.
const u32 kAll = 0xFFFFFFFFu;
// Expected in the flush line, ordered I/O and latency fields whenever the line does not give them.
const u32 kNot = kPropValueNotGiven;

class AdpPropertyParserTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the directory is created before the
    // test body runs and destroyed after it.
    testsupport::ScopedTempDir dir;
};

} // namespace

// Runs each row through parseLine and checks the one object it gives, then a clone of that object,
// against the same expected fields.
TEST_F(AdpPropertyParserTest, AcceptedLinesGiveTheirPropertyAndValues) {
    const u16 set = TOKEN_SET_ADPPROPERTY;
    const u16 get = TOKEN_GET_ADPPROPERTY;
    struct Case {
        const char* name;
        u16 command;
        std::vector<Item> items;
        // The id the object must report, which is not always the keyword typed. The enable,
        // disable and display words of NCQ all give kPropNcq and differ only in value: 0, 1 and 2.
        u16 property;
        // Either the number from the line or one the parser derives from a word: for the default
        // policy TOKEN_MAX gives 2, TOKEN_NONE 254 and TOKEN_DONOTCACHE 6. The sense differs
        // between properties, since disabling NCQ gives 1 but disabling the automatic import gives
        // 0.
        u32 value;
        // Extra numbers of the longer forms. In the performance mode row with 200 and 8 they land
        // in flushLines and orderedIos. The power-saving window reuses the second field: its
        // interval 2 becomes the value and its time 600 is read back through getNumIOsToOrder().
        u32 flushLines, orderedIos, latency;
    } cases[] = {
        {"rate at its top", set, {W(TOKEN_REBUILDRATE), N(100)}, TOKEN_REBUILDRATE, 100, kNot, kNot, kNot},
        {"rate 0", set, {W(TOKEN_CCRATE), N(0)}, TOKEN_CCRATE, 0, kNot, kNot, kNot},
        {"coercion 2", set, {W(TOKEN_COERCIONMODE), N(2)}, TOKEN_COERCIONMODE, 2, kNot, kNot, kNot},
        {"backplane 3", set, {W(TOKEN_AUTODTBACKPLANEDISABLE), N(3)}, TOKEN_AUTODTBACKPLANEDISABLE, 3, kNot, kNot,
         kNot},
        {"switch 1", set, {W(TOKEN_ENBL_JBOD), N(1)}, TOKEN_ENBL_JBOD, 1, kNot, kNot, kNot},
        {"byte field at 255", set, {W(TOKEN_SPINUPENCDRVCNT), N(255)}, TOKEN_SPINUPENCDRVCNT, 255, kNot, kNot,
         kNot},
        {"word at its top", set, {W(TOKEN_SPINDOWNTIME), N(65535)}, TOKEN_SPINDOWNTIME, 65535, kNot, kNot, kNot},
        {"read keeps all bits", get, {W(TOKEN_REBUILDRATE)}, TOKEN_REBUILDRATE, kAll, kNot, kNot, kNot},
        {"NCQ enable", set, {W(TOKEN_NCQENBL)}, kPropNcq, 0, kNot, kNot, kNot},
        {"NCQ disable", set, {W(TOKEN_NCQDSBL)}, kPropNcq, 1, kNot, kNot, kNot},
        {"NCQ display", get, {W(TOKEN_NCQDSPLY)}, kPropNcq, 2, kNot, kNot, kNot},
        {"alarm silence", set, {W(TOKEN_ADPALARMSILENCE)}, kPropAlarm, 2, kNot, kNot, kNot},
        {"alarm display", get, {W(TOKEN_ADPALARMDSPLY)}, kPropAlarm, 3, kNot, kNot, kNot},
        {"import disable", set, {W(TOKEN_AUTOENHANCEDIMPORTDSBL)}, kPropAutoEnhancedImport, 0, kNot, kNot, kNot},
        {"ECC bucket count", get, {W(TOKEN_ECCBUCKETCOUNT)}, TOKEN_ECCBUCKETCOUNT, 0, kNot, kNot, kNot},
        {"write-back support", get, {W(TOKEN_WBSUPPORT)}, TOKEN_WBSUPPORT, 0, kNot, kNot, kNot},
        {"policy maximum", set, {W(TOKEN_DEFAULTLDPSPOLICY), W(TOKEN_MAX)}, TOKEN_DEFAULTLDPSPOLICY, 2, kNot, kNot,
         kNot},
        {"policy none", set, {W(TOKEN_DEFAULTLDPSPOLICY), W(TOKEN_NONE)}, TOKEN_DEFAULTLDPSPOLICY, 254, kNot, kNot,
         kNot},
        {"policy automatic", set, {W(TOKEN_DEFAULTLDPSPOLICY), W(TOKEN_AUTO)}, TOKEN_DEFAULTLDPSPOLICY, 1, kNot, kNot,
         kNot},
        {"policy without caching", set, {W(TOKEN_DEFAULTLDPSPOLICY), W(TOKEN_DONOTCACHE)}, TOKEN_DEFAULTLDPSPOLICY,
         6, kNot, kNot, kNot},
        {"policy default", set, {W(TOKEN_DEFAULTLDPSPOLICY), W(TOKEN_DEFAULT)}, TOKEN_DEFAULTLDPSPOLICY, 0, kNot,
         kNot, kNot},
        {"power-saving window",
         set,
         {W(TOKEN_DISABLELDPS), W(TOKEN_INTERVAL), N(2), W(TOKEN_TIME), N(600)},
         TOKEN_DISABLELDPS,
         2,
         kNot,
         600,
         kNot},
        {"perf mode alone", set, {W(TOKEN_PERFMODE), N(1)}, TOKEN_PERFMODE, 1, kNot, kNot, kNot},
        {"perf mode with ordered I/Os",
         set,
         {W(TOKEN_PERFMODE), N(1), W(TOKEN_MAXFLUSHLINES), N(200), W(TOKEN_NUMIOSTOORDER), N(8)},
         TOKEN_PERFMODE,
         1,
         200,
         8,
         kNot},
        {"perf mode with latency",
         set,
         {W(TOKEN_PERFMODE), N(0), W(TOKEN_MAXFLUSHLINES), N(4), W(TOKEN_MAXPDLATENCYMS), N(100)},
         TOKEN_PERFMODE,
         0,
         4,
         kNot,
         100},
        {"snapshot space and its percent sign",
         set,
         {W(TOKEN_DEFAULT_VIEW_SPACE), N(40), W(TOKEN_PERCENT)},
         TOKEN_DEFAULT_VIEW_SPACE,
         40,
         kNot,
         kNot,
         kNot},
    };
    for (const Case& c : cases) {
        // Adds the row's name to any failure message, as the assertions below are the same for all
        // rows.
        SCOPED_TRACE(c.name);
        Parsed parsed = parseLine(c.command, c.items);
        // A failed ASSERT leaves the whole test, so the rows after a failing one are not run. The
        // size must hold before at(0) is used.
        ASSERT_EQ(parsed.size(), 1u);
        auto* po = dynamic_cast<AdpPropertyPo*>(parsed.at(0));
        ASSERT_NE(po, nullptr);
        // The clone is a separate object that this test must delete, hence the unique_ptr.
        std::unique_ptr<ParsedObject> copy(po->clone());
        // The original and the clone go through the same checks, so a field left out of clone()
        // shows up here. A clone of another type turns into null in the cast and is caught by the
        // first assertion.
        for (auto* o : {po, dynamic_cast<AdpPropertyPo*>(copy.get())}) {
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->getCommandId(), c.command);
            EXPECT_EQ(o->getPropertyToken(), c.property);
            // Compared as u32 so that a value with all bits set matches kAll whatever its sign.
            EXPECT_EQ(static_cast<u32>(o->getValue()), c.value);
            EXPECT_EQ(o->getMaxFlushLines(), c.flushLines);
            EXPECT_EQ(o->getNumIOsToOrder(), c.orderedIos);
            EXPECT_EQ(o->getMaxPdLatency(), c.latency);
            EXPECT_EQ(o->getAdapter(), 0);
        }
    }
}

// A number above its property's range, or too big for the byte or word it is stored in, is refused rather
// than cut; so are lines the property has no form for.
TEST_F(AdpPropertyParserTest, RefusedLinesGiveNoObjects) {
    const u16 set = TOKEN_SET_ADPPROPERTY;
    const u16 get = TOKEN_GET_ADPPROPERTY;
    // No expected fields are needed, since each row must give no list at all. Many rows sit one
    // step above an accepted value of the test before: 101 against 100 for a rate, 256 against 255
    // for a byte and 65536 against 65535 for a word.
    struct Case {
        const char* name;
        u16 command;
        // The numbers show why cutting would be harmful: in a byte 256 would become 0 and 300
        // would become 44, both plausible settings. Flush lines and latency are stricter than
        // their byte, as 255 is refused for them too. An empty vector leaves only the command word
        // and the adapter.
        std::vector<Item> items;
    } cases[] = {
        {"rate 101", set, {W(TOKEN_REBUILDRATE), N(101)}},
        {"negative rate", set, {W(TOKEN_PATROLREADRATE), N(-1)}},
        {"coercion 3", set, {W(TOKEN_COERCIONMODE), N(3)}},
        {"backplane 4", set, {W(TOKEN_AUTODTBACKPLANEDISABLE), N(4)}},
        {"switch 2", set, {W(TOKEN_ENBL_JBOD), N(2)}},
        {"perf mode 2", set, {W(TOKEN_PERFMODE), N(2)}},
        {"enclosure drive count 256", set, {W(TOKEN_SPINUPENCDRVCNT), N(256)}},
        {"enclosure delay 300", set, {W(TOKEN_SPINUPENCDELAY), N(300)}},
        {"emergency spare 256", set, {W(TOKEN_ENBL_E_GHSP), N(256)}},
        {"word 65536", set, {W(TOKEN_SPINDOWNTIME), N(65536)}},
        {"snapshot space 256", set, {W(TOKEN_AUTO_SNAPSHOT_SPACE), N(256), W(TOKEN_PERCENT)}},
        {"window of 256 hours", set, {W(TOKEN_DISABLELDPS), W(TOKEN_INTERVAL), N(256), W(TOKEN_TIME), N(10)}},
        {"window time beyond a word", set, {W(TOKEN_DISABLELDPS), W(TOKEN_INTERVAL), N(2), W(TOKEN_TIME), N(65536)}},
        {"flush lines 255", set, {W(TOKEN_PERFMODE), N(1), W(TOKEN_MAXFLUSHLINES), N(255), W(TOKEN_NUMIOSTOORDER), N(8)}},
        {"flush lines 300", set, {W(TOKEN_PERFMODE), N(1), W(TOKEN_MAXFLUSHLINES), N(300), W(TOKEN_NUMIOSTOORDER), N(8)}},
        {"latency 255", set, {W(TOKEN_PERFMODE), N(1), W(TOKEN_MAXFLUSHLINES), N(4), W(TOKEN_MAXPDLATENCYMS), N(255)}},
        {"ordered I/Os 300", set, {W(TOKEN_PERFMODE), N(1), W(TOKEN_MAXFLUSHLINES), N(4), W(TOKEN_NUMIOSTOORDER), N(300)}},
        {"flush lines without a number", set, {W(TOKEN_PERFMODE), N(1), W(TOKEN_MAXFLUSHLINES)}},
        {"ordered I/Os without a number", set, {W(TOKEN_PERFMODE), N(1), W(TOKEN_MAXFLUSHLINES), N(4), W(TOKEN_NUMIOSTOORDER)}},
        {"a set without its number", set, {W(TOKEN_REBUILDRATE)}},
        {"a word where a number belongs", set, {W(TOKEN_REBUILDRATE), W(TOKEN_MAX)}},
        {"secure all drives", set, {W(TOKEN_SECUREALLPDS), N(1)}},
        {"key per drive", get, {W(TOKEN_SECURITYKEYPERPD)}},
        {"no property", get, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT lets the remaining rows run after a failure. The refusal is a null list, not an
        // empty one.
        EXPECT_EQ(parseLine(c.command, c.items).list, nullptr);
    }
}

// Adapters 0 and 2 are used so that the second object's number has to come from the line; a parser
// that counted its objects would report 1.
TEST_F(AdpPropertyParserTest, OneObjectPerAdapterEntry) {
    Parsed two = parseLine(TOKEN_GET_ADPPROPERTY, {W(TOKEN_CCRATE)}, {0, 2});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two.at(0)->getAdapter(), 0);
    EXPECT_EQ(two.at(1)->getAdapter(), 2);

    // Built by hand because parseLine always ends with numbered adapters. The word for all
    // adapters must give a single object marked ADAPTER_ALL, not one object per adapter.
    TokenLine line;
    line.word(TOKEN_GET_ADPPROPERTY).word(TOKEN_CCRATE).word(TOKEN_ALL_ADAPTER);
    AdpPropertyParser parser(TOKEN_GET_ADPPROPERTY);
    Parsed all(parser.parse(line.list()));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.at(0)->getAdapter(), ADAPTER_ALL);
}

// Parses a line with a file and then one without. The first line, its parser and its objects are
// gone when the block closes, so a name seen in the second half could only come from state kept
// outside them.
TEST_F(AdpPropertyParserTest, ShowSummaryCarriesTheFileOfItsOwnLine) {
    {
        TokenLine line;
        // The second argument of word() is the token's text; for the constant after the file
        // keyword it is the name the objects must carry.
        line.word(TOKEN_SHOWSUMMARY).word(TOKEN_FILE, "f").word(TOKEN_ALPHANUM_CONSTANT, "sum.txt").adapters({0, 1});
        ShowSummaryParser parser(TOKEN_SHOWSUMMARY);
        Parsed parsed(parser.parse(line.list()));
        ASSERT_EQ(parsed.size(), 2u);
        std::unique_ptr<ParsedObject> copy(parsed.at(0)->clone());
        // Both adapters' objects and the clone must carry the flag and the name, so the file
        // belongs to the whole line and not just to its first adapter.
        for (ParsedObject* o : {parsed.at(0), parsed.at(1), copy.get()}) {
            auto* po = dynamic_cast<ShowSummaryPo*>(o);
            ASSERT_NE(po, nullptr);
            EXPECT_EQ(po->getFileFlag(), 1);
            EXPECT_EQ(po->getFileName(), "sum.txt");
        }
        EXPECT_EQ(parsed.at(1)->getAdapter(), 1);
    }
    // A later line without -f names no file, whatever an earlier line named.
    TokenLine line;
    line.word(TOKEN_SHOWSUMMARY).adapters({0});
    ShowSummaryParser parser(TOKEN_SHOWSUMMARY);
    Parsed parsed(parser.parse(line.list()));
    ASSERT_EQ(parsed.size(), 1u);
    auto* po = dynamic_cast<ShowSummaryPo*>(parsed.at(0));
    ASSERT_NE(po, nullptr);
    // Flag 0 goes with an empty name, where the line with a file gave 1 and "sum.txt".
    EXPECT_EQ(po->getFileFlag(), 0);
    EXPECT_EQ(po->getFileName(), "");
}
