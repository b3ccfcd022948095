// The security key and key id lines as the command manager parses them: the texts and flags each
// parsed object carries, the destroy command's one id, and the drive list the key id objects share.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parsers/security/AdPdKeyIDGetSetParser.h"
#include "parsers/security/CreateLockKeyParser.h"
#include "parsers/security/DestroyLockKeyParser.h"
#include "parsers/security/LockKeyParsedObject.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/security/ReKeyParser.h"
#include "core/EnclSlotId.h"

using fwtest::ParsedLine;
using fwtest::idsOf;

TEST(SecurityKeyParsers, CommandWords) {
    EXPECT_EQ(idsOf(CreateLockKeyParser::getTokens()),
              (std::vector<int>{TOKEN_CREATESECURITYKEY, TOKEN_VERIFYSECURITYKEY}));
    EXPECT_EQ(idsOf(ReKeyParser::getTokens()), (std::vector<int>{TOKEN_CHANGESECURITYKEY}));
    EXPECT_EQ(idsOf(DestroyLockKeyParser::getTokens()),
              (std::vector<int>{TOKEN_DESTROYSECURITYKEY, TOKEN_DELETESECURITYKEY}));
    EXPECT_EQ(idsOf(AdPdKeyIDGetSetParser::getTokens()), (std::vector<int>{TOKEN_GET_KEYID, TOKEN_SET_KEYID}));
}

TEST(SecurityKeyParsers, KeyLinesCarryTheirTextsAsTyped) {
    struct Case {
        const char* line;
        u16 command;
        std::string key, passphrase, keyId, oldKey;
        u8 useEkms, oldIsPassphrase;
        int adapter;
    } cases[] = {
        {"-CreateSecurityKey -SecurityKey aBc#1234 -Passphrase Pp#12345 -KeyID Id-9 -a0", TOKEN_CREATESECURITYKEY,
         "aBc#1234", "Pp#12345", "Id-9", " ", 0, 0, 0},
        {"-createsecuritykey useEKMS -a1", TOKEN_CREATESECURITYKEY, "", "", "", " ", 1, 0, 1},
        {"-CreateSecurityKey -Passphrase Pp#12345 -a0", TOKEN_CREATESECURITYKEY, "", "Pp#12345", "", " ", 0, 0, 0},
        {"-VerifySecurityKey -SecurityKey Abc#1234 -a3", TOKEN_VERIFYSECURITYKEY, "Abc#1234", "", "", " ", 0, 0, 3},
        {"-VerifySecurityKey -Passphrase Pp#12345 -a0", TOKEN_VERIFYSECURITYKEY, "", "Pp#12345", "", " ", 0, 0, 0},
        {"-ChangeSecurityKey -OldSecurityKey Old#1234 -SecurityKey New#1234 -Passphrase Pp#12345 -KeyID X -a0",
         TOKEN_CHANGESECURITYKEY, "New#1234", "Pp#12345", "X", "Old#1234", 0, 0, 0},
        {"-ChangeSecurityKey -OldPassphrase Old#1234 -Passphrase New#1234 -a2", TOKEN_CHANGESECURITYKEY, "",
         "New#1234", "", "Old#1234", 0, 1, 2},
        {"-ChangeSecurityKey useEKMS -OldSecurityKey Old#1234 -a0", TOKEN_CHANGESECURITYKEY, "", "", "", "Old#1234", 1,
         0, 0},
        {"-ChangeSecurityKey -SecurityKey New#1234 -a0", TOKEN_CHANGESECURITYKEY, "New#1234", "", "", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed);
        ASSERT_NE(p.objects, nullptr);
        ASSERT_EQ(p.objects->size(), 1u);
        // A per-controller copy carries everything once the parsed object is gone.
        std::unique_ptr<ParsedObject> copy(p.objects->get(0)->clone());
        delete p.objects->get(0);
        p.objects->remove(0);
        auto* po = dynamic_cast<LockKeyParsedObject*>(copy.get());
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(po->getCommandId(), c.command);
        EXPECT_EQ(po->getSecurityKey(), c.key);
        EXPECT_EQ(po->getPassphrase(), c.passphrase);
        EXPECT_EQ(po->getKeyId(), c.keyId);
        EXPECT_EQ(po->getOldSecurityKey(), c.oldKey);
        EXPECT_EQ(po->useEkms, c.useEkms);
        EXPECT_EQ(po->oldIsPassphrase, c.oldIsPassphrase);
        EXPECT_EQ(po->getAdapter(), c.adapter);
    }
}

