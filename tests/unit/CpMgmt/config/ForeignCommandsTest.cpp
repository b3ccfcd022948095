// The foreign-configuration commands of both syntaxes where they fail: the escrow key refused or not
// sent, a failed count, and refused reads, imports and clears, with what reached the controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/config/ForeignCfgCp.h"
#include "CpMgmt/CmdPro/config/ForeignCp.h"
#include "CpMgmt/ObjectSyntaxMachine.h"
#include "cmdline/ObclSubCommands.h"
#include "parsers/config/ForeignCfgParser.h"
#include "support/JsonProbe.h"
#include "wire/FwOpcodes.h"

namespace {

using cpmgmttest::ObjectSyntaxMachineTest;

const char kSecurityOn[] = "0x14700500"; // adapter operation bits with drive security
const char kNoLockKey[] = "0x01";
const char kLockKeyFailedOnBoot[] = "0x07";

std::string memberText(const json::Object& row, const char* name) {
    json::Object::iterator it = row.Find(name);
    return it == row.End() ? "<none>" : probe::text(it->element);
}

// Gives the opcode the text form used in the fault entries, "0x" and eight hex digits: ten
// characters and the terminator fit the buffer.
std::string opcodeText(u32 opcode) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", opcode);
    return text;
}

// The foreign fixture on the machine the fixture opened, with the security bits and faults of a case.
class ForeignCommandsTest : public ObjectSyntaxMachineTest {
protected:
    // The order matters: the old managers go first, the state is edited and written once, and only
    // then is the new manager created, so that it starts from the edited state and not from the
    // plain fixture.
    void loadForeign(bool security, const char* securityStatus, const testsupport::Json& faults) {
        RaidManager::releaseAll();
        useFixture("foreign-two-configs.json");
        testsupport::Json state = readState();
        testsupport::Json& ctrl = state["controllers"][0];
        // Without security the adapter bits stay as the fixture has them.
        if (security) {
            ctrl["info"]["adapterOps"] = kSecurityOn;
        }
        ctrl["info"]["securityStatus"] = securityStatus;
        // Replaces the fault list as a whole, so faults from an earlier case cannot carry over.
        state["faults"] = faults;
        writeState(state);
        manager = RaidManager::getInstance(unit->getController());
        // Both the fixture's pointer and this static one referred to a manager that has been
        // released, so both must be set again.
        ObCliRootCp::raidManager = manager;
        // Comes last, so packets sent while the manager was created are not counted as the
        // command's.
        clearTrace();
    }
    // nth picks which matching packet fails, the first by default. With 2 the first clear succeeds
    // and the second is refused.
    static testsupport::Json fault(u32 opcode, int status, int nth = 1) {
        return {{"opcode", opcodeText(opcode)}, {"status", status}, {"nth", nth}};
    }
};

