// The security key operations of the adapter data against the simulated firmware: the frame each sends,
// the texts that fill or overflow their fields, and the BIOS byte of the key management agents.
#include <functional>
#include <string>

#include "fwdata/controller/AdapterDataZed.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::SimMachine;

namespace {

// A controller with drive security (byte 1507 bit 2).
const char kSecured[] = "\"info\": {\"adapterOps\": \"0x14700500\"}";
const char kSecuredWithKey[] =
    "\"info\": {\"adapterOps\": \"0x14700500\"}, \"security\": {\"key\": {\"salt\": "
    "\"000102030405060708090a0b0c0d0e0f\", \"digest\": "
    "\"fce9cdc0a7f488142c59ad879391688cbd3c046c7837f1de7d68843d8bef484f\"}}";
const char kHeldKey[] = "Held#Key1";

} // namespace

// Each operation sends one frame of its opcode, length and mailbox; the firmware's answer comes back.
TEST(AdapterLockKey, EachOperationSendsItsFrame) {
    struct Case {
        const char* what;
        std::function<int(AdapterDataZed&)> run;
        u32 opcode;
        const char* len;
        const char* mbox; // the first mailbox bytes, hex
        int status;
    } cases[] = {
        {"create", [](AdapterDataZed& d) { return d.createLockKey("New#Key22", "", "id-1", 0); },
         kOpLockKeyCreate, "364", "00", kFwStatusKeyHeld},
        {"create from the key server", [](AdapterDataZed& d) { return d.createLockKeyFlags(16); },
         kOpLockKeyCreate, "364", "10", kFwStatusKeyHeld},
        {"change", [](AdapterDataZed& d) { return d.createLockKey("New#Key22", "", "", 4); }, kOpLockKeyCreate,
         "364", "04", 0},
        {"apply the old key", [](AdapterDataZed& d) { return d.applyLockKey(kHeldKey); }, kOpLockKeyChange,
         "104", "00", kFwStatusWrongState},
        {"apply an empty key", [](AdapterDataZed& d) { return d.applyEmptyLockKey(); }, kOpLockKeyChange, "104",
         "00", kFwStatusWrongState},
        {"verify with flags", [](AdapterDataZed& d) { return d.verifyLockKey(kHeldKey, 5); }, kOpLockKeyVerify,
         "104", "05", 0},
        {"destroy", [](AdapterDataZed& d) { return d.destroyLockKey(); }, kOpLockKeyDestroy, "0", "00", 0},
        {"set the key id", [](AdapterDataZed& d) { return d.setKeyID("KeyOfCtrl"); }, kOpKeyIdWrite, "256",
         "FFFF", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimMachine sim(kSecuredWithKey);
        AdapterDataZed data(sim.controller());
        EXPECT_EQ(c.run(data), c.status);
        ASSERT_EQ(sim.count(c.opcode), 1);
        EXPECT_EQ(sim.fields(c.opcode, "len")[0], c.len);
        EXPECT_EQ(sim.fields(c.opcode, "mbox")[0].substr(0, std::string(c.mbox).size()), c.mbox);
    }
}

// A text longer than its field is not sent; one that fills the field arrives whole (the key id without
// a terminator), so the firmware keeps it and knows the key again.
TEST(AdapterLockKey, TextsFillTheirFieldsOrStayUnsent) {
    const std::string key36 = "Aa1#" + std::string(32, 'k');
    const std::string pass72 = "Pp2$" + std::string(68, 'p');
    const std::string id256(256, 'i');
    struct Case {
        const char* what;
        std::string key, passphrase, keyId;
        int status;
    } cases[] = {
        {"a key of 37", key36 + "x", "", "", -1},
        {"a passphrase of 73", key36, pass72 + "x", "", -1},
        {"a key id of 257", key36, "", id256 + "x", -1},
        {"every field full", key36, pass72, id256, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimMachine sim(kSecured);
        AdapterDataZed data(sim.controller());
        EXPECT_EQ(data.createLockKey(c.key, c.passphrase, c.keyId, 0), c.status);
        EXPECT_EQ(sim.count(kOpLockKeyCreate), c.status == 0 ? 1 : 0);
        if (c.status == 0) {
            EXPECT_EQ(data.verifyLockKey(c.key, 0), 0);
            EXPECT_EQ(data.verifyLockKey(c.key.substr(0, 35), 0), kFwStatusKeyMismatch);
            std::string id;
            EXPECT_EQ(data.getKeyID(&id), 0);
            EXPECT_EQ(id, c.keyId);
        }
    }
    SimMachine sim(kSecured);
    AdapterDataZed data(sim.controller());
    const std::string long104(104, 'k');
    EXPECT_EQ(data.applyLockKey(long104), -1);
    EXPECT_EQ(data.verifyLockKey(long104, 0), -1);
    EXPECT_EQ(data.setKeyID(id256 + "x"), -1);
    EXPECT_EQ(sim.packets(), 0);
    EXPECT_EQ(data.setKeyID(id256), 0);
    std::string id;
    EXPECT_EQ(data.getKeyID(&id), 0);
    EXPECT_EQ(id, id256);
}

// The key text read has no answer from a firmware that keeps digests; the caller's text stays.
TEST(AdapterLockKey, KeyTextReadLeavesTheTextOnFailure) {
    SimMachine sim(kSecuredWithKey);
    AdapterDataZed data(sim.controller());
    std::string text = "before";
    EXPECT_EQ(data.getLockKeyText(&text), kFwStatusNotSupported);
    EXPECT_EQ(text, "before");
    EXPECT_EQ(sim.fields(kOpLockKeyInfoRead, "len"), std::vector<std::string>{"256"});
    EXPECT_EQ(data.getLockKeyText(nullptr), -1);
}

TEST(AdapterLockKey, KeyManagementAgentsAreBiosByteNine) {
    for (unsigned flags : {0u, 1u, 0x10u}) {
        SimMachine sim(std::string(kSecured) + ", \"bios\": {\"keyMgmtAgentFlags\": " + std::to_string(flags) + "}");
        AdapterDataZed data(sim.controller());
        u8 agents = 0xEE;
        EXPECT_EQ(data.getKeyMgmtAgentState(&agents), 0);
        EXPECT_EQ(agents, flags);
    }
}
