// The performance monitor and drive statistics parsers: the action, option and file of each -PerfMon
// form (an interval outside 1 to 1440 refused whole), and the action, kind and shared one-drive list of
// -DpmStat, carried by the copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cmdline/TokenCodes.h"
#include "core/Selectors.h"
#include "parsers/diagnostics/DpmStatParsedObject.h"
#include "parsers/diagnostics/DpmStatParser.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/diagnostics/PerfMonParser.h"

using fwtest::ParsedLine;

namespace {

// Naming the classes also links their registrations into the test.
TEST(PerfStatsParsers, ServeTheirCommandWords) {
    // The whole vector is compared, so an extra command word fails the test just as a missing one
    // does.
    EXPECT_EQ(fwtest::idsOf(PerfMonParser::getTokens()), std::vector<int>{TOKEN_PERFMON});
    EXPECT_EQ(fwtest::idsOf(DpmStatParser::getTokens()), std::vector<int>{TOKEN_DPMSTAT});
}

TEST(PerfMonParser, EachForm) {
    // In these rows -Start gives action 0, -Stop and -Abort both give 1, and -GetResults gives 2.
    struct Case {
        const char* line;
        // The option code is 0 when the line has no option, 3 with -Interval and 4 with -Format.
        u8 action, optionCode;
        // Holds the number given with -Interval, or 5 for the csv format; without an option it
        // stays 0.
        u16 optionValue;
        const char* file;
        // One entry per expected object: -a0,1 gives two objects, while -aALL gives a single
        // object that carries ADAPTER_ALL.
        std::vector<int> adapters;
    } cases[] = {
        {"-PerfMon -Start -a0", 0, 0, 0, "", {0}},
        {"-PerfMon -Start -Interval 1 -a0", 0, 3, 1, "", {0}},
        {"-PerfMon -Start -Interval 1440 -a0", 0, 3, 1440, "", {0}},
        {"-PerfMon -Stop -aALL", 1, 0, 0, "", {ADAPTER_ALL}},
        {"-PerfMon -Abort -a0", 1, 0, 0, "", {0}},
        {"-PerfMon -GetResults -Format csv -f out.csv -a0,1", 2, 4, 5, "out.csv", {0, 1}},
        {"-PerfMon -GetResults -f out.csv -a0", 2, 0, 0, "out.csv", {0}},
        // The name of an earlier line is not taken over.
        {"-PerfMon -Start -a1", 0, 0, 0, "", {1}},
    };
    for (const Case& c : cases) {
        ParsedLine p(c.line);
        // The grammar's verdict and the parser's result are checked apart, so a failure tells
        // which stage refused the line.
        ASSERT_TRUE(p.parsed) << c.line;
        ASSERT_NE(p.objects, nullptr) << c.line;
        // The count must match before the loop, because the object index is also used to read
        // c.adapters.
        ASSERT_EQ(p.objects->size(), c.adapters.size()) << c.line;
        for (u32 a = 0; a < p.objects->size(); ++a) {
            PerfMonParsedObject* po = dynamic_cast<PerfMonParsedObject*>(p.objects->get(a));
            ASSERT_NE(po, nullptr) << c.line;
            std::unique_ptr<ParsedObject> copy(po->clone());
            // The original and its clone go through the same checks, so a field that the clone
            // drops fails here. If the clone has another type, the cast gives null and the first
            // assertion stops the test.
            for (PerfMonParsedObject* o : {po, dynamic_cast<PerfMonParsedObject*>(copy.get())}) {
                ASSERT_NE(o, nullptr) << c.line;
                EXPECT_EQ(o->getCommandId(), TOKEN_PERFMON) << c.line;
                EXPECT_EQ(o->getAction(), c.action) << c.line;
                EXPECT_EQ(o->getOptionCode(), c.optionCode) << c.line;
                EXPECT_EQ(o->getOptionValue(), c.optionValue) << c.line;
                EXPECT_EQ(o->getFileName(), c.file) << c.line;
                EXPECT_EQ(o->getAdapter(), c.adapters[a]) << c.line;
            }
        }
    }
}

// 65537 would pass as 1 if only its low 16 bits were checked.
TEST(PerfMonParser, IntervalOutOfRangeFailsTheParse) {
    // 0 and 1441 lie just outside the range, next to the values 1 and 1440 that EachForm expects
    // to be accepted.
    for (const char* line : {"-PerfMon -Start -Interval 0 -a0", "-PerfMon -Start -Interval 1441 -a0",
                             "-PerfMon -Start -Interval 65537 -a0"}) {
        ParsedLine p(line);
        // The grammar lets these lines through, so it is the parser that refuses the number, by
        // giving no objects at all.
        EXPECT_TRUE(p.parsed) << line;
        EXPECT_EQ(p.objects, nullptr) << line;
    }
}

TEST(DpmStatParser, EachForm) {
    struct Case {
        const char* line;
        u16 action, type;
        // Tells whether the line names a drive. Without one the drive list must be null, not
        // merely empty.
        bool drive;
        std::vector<int> adapters;
    } cases[] = {
        {"-DpmStat -Dsply Ra -a0", TOKEN_DISPLAY, TOKEN_RA, false, {0}},
        {"-DpmStat -Dsply Lct -a0", TOKEN_DISPLAY, TOKEN_DPM_LCT, false, {0}},
        {"-DpmStat -Dsply Hist -PhysDrv[32:4] -a0,1", TOKEN_DISPLAY, TOKEN_DPM_HIST, true, {0, 1}},
        {"-DpmStat -Clear Ext -aALL", TOKEN_CLEAR, TOKEN_DPM_EXT, false, {ADAPTER_ALL}},
    };
    for (const Case& c : cases) {
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed) << c.line;
        ASSERT_NE(p.objects, nullptr) << c.line;
        ASSERT_EQ(p.objects->size(), c.adapters.size()) << c.line;
        // Starts as null for each line, so lists are compared within one line and not across
        // lines.
        ArrayList<EnclSlotId*>* shared = nullptr;
        for (u32 a = 0; a < p.objects->size(); ++a) {
            DpmStatParsedObject* po = dynamic_cast<DpmStatParsedObject*>(p.objects->get(a));
            ASSERT_NE(po, nullptr) << c.line;
            // The copy is destroyed at the end of each pass. With -a0,1 this happens before the
            // second object is read, so a copy that freed the shared list would leave that object
            // with a dangling pointer.
            std::unique_ptr<ParsedObject> copy(po->clone());
            for (DpmStatParsedObject* o : {po, dynamic_cast<DpmStatParsedObject*>(copy.get())}) {
                ASSERT_NE(o, nullptr) << c.line;
                EXPECT_EQ(o->getCommandId(), TOKEN_DPMSTAT) << c.line;
                EXPECT_EQ(o->getAction(), c.action) << c.line;
                EXPECT_EQ(o->getStatType(), c.type) << c.line;
                EXPECT_EQ(o->getAdapter(), c.adapters[a]) << c.line;
                // Both sides are booleans, so this fails for a missing list as well as for an
                // unexpected one. It must stop the test, since the list is used right after.
                ASSERT_EQ(o->getPdList() != nullptr, c.drive) << c.line;
                if (c.drive) {
                    ASSERT_EQ(o->getPdList()->size(), 1u) << c.line;
                    EXPECT_EQ(o->getPdList()->get(0)->getEnclId(), 32) << c.line;
                    EXPECT_EQ(o->getPdList()->get(0)->getSlot(), 4) << c.line;
                    // The first list met becomes the reference, and later ones are compared with
                    // it by address, so an equal but separate list would fail.
                    shared = shared ? shared : o->getPdList();
                    EXPECT_EQ(o->getPdList(), shared) << "every object and copy holds the one list";
                }
            }
        }
    }
}

// Both drives are well formed and the grammar takes them; the limit of one drive is the parser's
// own rule.
TEST(DpmStatParser, MoreThanOneDriveFailsTheParse) {
    ParsedLine p("-DpmStat -Dsply Lct -PhysDrv[32:4,32:5] -a0");
    EXPECT_TRUE(p.parsed);
    EXPECT_EQ(p.objects, nullptr);
}

} // namespace
