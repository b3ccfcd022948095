// The escrow key from the adapter data to the simulated firmware, which keeps only a salted digest; the
// digest helper against known SHA-256 values.
#include <string>

#include "ctrl/wire/FwOpcodes.h"
#include "fwdata/AdapterDataZed.h"
#include "security.h"
#include "support/SimHarness.h"

using testsupport::SimMachine;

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
    for (const Case& c : cases) {
        EXPECT_EQ(sim::sha256Hex(c.text.data(), c.text.size()), c.hex) << c.text.size() << " bytes";
    }
}

TEST(SimSecurity, SaltedDigestMatchesOnlyItsSecret) {
    const sim::Json first = sim::saltedDigest("Secret1");
    const sim::Json second = sim::saltedDigest("Secret1");
    EXPECT_EQ(first["salt"].get<std::string>().size(), 32u);
    EXPECT_EQ(first["digest"].get<std::string>().size(), 64u);
    EXPECT_NE(first["salt"], second["salt"]);
    EXPECT_NE(first["digest"], second["digest"]);
    EXPECT_TRUE(sim::matchesDigest(first, "Secret1"));
    EXPECT_TRUE(sim::matchesDigest(second, "Secret1"));
    EXPECT_FALSE(sim::matchesDigest(first, "Secret2"));
    EXPECT_FALSE(sim::matchesDigest(sim::Json::object(), "Secret1"));
}

// The key reaches the firmware in a 104-byte record; the state keeps its digest, the key appears in
// neither the state nor the trace. A key that leaves no room for its terminator is not sent.
TEST(SimSecurity, EscrowKeyKeptAsDigestOnly) {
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
        SimMachine sim;
        AdapterDataZed data(sim.controller());
        EXPECT_EQ(data.setEscrowKey(c.key), c.status);
        EXPECT_EQ(sim.lengths(kOpEscrowKeySet),
                  c.sent ? std::vector<unsigned>{kLenKeyText} : std::vector<unsigned>{});
        const testsupport::Json ctrl = sim.readState()["controllers"][0];
        EXPECT_EQ(ctrl.contains("escrowKey"), c.sent);
        if (c.sent) {
            EXPECT_TRUE(sim::matchesDigest(ctrl["escrowKey"], c.key));
        }
        EXPECT_EQ(sim.state().find(c.key.substr(0, 8)), std::string::npos);
        for (const std::string& line : sim.traceLines()) {
            EXPECT_EQ(line.find(c.key.substr(0, 8)), std::string::npos) << line;
        }
    }
}

// A record the firmware cannot read as a key: empty, or without its terminator.
TEST(SimSecurity, EscrowRecordWithoutKeyRefused) {
    SimMachine sim;
    std::string records[] = {std::string(kLenKeyText, '\0'), std::string(kLenKeyText, 'k')};
    for (std::string& record : records) {
        EXPECT_EQ(sim.dcmd(0, kOpEscrowKeySet, 1, &record[0], kLenKeyText), 3);
    }
    EXPECT_FALSE(sim.readState()["controllers"][0].contains("escrowKey"));
}
