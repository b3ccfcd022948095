// The drive state, online/missing/locate and rebuild parsers over whole legacy lines: the command id and
// operation each line gives, the force flag, the drive lists and the clones that outlive their source.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cmdline/TokenCodes.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/drives/PdOffLineParsedObject.h"
#include "parsers/drives/PdOffLnParser.h"
#include "parsers/drives/PdOnLnParser.h"
#include "parsers/drives/PdRbldParser.h"

using fwtest::idsOf;
using fwtest::ParsedLine;

namespace {

// Gives null for a refused parse, an index past the end or an object that isn't a PO, so one null
// check in the caller covers all three. The object stays with the parsed line.
template <class PO> PO* objectAt(const ParsedLine& p, u32 i = 0) {
    return p.objects && i < p.objects->size() ? dynamic_cast<PO*>(p.objects->get(i)) : nullptr;
}

TEST(PdStateParsers, CommandTokensServed) {
    EXPECT_EQ(idsOf(PdOffLnParser::getTokens()), std::vector<int>{TOKEN_PDOFFLINE});
    EXPECT_EQ(idsOf(PdMakeGoodParser::getTokens()), std::vector<int>{TOKEN_PDMAKEGOOD});
    EXPECT_EQ(idsOf(PdMakeSystemParser::getTokens()), std::vector<int>{TOKEN_PDMAKESYSTEM});
    // One parser class serves four command words. The vectors are compared in order, so
    // rearranging its token table would fail this too.
    EXPECT_EQ(idsOf(PdOnLnParser::getTokens()),
              (std::vector<int>{TOKEN_PDONLINE, TOKEN_PDMARKMISSING, TOKEN_PDGETMISSING, TOKEN_PDLOCATE}));
    EXPECT_EQ(idsOf(PdRbldParser::getTokens()), std::vector<int>{TOKEN_PDRBLD});
}

// Three commands produce the same object type and are told apart by command id. The drive list is
// made once per line, however many adapters it names.
TEST(PdStateParsers, OfflineMakeGoodAndJbodShareTheirList) {
    struct Case {
        const char* line;
        u16 command;
        // 1 when the line has -Force, which one -PDMakeGood row shows; 0 otherwise.
        u8 force;
        // One object per adapter entry: -a0,1,2 gives 3, while -aALL gives 1.
        u32 objects;
    } cases[] = {
        {"-PDOffline -PhysDrv[252:0,252:1] -a0", TOKEN_PDOFFLINE, 0, 1},
        {"-PDOffline -PhysDrv[252:1,252:1] -a0", TOKEN_PDOFFLINE, 0, 1}, // twice stays twice
        {"-PDMakeGood -PhysDrv[252:0,252:1] -a0,1,2", TOKEN_PDMAKEGOOD, 0, 3},
        {"-PDMakeGood -PhysDrv[252:0,252:1] -Force -a0", TOKEN_PDMAKEGOOD, 1, 1},
        {"-PDMakeJBOD -PhysDrv[252:0,252:1] -aALL", TOKEN_PDMAKESYSTEM, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_NE(p.objects, nullptr);
        ASSERT_EQ(p.objects->size(), c.objects);
        PdOffLineParsedObject* first = objectAt<PdOffLineParsedObject>(p);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getCommandId(), c.command);
        EXPECT_EQ(first->getForce(), c.force);
        // The row naming 252:1 twice also expects 2, so duplicates must not be merged by the
        // parser.
        ASSERT_EQ(first->getPdList()->size(), 2u);
        // The second drive is in slot 1 in every row, including the duplicated one.
        EXPECT_EQ(first->getPdList()->get(1)->getSlot(), 1);
        // Compares the last object's list with the first one's by address. In rows with one object
        // this is the same object, so the row with three adapters is the one that tests sharing.
        EXPECT_EQ(objectAt<PdOffLineParsedObject>(p, c.objects - 1)->getPdList(), first->getPdList());
    }
}

TEST(PdStateParsers, OnlineMissingAndLocateAreOneCommandWithAnOperation) {
    struct Case {
        const char* line;
        u8 operation;
        // Set by both -stop and -abort. -start and a line with no such word both leave it 0, so
        // plain -PdLocate means start.
        u8 locateStop;
        // 0 for -PdGetMissing, which names no drives.
        u32 drives;
        u32 objects;
    } cases[] = {
        {"-PDOnline -PhysDrv[252:0] -aALL", PdOnLineParsedObject::ONLINE, 0, 1, 1},
        {"-PdMarkMissing -PhysDrv[252:5] -a0", PdOnLineParsedObject::MARK_MISSING, 0, 1, 1},
        {"-PdGetMissing -a0,1", PdOnLineParsedObject::GET_MISSING, 0, 0, 2},
        {"-PdLocate -PhysDrv[252:0,252:1] -a0", PdOnLineParsedObject::LOCATE, 0, 2, 1},
        {"-PdLocate -start -PhysDrv[252:0] -a0", PdOnLineParsedObject::LOCATE, 0, 1, 1},
        {"-PdLocate -stop -PhysDrv[252:0] -a0", PdOnLineParsedObject::LOCATE, 1, 1, 1},
        {"-PdLocate -abort -PhysDrv[252:0] -a0", PdOnLineParsedObject::LOCATE, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_NE(p.objects, nullptr);
        ASSERT_EQ(p.objects->size(), c.objects);
        PdOnLineParsedObject* po = objectAt<PdOnLineParsedObject>(p);
        ASSERT_NE(po, nullptr);
        // The id is TOKEN_PDONLINE whichever of the four command words was typed, so code handling
        // these objects must look at the operation to tell them apart.
        EXPECT_EQ(po->getCommandId(), TOKEN_PDONLINE);
        EXPECT_EQ(po->getOperation(), c.operation);
        EXPECT_EQ(po->getLocateStop(), c.locateStop);
        // Read without a null check, so -PdGetMissing must give an empty list and not a null one.
        EXPECT_EQ(po->drives->size(), c.drives);
    }
}

// The operation is the token of the word itself, except that -Abort is turned into TOKEN_STOP. The
// -Stop spelling is covered by the clone test below.
TEST(PdStateParsers, RebuildTakesOneOperationWord) {
    struct Case {
        const char* line;
        u16 operation;
    } cases[] = {
        {"-PDRbld -Start -PhysDrv[252:2,252:3] -a0", TOKEN_START},
        {"-PDRbld -Abort -PhysDrv[252:2,252:3] -a0", TOKEN_STOP},
        {"-PDRbld -Suspend -PhysDrv[252:2,252:3] -a0", TOKEN_SUSPEND},
        {"-PDRbld -ShowProg -PhysDrv[252:2,252:3] -a0", TOKEN_SHOWPROG},
        {"-PDRbld -ProgDsply -PhysDrv[252:2,252:3] -a0", TOKEN_PROGDSPLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        PdRebuildParsedObject* po = objectAt<PdRebuildParsedObject>(p);
        // Stands in for a separate check of the object list, as the helper also returns null when
        // the parse was refused.
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(po->getCommandId(), TOKEN_PDRBLD);
        EXPECT_EQ(po->getOperation(), c.operation);
        // Asserted before the two indexed reads, which also check that the drives keep their line
        // order.
        ASSERT_EQ(po->drives->size(), 2u);
        EXPECT_EQ(po->drives->get(0)->getSlot(), 2);
        EXPECT_EQ(po->drives->get(1)->getSlot(), 3);
    }
}

TEST(PdStateParsers, ClonesOwnTheirDriveLists) {
    // Both clones are declared outside the block, so they outlive the parsed lines they come from.
    std::unique_ptr<ParsedObject> online;
    std::unique_ptr<ParsedObject> rebuild;
    {
        ParsedLine a("-PdLocate -stop -PhysDrv[252:7] -a0");
        ParsedLine b("-PDRbld -Stop -PhysDrv[252:7] -a0");
        ASSERT_NE(objectAt<PdOnLineParsedObject>(a), nullptr);
        // Both sources are checked before either is cloned, since the calls below go straight
        // through the pointers.
        ASSERT_NE(objectAt<PdRebuildParsedObject>(b), nullptr);
        online.reset(objectAt<PdOnLineParsedObject>(a)->clone());
        rebuild.reset(objectAt<PdRebuildParsedObject>(b)->clone());
    }
    // The parsed lines have been destroyed by now, so whatever is read from here on must belong to
    // the clones.
    auto* o = dynamic_cast<PdOnLineParsedObject*>(online.get());
    auto* r = dynamic_cast<PdRebuildParsedObject*>(rebuild.get());
    ASSERT_NE(o, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(o->getLocateStop(), 1);
    // The list is a separate allocation from the plain fields, so a clone that copied just its
    // pointer could still pass the check above and go wrong here.
    ASSERT_EQ(o->drives->size(), 1u);
    EXPECT_EQ(o->drives->get(0)->getSlot(), 7);
    EXPECT_EQ(r->getOperation(), TOKEN_STOP);
    ASSERT_EQ(r->drives->size(), 1u);
    EXPECT_EQ(r->drives->get(0)->getSlot(), 7);
}

} // namespace
