// The logical-drive operation and reconstruction parsers: the operation word each command takes, -full and
// -force, the drives and adapters, the level, the drive action and its list, and the copies.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cmdline/TokenCodes.h"
#include "core/Selectors.h"
#include "parsers/vds/LdOperationParser.h"
#include "parsers/vds/LdReconstructParser.h"
#include "parsers/ParserTestUtil.h"

using fwtest::ParsedLine;

namespace {

struct OperationCase {
    const char* line;
    u16 command;
    u16 operation;
    u8 full;
    u8 force;
    std::vector<int> lds;
    std::vector<int> adapters;
};

const OperationCase kOperationCases[] = {
    {"-LDInit -Start -full -L0 -a0", TOKEN_LDINIT, TOKEN_START, 1, 0, {0}, {0}},
    {"-LDCC -Abort -LALL -aALL", TOKEN_LDCC, TOKEN_STOP, 0, 0, {ALL_LOGICAL_DRIVES}, {ADAPTER_ALL}},
    {"-LDCC -Stop -L3 -a0", TOKEN_LDCC, TOKEN_STOP, 0, 0, {3}, {0}},
    {"-LDCC -Start -force -L0,1 -a0,1", TOKEN_LDCC, TOKEN_START, 0, 1, {0, 1}, {0, 1}},
    {"-LDCC -Suspend -L1 -a0", TOKEN_LDCC, TOKEN_SUSPEND, 0, 0, {1}, {0}},
    {"-LDCC -ProgDsply -L1 -a0", TOKEN_LDCC, TOKEN_PROGDSPLY, 0, 0, {1}, {0}},
    {"-LDBI -getSetting -L1 -a0", TOKEN_LDBI, TOKEN_GETSETTING, 0, 0, {1}, {0}},
    {"-LDBI -Dsbl -L1 -a0", TOKEN_LDBI, TOKEN_DISABLE, 0, 0, {1}, {0}},
    {"-LDBI -Disable -L1 -a0", TOKEN_LDBI, TOKEN_DISABLE, 0, 0, {1}, {0}},
    {"-LDBI -Enbl -L1 -a0", TOKEN_LDBI, TOKEN_ENABLE, 0, 0, {1}, {0}},
    {"-LDBI -Resume -L0 -a0", TOKEN_LDBI, TOKEN_RESUME, 0, 0, {0}, {0}},
};

TEST(LdOperationParser, OneObjectPerAdapterWithTheOperation) {
    for (const OperationCase& c : kOperationCases) {
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed) << c.line;
        ASSERT_NE(p.objects, nullptr) << c.line;
        ASSERT_EQ(p.objects->size(), c.adapters.size()) << c.line;
        for (u32 a = 0; a < p.objects->size(); ++a) {
            LdOperationParsedObject* po = dynamic_cast<LdOperationParsedObject*>(p.objects->get(a));
            ASSERT_NE(po, nullptr) << c.line;
            EXPECT_EQ(po->getCommandId(), c.command) << c.line;
            EXPECT_EQ(po->getOperation(), c.operation) << c.line;
            EXPECT_EQ(po->full, c.full) << c.line;
            EXPECT_EQ(po->force, c.force) << c.line;
            EXPECT_EQ(po->getAdapter(), c.adapters[a]) << c.line;
            ASSERT_EQ(po->getLdCount(), c.lds.size()) << c.line;
            for (u32 i = 0; i < c.lds.size(); ++i) {
                EXPECT_EQ(po->getLd(u8(i)), c.lds[i]) << c.line;
            }
        }
    }
}

// Each command takes its own column of words; a word of the other column is no operation.
TEST(LdOperationParser, OperationWordsOfEachCommand) {
    EXPECT_TRUE(LdOperationParser::acceptsOperation(TOKEN_LDCC, TOKEN_START));
    EXPECT_FALSE(LdOperationParser::acceptsOperation(TOKEN_LDBI, TOKEN_START));
    EXPECT_FALSE(LdOperationParser::acceptsOperation(TOKEN_LDCC, TOKEN_ENABLE));
    EXPECT_TRUE(LdOperationParser::acceptsOperation(TOKEN_LDBI, TOKEN_GETSETTING));
    EXPECT_FALSE(LdOperationParser::acceptsOperation(TOKEN_LDINIT, TOKEN_GETSETTING));
    EXPECT_FALSE(LdOperationParser::acceptsOperation(TOKEN_LDCC, TOKEN_FULL));
}

// A line without an operation word, or with two, is no command.
TEST(LdOperationParser, NoneOrTwoOperationWordsFail) {
    fwtest::TokenLine none;
    none.word(TOKEN_LDCC).word(TOKEN_LOGICAL_DRIVE).number(0).adapters({0});
    fwtest::TokenLine two;
    two.word(TOKEN_LDCC).word(TOKEN_START).word(TOKEN_STOP).word(TOKEN_LOGICAL_DRIVE).number(0).adapters({0});
    for (fwtest::TokenLine* line : {&none, &two}) {
        LdOperationParser parser(TOKEN_LDCC);
        fwtest::Parsed parsed(parser.parse(line->list()));
        EXPECT_EQ(parsed.list, nullptr);
    }
}

