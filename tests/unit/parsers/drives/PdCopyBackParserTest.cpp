// The copyback parser over whole legacy lines: the action each word gives, the drive list in line order
// (the source first), one object per adapter entry, and clones that outlive their source.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cmdline/TokenCodes.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/drives/PdCopyBackParser.h"

using fwtest::idsOf;
using fwtest::ParsedLine;

namespace {

// A refused parse, an index past the end and an object of another type all come back as null, so
// callers need one check. The pointer still belongs to the parsed line and must not outlive it.
PdCopyBackParsedObject* objectAt(const ParsedLine& p, u32 i = 0) {
    return p.objects && i < p.objects->size() ? dynamic_cast<PdCopyBackParsedObject*>(p.objects->get(i)) : nullptr;
}

TEST(PdCopyBackParser, ServesItsCommand) {
    EXPECT_EQ(idsOf(PdCopyBackParser::getTokens()), std::vector<int>{TOKEN_PDCPYBK});
}

// Each row is checked for every adapter entry. -Stop and -Abort both give TOKEN_STOP, and the
// -Stop row with three drives shows that the parser sets no limit of two.
TEST(PdCopyBackParser, ActionsDrivesAndAdapters) {
    struct Case {
        const char* line;
        u16 action;
        // The order carries meaning, as the source drive comes first. The rows with 4,7 and 7,4
        // would expose a parser that sorted its drives.
        std::vector<int> slots; // in line order
        // -aALL stands for one object, with 252 as its adapter number.
        std::vector<int> adapters;
    } cases[] = {
        {"-PDCpyBk -Start -PhysDrv[252:4,252:7] -a0", TOKEN_START, {4, 7}, {0}},
        {"-PDCpyBk -Start -PhysDrv[252:7,252:4] -a0,1", TOKEN_START, {7, 4}, {0, 1}},
        {"-PDCpyBk -Stop -PhysDrv[252:1,252:2,252:3] -a0", TOKEN_STOP, {1, 2, 3}, {0}}, // not counted here
        {"-PDCpyBk -Abort -PhysDrv[252:6] -a0", TOKEN_STOP, {6}, {0}},
        {"-PDCpyBk -Suspend -PhysDrv[252:6] -a0", TOKEN_SUSPEND, {6}, {0}},
        {"-PDCpyBk -Resume -PhysDrv[252:6] -a0", TOKEN_RESUME, {6}, {0}},
        {"-PDCpyBk -ShowProg -PhysDrv[252:6] -a0", TOKEN_SHOWPROG, {6}, {0}},
        {"-PDCpyBk -ProgDsply -PhysDrv[252:6] -aALL", TOKEN_PROGDSPLY, {6}, {252}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_NE(p.objects, nullptr);
        ASSERT_EQ(p.objects->size(), c.adapters.size());
        for (u32 i = 0; i < c.adapters.size(); ++i) {
            PdCopyBackParsedObject* po = objectAt(p, i);
            ASSERT_NE(po, nullptr);
            EXPECT_EQ(po->getCommandId(), TOKEN_PDCPYBK);
            EXPECT_EQ(po->getAdapter(), c.adapters[i]);
            EXPECT_EQ(po->getAction(), c.action);
            // Gathering the slots first lets a single comparison cover their count and their
            // order.
            std::vector<int> slots;
            for (u32 k = 0; k < po->getDrives()->size(); ++k) {
                EXPECT_EQ(po->getDrives()->get(k)->getEnclId(), 252);
                slots.push_back(po->getDrives()->get(k)->getSlot());
            }
            EXPECT_EQ(slots, c.slots);
        }
    }
}

TEST(PdCopyBackParser, CloneOwnsItsDriveList) {
    // Declared outside the block so that the clone lives on after the parsed line and its objects
    // are gone.
    std::unique_ptr<ParsedObject> copy;
    {
        ParsedLine p("-PDCpyBk -Start -PhysDrv[252:4,252:7] -aALL");
        // The next line uses the pointer directly, so a refused parse has to stop the test here.
        ASSERT_NE(objectAt(p), nullptr);
        copy.reset(objectAt(p)->clone());
    }
    auto* po = dynamic_cast<PdCopyBackParsedObject*>(copy.get());
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->getAction(), TOKEN_START);
    EXPECT_EQ(po->getAdapter(), 252);
    // These reads come after the source's destruction, so they rely on drives that the clone holds
    // itself.
    ASSERT_EQ(po->getDrives()->size(), 2u);
    EXPECT_EQ(po->getDrives()->get(0)->getSlot(), 4);
    EXPECT_EQ(po->getDrives()->get(1)->getSlot(), 7);
}

} // namespace
