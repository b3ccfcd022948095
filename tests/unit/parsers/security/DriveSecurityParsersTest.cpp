// The instant secure erase, make-secure and pattern-erase parsers over whole legacy lines: what each
// object carries, the pattern rules with their lines, and the drive list shared by every object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cmdline/TokenCodes.h"
#include "parsers/vds/LdListParsers.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/security/PdReprovisionParser.h"
#include "parsers/security/SecureEraseParser.h"

using fwtest::idsOf;
using fwtest::ParsedLine;

namespace {

template <class PO> PO* objectAt(const ParsedLine& p, u32 i = 0) {
    return p.objects && i < p.objects->size() ? dynamic_cast<PO*>(p.objects->get(i)) : nullptr;
}

std::vector<int> slotsOf(ArrayList<EnclSlotId*>* list) {
    std::vector<int> slots;
    for (u32 i = 0; list && i < list->size(); ++i) {
        slots.push_back(list->get(i)->getSlot());
    }
    return slots;
}

std::vector<int> ldsOf(LdParsedObject* po) {
    std::vector<int> lds;
    for (u8 i = 0; i < po->getLdCount(); ++i) {
        lds.push_back(po->getLd(i));
    }
    return lds;
}

TEST(DriveSecurityParsers, ServeTheirCommands) {
    EXPECT_EQ(idsOf(PdReprovisionParser::getTokens()),
              (std::vector<int>{TOKEN_PDINSTANTSECUREERASE, TOKEN_PDREPROVISION}));
    EXPECT_EQ(idsOf(LdMakeSecureParser::getTokens()), std::vector<int>{TOKEN_LDMAKESECURE});
    EXPECT_EQ(idsOf(SecureEraseParser::getTokens()), std::vector<int>{TOKEN_SECUREERASE});
}

TEST(PdReprovisionParser, CommandForceDrivesAndAdapters) {
    struct Case {
        const char* line;
        u16 command;
        u8 force;
        std::vector<int> slots;
        std::vector<int> adapters;
    } cases[] = {
        {"-PDInstantSecureErase -PhysDrv[252:6,252:2] -Force -aALL", TOKEN_PDINSTANTSECUREERASE, 1, {6, 2}, {252}},
        {"-PDInstantSecureErase -PhysDrv[252:6] -a0,1", TOKEN_PDINSTANTSECUREERASE, 0, {6}, {0, 1}},
        {"-PDReprovision -PhysDrv[252:3] -a0", TOKEN_PDREPROVISION, 0, {3}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_NE(p.objects, nullptr);
        ASSERT_EQ(p.objects->size(), c.adapters.size());
        for (u32 i = 0; i < c.adapters.size(); ++i) {
            auto* po = objectAt<PdReprovisionParsedObject>(p, i);
            ASSERT_NE(po, nullptr);
            EXPECT_EQ(po->getCommandId(), c.command);
            EXPECT_EQ(po->getAdapter(), c.adapters[i]);
            EXPECT_EQ(po->force, c.force);
            EXPECT_EQ(slotsOf(po->getPdList()), c.slots);
            EXPECT_EQ(po->getPdList(), objectAt<PdReprovisionParsedObject>(p, 0)->getPdList());
        }
    }
}

TEST(PdReprovisionParser, MalformedListRefusesTheCommand) {
    ParsedLine p("-PDInstantSecureErase -PhysDrv[252:300] -a0");
    EXPECT_TRUE(p.parsed);
    EXPECT_EQ(p.objects, nullptr);
}

TEST(PdReprovisionParser, CloneSharesTheListUntilTheLastHolder) {
    const i32 before = pdListUserCount;
    std::unique_ptr<ParsedObject> copy;
    {
        ParsedLine p("-PDInstantSecureErase -PhysDrv[252:6,252:7] -Force -a0");
        ASSERT_NE(objectAt<PdReprovisionParsedObject>(p), nullptr);
        copy.reset(objectAt<PdReprovisionParsedObject>(p)->clone());
        EXPECT_EQ(pdListUserCount, before + 2);
    }
    auto* po = dynamic_cast<PdReprovisionParsedObject*>(copy.get());
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->force, 1);
    EXPECT_EQ(slotsOf(po->getPdList()), (std::vector<int>{6, 7}));
    copy.reset();
    EXPECT_EQ(pdListUserCount, before);
}

TEST(LdMakeSecureParser, ListsAndAdapters) {
    struct Case {
        const char* line;
        std::vector<int> lds;
        std::vector<int> adapters;
    } cases[] = {
        {"-LDMakeSecure -LALL -aALL", {64}, {252}},
        {"-LDMakeSecure -L0,2,2 -a0,1", {0, 2, 2}, {0, 1}},
        {"-LDMakeSecure -L200 -a0", {200}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_NE(p.objects, nullptr);
        ASSERT_EQ(p.objects->size(), c.adapters.size());
        for (u32 i = 0; i < c.adapters.size(); ++i) {
            auto* po = objectAt<LdMakeSecureParsedObject>(p, i);
            ASSERT_NE(po, nullptr);
            EXPECT_EQ(po->getCommandId(), TOKEN_LDMAKESECURE);
            EXPECT_EQ(po->getAdapter(), c.adapters[i]);
            EXPECT_EQ(ldsOf(po), c.lds);
        }
    }
}

TEST(SecureEraseParser, WhatEachLineCarries) {
    struct Case {
        const char* line;
        u16 action;
        u16 eraseType;
        u8 patternA;
        u8 patternB;
        u8 deleteVd;
        std::vector<int> slots; // empty: no drive list
        std::vector<int> lds;
        std::vector<int> adapters;
    } cases[] = {
        {"-SecureErase Start Normal ErasePattern 01001101 ErasePattern 11110000 -PhysDrv[32:1] -a0", TOKEN_START,
         TOKEN_NORMAL, 0x4D, 0xF0, 0, {1}, {}, {0}},
        // A first pattern of zeros means none: the next one is pattern A.
        {"-SecureErase Start Thorough ErasePattern 00000000 ErasePattern 11110000 -L0 -a0", TOKEN_START,
         TOKEN_THOROUGH, 0xF0, 0, 0, {}, {0}, {0}},
        {"-SecureErase Start Simple ErasePattern 10000001 -PhysDrv[252:4,252:5] -a0,1", TOKEN_START, TOKEN_SIMPLE,
         0x81, 0, 0, {4, 5}, {}, {0, 1}},
        {"-SecureErase Start Thorough DELETEVD -L2 -a0", TOKEN_START, TOKEN_THOROUGH, 0, 0, 1, {}, {2}, {0}},
        {"-SecureErase Stop -L0,1 -a0", TOKEN_STOP, 0, 0, 0, 0, {}, {0, 1}, {0}},
        {"-SecureErase Abort -PhysDrv[252:7] -a0", TOKEN_STOP, 0, 0, 0, 0, {7}, {}, {0}},
        {"-SecureErase ShowProg -LALL -aALL", TOKEN_SHOWPROG, 0, 0, 0, 0, {}, {64}, {252}},
        {"-SecureErase ProgDsply -PhysDrv[252:7] -a0", TOKEN_PROGDSPLY, 0, 0, 0, 0, {7}, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_NE(p.objects, nullptr);
        ASSERT_EQ(p.objects->size(), c.adapters.size());
        for (u32 i = 0; i < c.adapters.size(); ++i) {
            auto* po = objectAt<SecureErasePo>(p, i);
            ASSERT_NE(po, nullptr);
            EXPECT_EQ(po->getCommandId(), TOKEN_SECUREERASE);
            EXPECT_EQ(po->getAdapter(), c.adapters[i]);
            EXPECT_EQ(po->getAction(), c.action);
            EXPECT_EQ(po->getEraseType(), c.eraseType);
            EXPECT_EQ(po->getPatternA(), c.patternA);
            EXPECT_EQ(po->getPatternB(), c.patternB);
            EXPECT_EQ(po->getDeleteVd(), c.deleteVd);
            EXPECT_EQ(po->getPdList() != nullptr, !c.slots.empty());
            EXPECT_EQ(slotsOf(po->getPdList()), c.slots);
            EXPECT_EQ(ldsOf(po), c.lds);
        }
    }
}

TEST(SecureEraseParser, BadPatternsPrintTheirLineAndFail) {
    struct Case {
        const char* line;
        const char* printed;
    } cases[] = {
        {"-SecureErase Start Normal ErasePattern 0101 -PhysDrv[252:7] -a0", "Invalid pattern\n"},
        {"-SecureErase Start Normal ErasePattern 010011012 -PhysDrv[252:7] -a0", "Invalid pattern\n"},
        {"-SecureErase Start Normal ErasePattern 01020011 -PhysDrv[252:7] -a0", "Invalid pattern 01020011\n"},
        {"-SecureErase Start Normal ErasePattern 11110000 ErasePattern 1111000x -L0 -a0",
         "Invalid pattern 1111000x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStdout();
        std::string out;
        {
            ParsedLine p(c.line);
            out = testing::internal::GetCapturedStdout();
            EXPECT_TRUE(p.parsed);
            EXPECT_EQ(p.objects, nullptr);
        }
        EXPECT_EQ(out, c.printed);
    }
}

TEST(SecureEraseParser, RefusedDriveListFails) {
    ParsedLine p("-SecureErase Stop -PhysDrv[252:300] -a0");
    EXPECT_TRUE(p.parsed);
    EXPECT_EQ(p.objects, nullptr);
}

TEST(SecureEraseParser, ClonesShareTheDriveListAndCopyTheLds) {
    const i32 before = pdListUserCount;
    std::unique_ptr<ParsedObject> copy;
    {
        ParsedLine p("-SecureErase Start Normal ErasePattern 01001101 -PhysDrv[252:7] -aALL");
        ASSERT_NE(objectAt<SecureErasePo>(p), nullptr);
        copy.reset(objectAt<SecureErasePo>(p)->clone());
        EXPECT_EQ(pdListUserCount, before + 2);
    }
    auto* po = dynamic_cast<SecureErasePo*>(copy.get());
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->getAction(), TOKEN_START);
    EXPECT_EQ(po->getEraseType(), TOKEN_NORMAL);
    EXPECT_EQ(po->getPatternA(), 0x4D);
    EXPECT_EQ(slotsOf(po->getPdList()), std::vector<int>{7});
    copy.reset();
    EXPECT_EQ(pdListUserCount, before);
}

} // namespace