TEST(LdOperationParser, CopyKeepsOperationAndFlags) {
    ParsedLine p("-LDInit -Start -full -L0,2 -aALL");
    ASSERT_NE(p.objects, nullptr);
    std::unique_ptr<ParsedObject> copy(p.objects->get(0)->clone());
    LdOperationParsedObject* po = dynamic_cast<LdOperationParsedObject*>(copy.get());
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->getOperation(), TOKEN_START);
    EXPECT_EQ(po->full, 1);
    EXPECT_EQ(po->getLdCount(), 2);
    EXPECT_EQ(po->getLd(1), 2);
}

struct ReconCase {
    const char* line;
    u16 operation;
    u16 action;
    u8 level;
    u8 ld;
    u8 force;
    std::vector<std::pair<int, int>> drives; // enclosure, slot
};

const ReconCase kReconCases[] = {
    {"-LDRecon -Start -r5 -Add -PhysDrv[252:3,252:4] -L0 -a0", TOKEN_START, TOKEN_ADD, 5, 0, 0,
     {{252, 3}, {252, 4}}},
    {"-LDRecon -Start -r0 -L1 -a0", TOKEN_START, LdReconstructParsedObject::kNone, 0, 1, 0, {}},
    {"-LDRecon -Start -r1 -Rmv -PhysDrv[:3] -L1 -force -a0", TOKEN_START, TOKEN_RMV, 1, 1, 1, {{0xFFFF, 3}}},
    {"-LDRecon -Start -r6 -Add -PhysDrv[?:3] -L1 -a0", TOKEN_START, TOKEN_ADD, 6, 1, 0, {{kEnclosureAsked, 3}}},
    {"-LDRecon -ShowProg -L2 -a0", TOKEN_SHOWPROG, LdReconstructParsedObject::kNone,
     LdReconstructParsedObject::kNoRaidLevel, 2, 0, {}},
    {"-LDRecon -Suspend -L0 -a0", TOKEN_SUSPEND, LdReconstructParsedObject::kNone,
     LdReconstructParsedObject::kNoRaidLevel, 0, 0, {}},
    {"-LDRecon -Resume -L0 -force -a0", TOKEN_RESUME, LdReconstructParsedObject::kNone,
     LdReconstructParsedObject::kNoRaidLevel, 0, 1, {}},
};

TEST(LdReconstructParser, OperationLevelActionAndDrives) {
    for (const ReconCase& c : kReconCases) {
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed) << c.line;
        ASSERT_NE(p.objects, nullptr) << c.line;
        ASSERT_EQ(p.objects->size(), 1u) << c.line;
        // The copy must stand alone once the parse is gone.
        std::unique_ptr<ParsedObject> copy(p.objects->get(0)->clone());
        LdReconstructParsedObject* po = dynamic_cast<LdReconstructParsedObject*>(copy.get());
        ASSERT_NE(po, nullptr) << c.line;
        EXPECT_EQ(po->getCommandId(), TOKEN_LDRECON) << c.line;
        EXPECT_EQ(po->getOperation(), c.operation) << c.line;
        EXPECT_EQ(po->getDriveAction(), c.action) << c.line;
        EXPECT_EQ(po->getRaidLevel(), c.level) << c.line;
        EXPECT_EQ(po->getLd(), c.ld) << c.line;
        EXPECT_EQ(po->force, c.force) << c.line;
        EXPECT_EQ(po->getAdapter(), 0) << c.line;
        ArrayList<EnclSlotId*>* drives = po->getPdList();
        ASSERT_EQ(drives ? drives->size() : 0u, c.drives.size()) << c.line;
        for (u32 i = 0; i < c.drives.size(); ++i) {
            EXPECT_EQ(drives->get(i)->getEnclId(), c.drives[i].first) << c.line;
            EXPECT_EQ(drives->get(i)->getSlot(), c.drives[i].second) << c.line;
        }
    }
}

// A drive action without a usable list, and a level beyond a byte, fail the parse.
TEST(LdReconstructParser, RefusedLines) {
    ParsedLine wide("-LDRecon -Start -r261 -L0 -a0");
    ASSERT_TRUE(wide.parsed);
    EXPECT_EQ(wide.objects, nullptr);
    fwtest::TokenLine badItem;
    badItem.word(TOKEN_LDRECON).word(TOKEN_START).word(TOKEN_RAID).number(5).word(TOKEN_ADD);
    badItem.word(TOKEN_PHYSDRV).word(TOKEN_CHANNEL_TARGET_LIST, "252:1,252");
    badItem.word(TOKEN_LOGICAL_DRIVE).number(0).adapters({0});
    fwtest::TokenLine twoLevels;
    twoLevels.word(TOKEN_LDRECON).word(TOKEN_START).word(TOKEN_RAID).number(5).word(TOKEN_RAID).number(6);
    twoLevels.word(TOKEN_LOGICAL_DRIVE).number(0).adapters({0});
    for (fwtest::TokenLine* line : {&badItem, &twoLevels}) {
        LdReconstructParser parser(TOKEN_LDRECON);
        fwtest::Parsed parsed(parser.parse(line->list()));
        EXPECT_EQ(parsed.list, nullptr);
    }
}

} // namespace