// Both command words become the destroy command; the delete word is remembered.
TEST(SecurityKeyParsers, DestroyWordsShareOneCommand) {
    struct Case {
        const char* line;
        u8 force, deleteWord;
        int adapter;
    } cases[] = {
        {"-DeleteSecurityKey -Force -a0", 1, 1, 0},
        {"-DestroySecurityKey -a2", 0, 0, 2},
        {"-DestroySecurityKey -Force -a1", 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_NE(p.objects, nullptr);
        ASSERT_EQ(p.objects->size(), 1u);
        std::unique_ptr<ParsedObject> copy(p.objects->get(0)->clone());
        auto* po = dynamic_cast<DestroyLockKeyParsedObject*>(copy.get());
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(po->getCommandId(), TOKEN_DESTROYSECURITYKEY);
        EXPECT_EQ(po->force, c.force);
        EXPECT_EQ(po->deleteWord, c.deleteWord);
        EXPECT_EQ(po->getAdapter(), c.adapter);
    }
}

TEST(SecurityKeyParsers, AdapterAbove250IsRefused) {
    for (const char* line :
         {"-DestroySecurityKey -a251", "-GetKeyID -a251", "-VerifySecurityKey -SecurityKey Abc#1234 -a251"}) {
        SCOPED_TRACE(line);
        testing::internal::CaptureStdout();
        ParsedLine p(line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid Adapter number.\n");
        EXPECT_EQ(p.objects, nullptr);
    }
}

// The controller form has no list; a drive list is kept in typed order and shared by the copies; a
// list that names no drive fails the parse instead of asking for the controller's key id.
TEST(SecurityKeyParsers, KeyIdLines) {
    struct Case {
        const char* line;
        u16 command;
        std::vector<std::pair<int, int>> drives; // empty: no list
        std::string keyId;
        bool parses;
    } cases[] = {
        {"-GetKeyID -a0", TOKEN_GET_KEYID, {}, " ", true},
        {"-GetKeyID -PhysDrv[252:3,:4,?:5] -a0", TOKEN_GET_KEYID, {{252, 3}, {0xFFFF, 4}, {kEnclosureAsked, 5}},
         " ", true},
        {"-SetKeyID -KeyID AbC-x.9 -a1", TOKEN_SET_KEYID, {}, "AbC-x.9", true},
        {"-GetKeyID -PhysDrv[252:999] -a0", TOKEN_GET_KEYID, {}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const i32 usersBefore = pdListUserCount;
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed);
        if (!c.parses) {
            EXPECT_EQ(p.objects, nullptr);
            continue;
        }
        ASSERT_NE(p.objects, nullptr);
        ASSERT_EQ(p.objects->size(), 1u);
        EXPECT_EQ(pdListUserCount, usersBefore + 1);
        auto* po = dynamic_cast<AdPdKeyIDGetSetParsedObject*>(p.objects->get(0));
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(po->getCommandId(), c.command);
        EXPECT_EQ(po->getKeyId(), c.keyId);
        std::unique_ptr<ParsedObject> copy(po->clone());
        EXPECT_EQ(static_cast<AdPdKeyIDGetSetParsedObject*>(copy.get())->getPdList(), po->getPdList());
        ArrayList<EnclSlotId*>* list = po->getPdList();
        if (c.drives.empty()) {
            EXPECT_EQ(list, nullptr);
            continue;
        }
        ASSERT_NE(list, nullptr);
        std::vector<std::pair<int, int>> drives;
        for (u32 i = 0; i < list->size(); ++i) {
            drives.push_back({list->get(i)->getEnclId(), list->get(i)->getSlot()});
        }
        EXPECT_EQ(drives, c.drives);
    }
}

// A key id longer than the firmware keeps still parses: the command refuses it.
TEST(SecurityKeyParsers, LongKeyIdParses) {
    const std::string id(257, 'k');
    ParsedLine p("-SetKeyID -KeyID " + id + " -a0");
    ASSERT_NE(p.objects, nullptr);
    auto* po = dynamic_cast<AdPdKeyIDGetSetParsedObject*>(p.objects->get(0));
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->getKeyId(), id);
}
