// The terminal-log and diagnostic parsers: the action number of each word (the last word deciding), no
// object without an action word, the diagnostic's run time (20 by default, no range check here), and
// the copies.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cmdline/TokenCodes.h"
#include "core/Selectors.h"
#include "parsers/diagnostics/AdpDiagParser.h"
#include "parsers/diagnostics/AdpTTYLogParser.h"
#include "parsers/ParserTestUtil.h"

using fwtest::ParsedLine;

namespace {

// Whole command lines go through the grammar here, one for each action word, and the resulting
// objects are matched to the adapter entries by position.
TEST(AdpTTYLogParser, EachActionWordPerAdapter) {
    struct Case {
        const char* line;
        u8 action;
        std::vector<int> adapters;
    } cases[] = {
        {"-FwTermLog -Clear -a0", TERMLOG_CLEAR, {0}},
        {"-FwTermLog -Dsply -a0,1", TERMLOG_DISPLAY, {0, 1}},
        {"-FwTermLog -BBUon -a1", TERMLOG_BBU_ON, {1}},
        {"-FwTermLog -BBUoff -a0", TERMLOG_BBU_OFF, {0}},
        {"-FwTermLog -BBUoffTemp -a0", TERMLOG_BBU_OFF_TEMP, {0}},
        {"-FwTermLog -BBUGet -aALL", TERMLOG_BBU_GET, {ADAPTER_ALL}},
    };
    for (const Case& c : cases) {
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed) << c.line;
        ASSERT_NE(p.objects, nullptr) << c.line;
        // Guards the indexing of c.adapters in the loop; -aALL counts as one entry.
        ASSERT_EQ(p.objects->size(), c.adapters.size()) << c.line;
        for (u32 a = 0; a < p.objects->size(); ++a) {
            AdpTTYLogPo* po = dynamic_cast<AdpTTYLogPo*>(p.objects->get(a));
            ASSERT_NE(po, nullptr) << c.line;
            EXPECT_EQ(po->getCommandId(), TOKEN_ADPTERMLOG) << c.line;
            EXPECT_EQ(po->getAction(), c.action) << c.line;
            EXPECT_EQ(po->getAdapter(), c.adapters[a]) << c.line;
        }
    }
}

// Past the grammar (which takes one word) every action word met sets the action; none gives no objects.
TEST(AdpTTYLogParser, LastActionWordDecidesAndNoneFails) {
    // Clear and Dsply appear in both orders, so a fixed precedence between the two words would
    // fail one of the rows.
    struct Case {
        // Labels the row in failure messages, as there is no command line text to print for a list
        // of tokens.
        const char* what;
        std::vector<u16> words;
        // Wider than the u8 action of the test above, so that -1 can stand beside the real action
        // numbers.
        int action; // -1: no objects
    } cases[] = {
        {"no action word", {}, -1},
        {"Dsply then Clear", {TOKEN_DISPLAY, TOKEN_CLEAR}, TERMLOG_CLEAR},
        {"Clear then Dsply", {TOKEN_CLEAR, TOKEN_DISPLAY}, TERMLOG_DISPLAY},
        {"BBUGet then BBUoffTemp", {TOKEN_BBUGET, TOKEN_BBUOFF_TEMP}, TERMLOG_BBU_OFF_TEMP},
    };
    for (const Case& c : cases) {
        fwtest::TokenLine line;
        line.word(TOKEN_ADPTERMLOG);
        for (u16 w : c.words) {
            line.word(w);
        }
        // The adapter is added in every row, so the row without an action word fails for that
        // reason and not for lack of an adapter.
        line.adapters({0});
        AdpTTYLogParser parser(TOKEN_ADPTERMLOG);
        fwtest::Parsed parsed(parser.parse(line.list()));
        // A refused parse leaves nothing to inspect, so the row ends once the null list is
        // confirmed.
        if (c.action < 0) {
            EXPECT_EQ(parsed.list, nullptr) << c.what;
            continue;
        }
        ASSERT_EQ(parsed.size(), 1u) << c.what;
        EXPECT_EQ(dynamic_cast<AdpTTYLogPo*>(parsed.at(0))->getAction(), c.action) << c.what;
    }
}

// A number after the command word becomes the run time, and a line without one gets 20. The value
// applies to each adapter's object: "-AdpDiag 90 -a0,1" gives two objects, both with 90.
TEST(AdpDiagParser, RunTimeAsGivenOrTwenty) {
    struct Case {
        const char* line;
        // 500 is expected back unchanged, so the parser neither clamps nor refuses it.
        u32 seconds;
        std::vector<int> adapters;
    } cases[] = {
        {"-AdpDiag -a0", 20, {0}},
        {"-AdpDiag 90 -a0,1", 90, {0, 1}},
        {"-AdpDiag 180 -aALL", 180, {ADAPTER_ALL}},
        {"-AdpDiag 500 -a0", 500, {0}},
    };
    for (const Case& c : cases) {
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed) << c.line;
        ASSERT_NE(p.objects, nullptr) << c.line;
        ASSERT_EQ(p.objects->size(), c.adapters.size()) << c.line;
        // Objects come in the order of the adapter entries, so position a selects the expected
        // adapter.
        for (u32 a = 0; a < p.objects->size(); ++a) {
            AdpDiagParsedObject* po = dynamic_cast<AdpDiagParsedObject*>(p.objects->get(a));
            ASSERT_NE(po, nullptr) << c.line;
            EXPECT_EQ(po->getCommandId(), TOKEN_ADPDIAG) << c.line;
            EXPECT_EQ(po->getTime(), c.seconds) << c.line;
            EXPECT_EQ(po->getAdapter(), c.adapters[a]) << c.line;
        }
    }
}

// The list holds the command token and nothing else. This differs from "-AdpDiag -a0", where the
// adapter still follows the command word and the default time applies.
TEST(AdpDiagParser, CommandWordLastFails) {
    fwtest::TokenLine line;
    line.word(TOKEN_ADPDIAG);
    AdpDiagParser parser(TOKEN_ADPDIAG);
    fwtest::Parsed parsed(parser.parse(line.list()));
    EXPECT_EQ(parsed.list, nullptr);
}

// The objects are built directly, without a parser, so a failure here points at the constructors,
// getters or clone().
TEST(TermLogDiagParsedObjects, ClonesKeepTheirFields) {
    // The arguments are the command id, the action and the adapter. The source lives on the stack,
    // so only its clone needs an owner.
    AdpTTYLogPo log(TOKEN_ADPTERMLOG, TERMLOG_BBU_GET, 2);
    // A clone of the wrong type would be cast to null, which the assertion below catches before
    // any field is read.
    std::unique_ptr<AdpTTYLogPo> logCopy(dynamic_cast<AdpTTYLogPo*>(log.clone()));
    ASSERT_NE(logCopy, nullptr);
    EXPECT_EQ(logCopy->getAction(), TERMLOG_BBU_GET);
    EXPECT_EQ(logCopy->getAdapter(), 2);
    // 90 and 3 differ, so a clone that mixed up the time and the adapter would be noticed.
    AdpDiagParsedObject diag(TOKEN_ADPDIAG, 90, 3);
    std::unique_ptr<AdpDiagParsedObject> diagCopy(dynamic_cast<AdpDiagParsedObject*>(diag.clone()));
    ASSERT_NE(diagCopy, nullptr);
    EXPECT_EQ(diagCopy->getTime(), 90u);
    EXPECT_EQ(diagCopy->getAdapter(), 3);
    EXPECT_EQ(diagCopy->getCommandId(), TOKEN_ADPDIAG);
}

} // namespace
