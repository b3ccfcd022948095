// The event-log and event-capture parsers: the objects each command line gives.
#include <memory>
#include <string>
#include <vector>

#include "core/Selectors.h"
#include "parsers/events/AdAECParser.h"
#include "parsers/events/AdAECPo.h"
#include "parsers/events/AdpEventLogParser.h"
#include "parsers/events/AdpEventLogPo.h"
#include "parsers/ParserTestUtil.h"

using fwtest::Parsed;
using fwtest::TokenLine;

namespace {

TEST(AdpEventLogParser, OperationsClassesAndCounts) {
    struct Case {
        const char* what;
        std::vector<u16> words; // after the command word
        i32 latest;             // a number after the words, when not 0
        u8 operation;
        u8 classFilter;
        u16 eventCount;
    };
    const Case cases[] = {
        {"clear", {TOKEN_CLEAR}, 0, AdpEventLogPo::OPERATION_CLEAR, 0, 0},
        {"log information", {TOKEN_GETEVENTLOGINFO}, 0, AdpEventLogPo::OPERATION_LOG_INFO, 0, 0},
        {"events, warning and fatal", {TOKEN_GETEVENTS, TOKEN_EVENT_WARNING, TOKEN_EVENT_FATAL}, 0,
         AdpEventLogPo::OPERATION_EVENTS, 0x50, 0},
        {"since reboot, information", {TOKEN_GETSINCEREBOOT, TOKEN_PRINFO}, 0,
         AdpEventLogPo::OPERATION_SINCE_REBOOT, 0x08, 0},
        {"since shutdown, critical", {TOKEN_GETSINCESHUTDOWN, TOKEN_EVENT_CRITICAL}, 0,
         AdpEventLogPo::OPERATION_SINCE_SHUTDOWN, 0x20, 0},
        {"include deleted", {TOKEN_INCLUDEDELETED}, 0, AdpEventLogPo::OPERATION_INCLUDE_DELETED, 0, 0},
        {"latest keeps 16 bits", {TOKEN_GETLATEST}, 65539, AdpEventLogPo::OPERATION_LATEST, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TokenLine line;
        line.word(TOKEN_ADPEVENTLOG);
        for (size_t i = 0; i < c.words.size(); ++i) {
            line.word(c.words[i]);
            if (i == 0 && c.latest != 0) {
                line.number(c.latest);
            }
        }
        line.adapters({0});
        AdpEventLogParser parser(TOKEN_ADPEVENTLOG);
        Parsed parsed(parser.parse(line.list()));
        ASSERT_NE(parsed.list, nullptr);
        ASSERT_EQ(parsed.list->size(), 1u);
        auto* po = dynamic_cast<AdpEventLogPo*>(parsed.list->get(0));
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(po->getOperation(), c.operation);
        EXPECT_EQ(po->getClassFilter(), c.classFilter);
        EXPECT_EQ(po->getEventCount(), c.eventCount);
        EXPECT_EQ(po->getFileName(), "");
    }
}

TEST(AdpEventLogParser, FileIsSharedAndAppendedForLaterAdapters) {
    TokenLine line;
    line.word(TOKEN_ADPEVENTLOG).word(TOKEN_GETEVENTS).word(TOKEN_FILE, "f");
    line.word(TOKEN_ALPHANUM_CONSTANT, "ev.txt").adapters({0, 1, 2});
    AdpEventLogParser parser(TOKEN_ADPEVENTLOG);
    Parsed parsed(parser.parse(line.list()));
    ASSERT_NE(parsed.list, nullptr);
    ASSERT_EQ(parsed.list->size(), 3u);
    const u8 appends[] = {0, 1, 1};
    for (u32 i = 0; i < 3; ++i) {
        auto* po = dynamic_cast<AdpEventLogPo*>(parsed.list->get(i));
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(po->getFileName(), "ev.txt");
        EXPECT_EQ(po->getAppend(), appends[i]);
        EXPECT_EQ(po->getAdapter(), i);
    }
    std::unique_ptr<ParsedObject> copy(parsed.list->get(2)->clone());
    auto* cloned = dynamic_cast<AdpEventLogPo*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getAppend(), 1);
    EXPECT_EQ(cloned->getFileName(), "ev.txt");
}

TEST(AdpEventLogParser, InconsistenciesTakeTheDrives) {
    struct Case {
        const char* what;
        bool all;
        std::vector<u8> lds;
    };
    const Case cases[] = {{"numbers", false, {0, 2}}, {"all", true, {ALL_LOGICAL_DRIVES}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TokenLine line;
        line.word(TOKEN_ADPEVENTLOG).word(TOKEN_GETCCINCON).word(TOKEN_FILE, "f");
        line.word(TOKEN_ALPHANUM_CONSTANT, "c.txt");
        if (c.all) {
            line.word(TOKEN_ALL_LOGICAL_DRIVE);
        } else {
            line.word(TOKEN_LOGICAL_DRIVE, "L");
            for (u8 ld : c.lds) {
                line.number(ld);
            }
        }
        line.adapters({0});
        AdpEventLogParser parser(TOKEN_ADPEVENTLOG);
        Parsed parsed(parser.parse(line.list()));
        ASSERT_NE(parsed.list, nullptr);
        auto* po = dynamic_cast<AdpEventLogPo*>(parsed.list->get(0));
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(po->getOperation(), AdpEventLogPo::OPERATION_CC_INCONSISTENCIES);
        EXPECT_EQ(po->getLdList(), c.lds);
    }
}

TEST(AdpEventLogParser, MissingValuesFailTheParse) {
    TokenLine latest;
    latest.word(TOKEN_ADPEVENTLOG).word(TOKEN_GETLATEST).adapters({0});
    TokenLine file;
    file.word(TOKEN_ADPEVENTLOG).word(TOKEN_GETEVENTS).word(TOKEN_FILE, "f").number(3).adapters({0});
    for (TokenLine* line : {&latest, &file}) {
        AdpEventLogParser parser(TOKEN_ADPEVENTLOG);
        Parsed parsed(parser.parse(line->list()));
        EXPECT_EQ(parsed.list, nullptr);
    }
}

TEST(AdAECParser, ActionsAndTheirValues) {
    struct Case {
        const char* what;
        std::vector<u16> words;
        std::vector<i32> numbers; // after the first word, and after TOKEN_GROUP for the masks
        u8 action;
        u32 numEvents;
        u8 captureMode;
        u32 filterMask;
        u8 group;
    };
    const Case cases[] = {
        {"start", {TOKEN_START}, {}, AdAECPo::ACTION_START, 0, 0, 0, 0},
        {"start for a count", {TOKEN_START, TOKEN_NUM_EVENTS}, {500}, AdAECPo::ACTION_START, 500, 0, 0, 0},
        {"stop", {TOKEN_STOP}, {}, AdAECPo::ACTION_STOP, 0, 0, 0, 0},
        {"disable", {TOKEN_DISABLE}, {}, AdAECPo::ACTION_DISABLE, 0, 0, 0, 0},
        {"full", {TOKEN_CAPTURE_MODE, TOKEN_FULL}, {}, AdAECPo::ACTION_CAPTURE_MODE, 0, 1, 0, 0},
        {"continuous", {TOKEN_CAPTURE_MODE, TOKEN_CONTINUOUS}, {}, AdAECPo::ACTION_CAPTURE_MODE, 0, 0, 0, 0},
        {"show", {TOKEN_SHOW}, {}, AdAECPo::ACTION_SHOW, 0, 0, 0, 0},
        {"filter", {TOKEN_FILTER, TOKEN_GROUP}, {4096, 3}, AdAECPo::ACTION_FILTER, 0, 0, 4096, 3},
        {"clear keeps the group's low byte", {TOKEN_CLEAR, TOKEN_GROUP}, {1, 259}, AdAECPo::ACTION_CLEAR, 0, 0,
         1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TokenLine line;
        line.word(TOKEN_ADPAEC);
        size_t next = 0;
        for (u16 word : c.words) {
            if (word == TOKEN_GROUP && next < c.numbers.size()) {
                line.number(c.numbers[next++]);
            }
            line.word(word);
        }
        while (next < c.numbers.size()) {
            line.number(c.numbers[next++]);
        }
        line.adapters({0, 1});
        AdAECParser parser(TOKEN_ADPAEC);
        Parsed parsed(parser.parse(line.list()));
        ASSERT_NE(parsed.list, nullptr);
        ASSERT_EQ(parsed.list->size(), 2u);
        for (u32 i = 0; i < 2; ++i) {
            auto* po = dynamic_cast<AdAECPo*>(parsed.list->get(i));
            ASSERT_NE(po, nullptr);
            EXPECT_EQ(po->getAction(), c.action);
            EXPECT_EQ(po->getNumEvents(), c.numEvents);
            EXPECT_EQ(po->getCaptureMode(), c.captureMode);
            if (c.action == AdAECPo::ACTION_FILTER || c.action == AdAECPo::ACTION_CLEAR) {
                EXPECT_EQ(po->getFilterMask(), c.filterMask);
                EXPECT_EQ(po->getGroup(), c.group);
            }
            EXPECT_EQ(po->getFileName(), AdAECParser::kDefaultFile);
            EXPECT_EQ(po->getAdapter(), i);
        }
    }
}

TEST(AdAECParser, GetTakesTheFileName) {
    TokenLine line;
    line.word(TOKEN_ADPAEC).word(TOKEN_GET).word(TOKEN_FILE, "f").word(TOKEN_ALPHANUM_CONSTANT, "ev.dat");
    line.word(TOKEN_ALL_ADAPTER, "aALL");
    AdAECParser parser(TOKEN_ADPAEC);
    Parsed parsed(parser.parse(line.list()));
    ASSERT_NE(parsed.list, nullptr);
    ASSERT_EQ(parsed.list->size(), 1u);
    auto* po = dynamic_cast<AdAECPo*>(parsed.list->get(0));
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->getAction(), AdAECPo::ACTION_GET);
    EXPECT_EQ(po->getFileName(), "ev.dat");
    std::unique_ptr<ParsedObject> copy(po->clone());
    auto* cloned = dynamic_cast<AdAECPo*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getFileName(), "ev.dat");
    EXPECT_EQ(cloned->getAdapter(), po->getAdapter());
}

} // namespace