// Covers the scan, import, display and clear actions, checking text, result and the number of
// escrow key packets for each.
TEST_F(ForeignCommandsTest, LegacyRefusalsAndFailures) {
    // A legacy line prints text, whatever the object-syntax fixture chose.
    setOutputMode(OUTPUT_MODE_TEXT);
    struct Case {
        const char* what;
        u16 action;
        // 0 goes with an empty key, 2 with an escrow key and 1 with a passphrase.
        u8 keyType;
        std::string key;
        bool security;
        const char* securityStatus;
        testsupport::Json faults;
        // Not every controller status is passed on: a count that fails with 3 yields -1, whereas a
        // display read or import that fails with 3 yields 3.
        int result;
        std::string printed;
        // Tells apart two refusals with the same text: the 104-character key is turned down before
        // sending (0 packets), the other by the controller itself (1 packet, status 4).
        int escrowPackets;
    } cases[] = {
        {"a key too long for its record", TOKEN_SCAN, 2, std::string(104, 'k'), true, kNoLockKey,
         testsupport::Json::array(), -1, "\nAdapter 0: Could not set escrow key.\n", 0},
        {"a key without drive security", TOKEN_IMPORT, 2, "Secret1", false, kNoLockKey,
         testsupport::Json::array(), -1, "Encryption is disabled on adapter 0 \n", 0},
        {"a passphrase outside OEM mode 2", TOKEN_SCAN, 1, "Secret1", true, kNoLockKey,
         testsupport::Json::array(), -1, "Invalid input\n", 0},
        {"the escrow key refused", TOKEN_SCAN, 2, "Secret1", true, kNoLockKey,
         testsupport::Json::array({fault(kOpEscrowKeySet, 4)}), 4, "\nAdapter 0: Could not set escrow key.\n",
         1},
        {"the count fails", TOKEN_SCAN, 0, "", false, kNoLockKey,
         testsupport::Json::array({fault(kOpForeignSummaryRead, 3)}), -1,
         "Adapter #0: Failed to Perform Foreign Config Operation.\n", 0},
        {"a display read fails and ends the command", TOKEN_DISPLAY, 0, "", false, kNoLockKey,
         testsupport::Json::array({fault(kOpForeignConfigRead, 3)}), 3,
         "Failed to get foreign configuration 0 on controller 0.\n", 0},
        {"an import refused without a lock key", TOKEN_IMPORT, 2, "Secret1", true, kNoLockKey,
         testsupport::Json::array({fault(kOpForeignConfigImport, 3)}), 3,
         "FW does not have Security key, create Security key first. \n"
         "Failed to import foreign configuration on controller 0.\n",
         1},
        {"an import refused after the lock key failed at boot", TOKEN_IMPORT, 0, "", true,
         kLockKeyFailedOnBoot, testsupport::Json::array({fault(kOpForeignConfigImport, 3)}), 3,
         "Failed to get lock key on bootup on controller 0.\nFailed to import foreign configuration on "
         "controller 0.\n",
         0},
        {"the second clear refused", TOKEN_CLEAR, 0, "", false, kNoLockKey,
         testsupport::Json::array({fault(kOpForeignConfigClear, 12, 2)}), 12,
         "Foreign configuration 0 is cleared on controller 0.\n"
         "Failed to clear Foreign configuration 1 on controller 0.\n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadForeign(c.security, c.securityStatus, c.faults);
        ForeignCfgParsedObject po(TOKEN_ADPFRNCFG, c.action, ForeignCfgParsedObject::kAllConfigs, c.key,
                                  c.keyType, 0);
        ForeignCfgCp cp;
        testing::internal::CaptureStdout();
        const int result = cp.process(unit, &po);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(count(kOpEscrowKeySet), c.escrowPackets);
    }
}

// Three configurations, the second clear refused: the clears go to positions 0, 0 and 1, one row each.
TEST_F(ForeignCommandsTest, ObjectDeleteShiftsPositionsAndReportsEachIndex) {
    // Fault and trace are set up here; the state read back below still contains the fault, so
    // writing it again keeps it.
    loadForeign(false, kNoLockKey, testsupport::Json::array({fault(kOpForeignConfigClear, 12, 2)}));
    testsupport::Json state = readState();
    testsupport::Json& configs = state["controllers"][0]["foreign"]["configs"];
    // The fixture holds two configurations; a copy of the second makes the third.
    configs.push_back(configs[1]);
    writeState(state);
    addAll(TOKEN_OBJ_FOREIGN);
    add(TOKEN_DEL, "del");
    ForeignCp cp(TOKEN_CPID_FOREIGN);
    // One refused clear is enough for -1, even though the other two succeed.
    EXPECT_EQ(cp.process(unit, &command), -1);
    EXPECT_EQ(ObCliRootCp::statusText, "Could not delete all/some of foreign configuration");
    std::vector<std::string> rows;
    for (json::Array::iterator it = sharedDetailedStatus()->Begin(); it != sharedDetailedStatus()->End();
         ++it) {
        const json::Object* row = probe::object(*it);
        ASSERT_NE(row, nullptr);
        rows.push_back(memberText(*row, "Foreign Index") + " " + memberText(*row, "ErrCd") + " " +
                       memberText(*row, "Status"));
    }
    // Indexes are those from before the command. Clearing 0 moves the rest down, so index 1 is
    // tried at position 0 and refused with 12. It stays there, which leaves index 2 at position 1.
    EXPECT_EQ(rows, (std::vector<std::string>{"0 0 Success", "1 12 Failed", "2 0 Success"}));
    // The first two hex digits of each mailbox are its first byte, the position to clear: 00, 00,
    // 01. Had the positions not been adjusted, they would read 00, 01, 02.
    std::vector<std::string> mailboxes = fields(kOpForeignConfigClear, "mbox");
    ASSERT_EQ(mailboxes.size(), 3u);
    EXPECT_EQ(mailboxes[0].substr(0, 2), "00");
    EXPECT_EQ(mailboxes[1].substr(0, 2), "00");
    EXPECT_EQ(mailboxes[2].substr(0, 2), "01");
}

// The two packet counts show how far each line got. A key without drive security stops before
// anything is sent (0 and 0), while the single configuration number is refused only after the key
// and the count read (1 and 1).
TEST_F(ForeignCommandsTest, ObjectRefusalsBeforeAnyAction) {
    struct Case {
        const char* what;
        std::string object; // the foreign object's number
        ObjectMark mark;    // ALL for /fall
        std::string key;
        bool security;
        testsupport::Json faults;
        int result;
        const char* text;
        int escrowPackets;
        int countReads;
    } cases[] = {
        {"a key without drive security", "581", ObjectMark::ALL, "Secret1", false, testsupport::Json::array(),
         -1, "Encryption is disabled on adapter", 0, 0},
        {"a key too long for its record", "581", ObjectMark::ALL, std::string(104, 'k'), true,
         testsupport::Json::array(), -1, "Could not set escrow key", 0, 0},
        {"one configuration number, the key sent first", "1", ObjectMark::NONE, "Secret1", true,
         testsupport::Json::array(), -1, "Individual frgn cfg display not supported. Use /fall", 1, 1},
        {"the count fails", "581", ObjectMark::ALL, "", false,
         testsupport::Json::array({fault(kOpForeignSummaryRead, 3)}), -1,
         "Operation on foreign configuration failed", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadForeign(c.security, kNoLockKey, c.faults);
        // The entries of the previous case are heap objects held by the fixture. They are deleted
        // here, and both the vector and the command's object list are emptied so that the new line
        // starts from nothing.
        for (KeyValue* entry : entries) {
            delete entry;
        }
        entries.clear();
        command.getObjectList()->clear();
        ObCliRootCp::statusCode = 0; // the dispatcher's reset between commands
        ObCliRootCp::statusText.clear();
        add(TOKEN_OBJ_FOREIGN, c.object, c.mark);
        add(TOKEN_SHOW, "show");
        // An empty key means that the line has no key object at all, not one with an empty value.
        if (!c.key.empty()) {
            add(TOKEN_KEY, c.key);
        }
        ForeignCp cp(TOKEN_CPID_FOREIGN);
        EXPECT_EQ(cp.process(unit, &command), c.result);
        EXPECT_EQ(ObCliRootCp::statusText, c.text);
        EXPECT_EQ(count(kOpEscrowKeySet), c.escrowPackets);
        // Counts attempts, so a summary read that the fault refuses is included.
        EXPECT_EQ(count(kOpForeignSummaryRead), c.countReads);
    }
}

} // namespace
