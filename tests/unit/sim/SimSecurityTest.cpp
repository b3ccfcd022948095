// The simulated firmware's security keys: the escrow key from the adapter data, the controller's key
// through its life, each kept only as a salted digest; the digest helper against known SHA-256 values.
#include <string>
#include <vector>

#include "fwdata/controller/AdapterDataZed.h"
#include "security.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::SimMachine;

namespace {

// A controller with drive security (byte 1507 bit 2).
const char kSecured[] = "\"info\": {\"adapterOps\": \"0x14700500\"}";

} // namespace

// Runs the digest functions and the key commands against a simulated controller and checks
// statuses, controller information and the saved state. The first two tests call the digest
// functions directly; the others build a SimMachine, send raw commands or go through
// AdapterDataZed, then read the state back. Keys stored under a salt cannot be compared as text,
// so those checks go through matchesDigest. The helpers in the second unnamed namespace build
// zero-filled records and send table rows as commands. Rows of one key sequence share a machine
// and depend on the rows before them.
TEST(SimSecurity, Sha256KnownValues) {
    struct Case {
        std::string text;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmno"
         "pqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    };
    // The length is passed beside the pointer, so the empty text is hashed as zero bytes; the
    // failure message gives the length, which tells the cases apart.
    for (const Case& c : cases) {
        EXPECT_EQ(sim::sha256Hex(c.text.data(), c.text.size()), c.hex) << c.text.size() << " bytes";
    }
}

TEST(SimSecurity, SaltedDigestMatchesOnlyItsSecret) {
    // Two digests of the same secret must differ, because each call draws its own salt and the
    // salt goes into the hash. Code that wants to know whether two stored keys are equal therefore
    // cannot compare their digests.
    const sim::Json first = sim::saltedDigest("Secret1");
    const sim::Json second = sim::saltedDigest("Secret1");
    EXPECT_EQ(first["salt"].get<std::string>().size(), 32u);
    EXPECT_EQ(first["digest"].get<std::string>().size(), 64u);
    EXPECT_NE(first["salt"], second["salt"]);
    EXPECT_NE(first["digest"], second["digest"]);
    EXPECT_TRUE(sim::matchesDigest(first, "Secret1"));
    EXPECT_TRUE(sim::matchesDigest(second, "Secret1"));
    EXPECT_FALSE(sim::matchesDigest(first, "Secret2"));
    // An object with neither salt nor digest, as for a key that was never set, matches nothing and
    // must not throw.
    EXPECT_FALSE(sim::matchesDigest(sim::Json::object(), "Secret1"));
}

// The key reaches the firmware in a 104-byte record; the state keeps its digest, the key appears in
// neither the state nor the trace. A key that leaves no room for its terminator is not sent.
TEST(SimSecurity, EscrowKeyKeptAsDigestOnly) {
    // The status is what setEscrowKey returns; sent tells whether a packet must have gone out. The
    // limit is tried from both sides: 103 characters and a terminator fill the 104 bytes, while
    // 104 characters leave no byte for it and give -1.
    struct Case {
        std::string key;
        int status;
        bool sent;
    } cases[] = {
        {"Escrow-Key-42", 0, true},
        {std::string(103, 'k'), 0, true},
        {std::string(104, 'k'), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.size());
        // A new machine per case, so that the packets and the state looked at below come from this
        // key alone. It needs drive security, since without it the firmware answers the escrow
        // command with 0x42.
        SimMachine sim(kSecured);
        AdapterDataZed data(sim.controller());
        EXPECT_EQ(data.setEscrowKey(c.key), c.status);
        // Exactly one packet of the full record length, however short the key; an empty list shows
        // that the overlong key was turned down before anything reached the firmware.
        EXPECT_EQ(sim.lengths(kOpEscrowKeySet),
                  c.sent ? std::vector<unsigned>{kLenKeyText} : std::vector<unsigned>{});
        const testsupport::Json ctrl = sim.readState()["controllers"][0];
        EXPECT_EQ(ctrl.contains("escrowKey"), c.sent);
        // The document is const, so its member may be read only when it exists.
        if (c.sent) {
            EXPECT_TRUE(sim::matchesDigest(ctrl["escrowKey"], c.key));
        }
        // Only the first eight characters are searched for, so a key stored or traced in part is
        // found too. Keys added to the table need at least that many characters to keep the search
        // meaningful.
        EXPECT_EQ(sim.state().find(c.key.substr(0, 8)), std::string::npos);
        for (const std::string& line : sim.traceLines()) {
            EXPECT_EQ(line.find(c.key.substr(0, 8)), std::string::npos) << line;
        }
    }
}

// A record the firmware cannot read as a key: empty, or without its terminator.
TEST(SimSecurity, EscrowRecordWithoutKeyRefused) {
    SimMachine sim(kSecured);
    // The first record has its terminator at once and so holds an empty key; the second has 104
    // characters and no terminator within its length.
    std::string records[] = {std::string(kLenKeyText, '\0'), std::string(kLenKeyText, 'k')};
    for (std::string& record : records) {
        EXPECT_EQ(sim.dcmd(0, kOpEscrowKeySet, 1, &record[0], kLenKeyText), 3);
    }
    EXPECT_FALSE(sim.readState()["controllers"][0].contains("escrowKey"));
}

namespace {

// A key text record, or a key creation record, holding the texts.
std::string keyText(const std::string& key) {
    // The zero fill supplies the terminator, so the key must be shorter than the record. Replacing
    // as many characters as the key has keeps the record's length.
    std::string record(kLenKeyText, '\0');
    record.replace(0, key.size(), key);
    return record;
}
// The key starts at byte 0, the passphrase at 36 and the id at 108. A key over 36 characters would
// be overwritten by a passphrase, and a passphrase over 72 by an id. "First#Key1" takes bytes 0 to
// 9, and the zeros after it end it.
std::string keyRecord(const std::string& key, const std::string& passphrase = "", const std::string& id = "") {
    std::string record(kLenLockKeyCreate, '\0');
    record.replace(0, key.size(), key);
    record.replace(36, passphrase.size(), passphrase);
    record.replace(108, id.size(), id);
    return record;
}

// One command and the status it must answer. For kOpLockKeyCreate, mbox0 carries flags: 4 asks for
// a change, 16 for the key server's key, and 20 is both; 8 is refused.
struct Step {
    u32 opcode;
    std::string data;
    u32 mbox0;
    int status;
};

int send(SimMachine& sim, const Step& step) {
    // The command needs a writable buffer and the step is const, so a copy is sent; what a read
    // puts into it is dropped.
    std::string data = step.data;
    // No data gives direction 0, the two listed reads 2, and everything else 1. Another read
    // opcode used in a step must be added here, or it is sent as a write.
    const uint8_t dir = data.empty() ? 0 : step.opcode == kOpKeyIdRead || step.opcode == kOpLockKeyInfoRead ? 2 : 1;
    return sim.dcmd(0, step.opcode, dir, data.empty() ? nullptr : &data[0], uint32_t(data.size()), step.mbox0);
}

// Bit 1 of byte 1528 of the controller information.
bool keyBitSet(SimMachine& sim) {
    std::string info(kLenCtrlInfo, '\0');
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns bool.
    EXPECT_EQ(sim.dcmd(0, kOpCtrlInfoRead, 2, &info[0], kLenCtrlInfo), 0);
    return (uint8_t(info[1528]) & 2) != 0;
}

} // namespace

// Without drive security the firmware refuses every command of the group.
TEST(SimSecurity, EveryKeyCommandNeedsDriveSecurity) {
    // The records have the lengths named for their commands, so that 0x42 is put down to the
    // missing drive security.
    const Step steps[] = {
        {kOpLockKeyCreate, keyRecord("Abc#1234"), 0, 0x42},
        {kOpLockKeyInfoRead, std::string(kLenLockKeyInfo, '\0'), 0, 0x42},
        {kOpKeyIdRead, std::string(kLenKeyId, '\0'), 0xFFFF, 0x42},
        {kOpKeyIdWrite, std::string(kLenKeyId, 'i'), 0xFFFF, 0x42},
        {kOpLockKeyVerify, keyText("Abc#1234"), 0, 0x42},
        {kOpLockKeyChange, keyText("Abc#1234"), 0, 0x42},
        {kOpEscrowKeySet, keyText("Abc#1234"), 0, 0x42},
        {kOpLockKeyDestroy, "", 0, 0x42},
    };
    SimMachine sim;
    for (const Step& step : steps) {
        EXPECT_EQ(send(sim, step), step.status) << std::hex << step.opcode;
    }
    // The create among the steps must have left nothing behind either.
    EXPECT_FALSE(sim.readState()["controllers"][0].contains("security"));
}

// The key's life: created once, changed only with the old key shown, verified, destroyed unless a
// virtual drive is secured. Each sequence starts on a controller with drive security and no key.
TEST(SimSecurity, KeySequences) {
    const std::string first = "First#Key1", second = "Second#Key2";
    // A change takes two commands: create with flag 4 only parks the new key, and kOpLockKeyChange
    // with the old key puts it in force. So after parking second, verifying first still gives 0;
    // after the change, second verifies and first is a mismatch. A wrong old key discards the
    // parked one, and a retry with the right key then answers kFwStatusWrongState. With the key
    // server, a key counts as held though no typed key verifies.
    struct Sequence {
        const char* what;
        const char* ctrl; // the controller's members, kSecured when empty
        std::vector<Step> steps;
        bool keyHeld;
    } sequences[] = {
        {"create, again, verify",
         "",
         {{kOpLockKeyCreate, keyRecord(first), 0, 0},
          {kOpLockKeyCreate, keyRecord(second), 0, kFwStatusKeyHeld},
          {kOpLockKeyVerify, keyText(first), 0, 0},
          {kOpLockKeyVerify, keyText(second), 0, kFwStatusKeyMismatch},
          {kOpLockKeyVerify, keyText(""), 0, kFwStatusKeyMismatch}},
         true},
        {"an empty key or unknown flags", "",
         {{kOpLockKeyCreate, keyRecord(""), 0, 3}, {kOpLockKeyCreate, keyRecord(first), 8, 3}}, false},
        {"a change without a key", "",
         {{kOpLockKeyCreate, keyRecord(first), 4, kFwStatusNoKeyToChange},
          {kOpLockKeyCreate, keyRecord(""), 20, kFwStatusNoKeyToChange},
          {kOpLockKeyChange, keyText(""), 0, kFwStatusWrongState}},
         false},
        {"a change confirmed by the old key",
         "",
         {{kOpLockKeyCreate, keyRecord(first), 0, 0},
          {kOpLockKeyCreate, keyRecord(second), 4, 0},
          {kOpLockKeyVerify, keyText(first), 0, 0},
          {kOpLockKeyChange, keyText(first), 0, 0},
          {kOpLockKeyVerify, keyText(second), 0, 0},
          {kOpLockKeyVerify, keyText(first), 0, kFwStatusKeyMismatch},
          {kOpLockKeyChange, keyText(second), 0, kFwStatusWrongState}},
         true},
        {"a wrong old key drops the change",
         "",
         {{kOpLockKeyCreate, keyRecord(first), 0, 0},
          {kOpLockKeyCreate, keyRecord(second), 4, 0},
          {kOpLockKeyChange, keyText(second), 0, kFwStatusKeyMismatch},
          {kOpLockKeyChange, keyText(first), 0, kFwStatusWrongState},
          {kOpLockKeyVerify, keyText(first), 0, 0}},
         true},
        {"an empty old key outside mode 4",
         "",
         {{kOpLockKeyCreate, keyRecord(first), 0, 0},
          {kOpLockKeyCreate, keyRecord(second), 4, 0},
          {kOpLockKeyChange, keyText(""), 0, kFwStatusKeyMismatch}},
         true},
        {"an empty old key in mode 4",
         "\"info\": {\"adapterOps\": \"0x14700500\", \"keyMgmtMode\": 4}",
         {{kOpLockKeyCreate, keyRecord(first), 0, 0},
          {kOpLockKeyCreate, keyRecord(second), 4, 0},
          {kOpLockKeyChange, keyText(""), 0, 0},
          {kOpLockKeyVerify, keyText(second), 0, 0}},
         true},
        {"to the key server and back to none",
         "",
         {{kOpLockKeyCreate, keyRecord(first), 0, 0},
          {kOpLockKeyCreate, keyRecord(""), 20, 0},
          {kOpLockKeyChange, keyText(first), 0, 0},
          {kOpLockKeyVerify, keyText(first), 0, kFwStatusKeyMismatch},
          {kOpLockKeyCreate, keyRecord(""), 16, kFwStatusKeyHeld},
          {kOpLockKeyDestroy, "", 0, 0}},
         false},
        {"the key server's key first", "", {{kOpLockKeyCreate, keyRecord(""), 16, 0}}, true},
        {"a secured virtual drive keeps the key",
         "\"info\": {\"adapterOps\": \"0x14700500\"}, \"vds\": [{\"encryption\": 1}]",
         {{kOpLockKeyCreate, keyRecord(first), 0, 0}, {kOpLockKeyDestroy, "", 0, kFwStatusSecureVds}},
         true},
        {"destroyed",
         "",
         {{kOpLockKeyCreate, keyRecord(first, "Pass#Word1", "id-1"), 0, 0},
          {kOpLockKeyDestroy, "", 0, 0},
          {kOpLockKeyVerify, keyText(first), 0, kFwStatusKeyMismatch},
          {kOpLockKeyCreate, keyRecord(second), 0, 0}},
         true},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        // The first character decides: an empty text falls back to kSecured. The pointer itself
        // must not be null.
        SimMachine sim(*s.ctrl ? s.ctrl : kSecured);
        for (size_t i = 0; i < s.steps.size(); ++i) {
            // A wrong status does not stop the sequence, so one early failure can bring more after
            // it; the first step reported is the one to look at.
            EXPECT_EQ(send(sim, s.steps[i]), s.steps[i].status) << "step " << i;
        }
        EXPECT_EQ(keyBitSet(sim), s.keyHeld);
        const std::string state = sim.state();
        // Searched after every sequence, so parked, dropped and destroyed keys are covered too.
        // The literal is wrapped because the braced list needs a single type.
        for (const std::string& secret : {first, second, std::string("Pass#Word1")}) {
            EXPECT_EQ(state.find(secret), std::string::npos) << secret;
        }
    }
}

// The state keeps digests under a new salt per create, and the key id as typed.
TEST(SimSecurity, KeyRecordsKeptAsDigests) {
    SimMachine sim(kSecured);
    std::string record = keyRecord("First#Key1", "Pass#Word1", "Key-Id-7");
    // ASSERT, because the const documents below are read by member names that exist only after a
    // successful create.
    ASSERT_EQ(sim.dcmd(0, kOpLockKeyCreate, 1, &record[0], kLenLockKeyCreate), 0);
    const testsupport::Json first = sim.readState()["controllers"][0]["security"];
    EXPECT_TRUE(sim::matchesDigest(first["key"], "First#Key1"));
    EXPECT_TRUE(sim::matchesDigest(first["passphrase"], "Pass#Word1"));
    EXPECT_EQ(first["keyId"], "Key-Id-7");
    // Without the destroy, the second create would answer kFwStatusKeyHeld.
    ASSERT_EQ(sim.dcmd(0, kOpLockKeyDestroy, 0, nullptr, 0), 0);
    ASSERT_EQ(sim.dcmd(0, kOpLockKeyCreate, 1, &record[0], kLenLockKeyCreate), 0);
    const testsupport::Json second = sim.readState()["controllers"][0]["security"];
    // The same record was sent both times, so a differing salt can only come from the create
    // itself.
    EXPECT_NE(first["key"]["salt"], second["key"]["salt"]);
    // A plain create takes effect at once and parks no key for a later change.
    EXPECT_FALSE(second.contains("pending"));
}
