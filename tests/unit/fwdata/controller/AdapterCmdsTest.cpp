// The flash bad-block counters, the memory-scrub patterns, drive performance monitoring and the factory
// defaults against the simulator.
#include <cstring>
#include <string>
#include <vector>

#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "wire/blocks/CtrlCmdBlocks.h"
#include "support/SimHarness.h"

using testsupport::patchFault;
using testsupport::SimMachine;
using testsupport::statusFault;
using testsupport::valuePatch;

namespace {

// The mailbox hex of a trace line: byte n is characters 2n and 2n + 1.
std::string mboxWord(const std::string& hex, int word) {
    // A mailbox word is 4 bytes, so 8 hex digits: word 1 is characters 8 to 15. The digits stay in
    // byte order, so a little-endian 0x20 reads as "20000000", not "00000020".
    return hex.substr(8 * word, 8);
}

// The caller's flag reaches mailbox byte 0 inverted: 0 sends 01 and 1 sends 00. Both calls return
// 0, so only the traced mailbox bytes tell the two requests apart.
TEST(AdapterBadBlocks, CountsAndTheEraseFlag) {
    SimMachine sim("\"flash\": {\"badBlocks\": 12, \"secondCount\": 3}");
    AdapterDataZed data(sim.controller());
    u32 counts[2] = {0, 0};
    ASSERT_EQ(data.getBadBlockCount(counts, 0), 0);
    EXPECT_EQ(counts[0], 12u);
    EXPECT_EQ(counts[1], 3u);
    ASSERT_EQ(data.getBadBlockCount(counts, 1), 0);
    std::vector<std::string> mbox = sim.fields(kOpBadBlockCountRead, "mbox");
    // This has to be an ASSERT, because the next lines index both entries and a missing command
    // would read past the vector.
    ASSERT_EQ(mbox.size(), 2u);
    EXPECT_EQ(mbox[0].substr(0, 2), "01") << "flag 0 only reads";
    EXPECT_EQ(mbox[1].substr(0, 2), "00") << "flag 1 erases first";
}

// The counts start at 7, a value the simulated flash does not hold, so any copy made on the
// failure path would show. The firmware status 4 comes back unchanged.
TEST(AdapterBadBlocks, FailureLeavesTheCounts) {
    SimMachine sim("\"flash\": {\"badBlocks\": 12}", statusFault(kOpBadBlockCountRead, 4));
    AdapterDataZed data(sim.controller());
    u32 counts[2] = {7, 7};
    EXPECT_EQ(data.getBadBlockCount(counts, 0), 4);
    EXPECT_EQ(counts[0], 7u);
    // A missing target array is answered with -1, which a caller can tell from the positive
    // firmware status above.
    EXPECT_EQ(data.getBadBlockCount(nullptr, 0), -1);
}

// Builds the JSON member with n patterns named P0, P1 and so on, described as D0, D1 and so on.
// The index in each text lets a reader of the list notice an entry taken from the wrong place; n =
// 0 gives an empty array.
std::string patternsJson(int n) {
    std::string s = "\"memScrub\": {\"patterns\": [";
    for (int i = 0; i < n; ++i) {
        s += (i ? ", " : "") + std::string("{\"name\": \"P") + std::to_string(i) +
             "\", \"description\": \"D" + std::to_string(i) + "\"}";
    }
    return s + "]}";
}

// The pattern list has no fixed size, so it takes two reads: a first one of 72 bytes, enough for
// the head and one entry, then one sized by the count it returned. Each entry adds 64 bytes, so
// three patterns need 72 + 2 * 64 = 200. With one pattern the second read is sent all the same,
// again with 72 bytes; with none, the first read is the only one.
TEST(AdapterMemScrub, CountThenReadTheList) {
    struct Case {
        int patterns;
        std::vector<std::string> lengths; // of the reads
        u32 blockSize;
    } cases[] = {
        {0, {"72"}, 72},
        {1, {"72", "72"}, 72},
        {3, {"72", "200"}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patterns);
        SimMachine sim(patternsJson(c.patterns));
        AdapterDataZed data(sim.controller());
        u8* block = nullptr;
        ASSERT_EQ(data.getMemScrubPatterns(&block), 0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(sim.fields(kOpMemScrubPatternsRead, "len"), c.lengths);
        MemScrubHead head;
        // The head is copied out of the byte buffer, so the count is read from a properly typed
        // object.
        std::memcpy(&head, block, sizeof head);
        EXPECT_EQ(head.count, u32(c.patterns));
        for (int i = 0; i < c.patterns; ++i) {
            // The length of a list of i entries is also the offset of entry i, so the helper that
            // sizes the reads locates the entries here.
            const MemScrubEntry* e = reinterpret_cast<const MemScrubEntry*>(block + memScrubListLength(i));
            EXPECT_EQ(std::string(e->name), "P" + std::to_string(i));
            EXPECT_EQ(std::string(e->description), "D" + std::to_string(i));
        }
        // On success the caller owns the block and has to release it with delete[], as it is an
        // array of bytes.
        delete[] block;
    }
}

// Asks for one pattern or more rather than an exact number, so the default machine may gain
// patterns without breaking this test.
TEST(AdapterMemScrub, DefaultMachineHasPatterns) {
    SimMachine sim(SimMachine::DefaultMachine{}, "");
    AdapterDataZed data(sim.controller());
    u8* block = nullptr;
    ASSERT_EQ(data.getMemScrubPatterns(&block), 0);
    MemScrubHead head;
    std::memcpy(&head, block, sizeof head);
    EXPECT_GE(head.count, 1u);
    delete[] block;
}

// Whichever step fails, the caller's pointer must stay as it was. Two cases are refused by the
// adapter itself with -1: a count of 33, when the mask has 32 bits, and a second reply that
// reports 3 patterns although the buffer was sized for the 2 of the first.
TEST(AdapterMemScrub, FailuresHandNothingOut) {
    struct Case {
        const char* name;
        std::string fault;
        int status;
        // Number of read commands expected: 1 means the call gave up after the head, 2 that it got
        // as far as the list.
        int reads;
    } cases[] = {
        {"header read fails", statusFault(kOpMemScrubPatternsRead, 4), 4, 1},
        {"list read fails", statusFault(kOpMemScrubPatternsRead, 5, 2), 5, 2},
        {"more patterns than a mask can select",
         patchFault(kOpMemScrubPatternsRead, {valuePatch(offsetof(MemScrubHead, count), 33, 4)}), -1, 1},
        {"the list grew between the reads",
         "{\"opcode\": " + std::to_string(kOpMemScrubPatternsRead) +
             ", \"nth\": 2, \"patch\": [{\"offset\": 4, \"value\": 3, \"width\": 4}]}",
         -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimMachine sim(patternsJson(2), c.fault);
        AdapterDataZed data(sim.controller());
        // The pointer starts at a recognisable non-null address that is only compared, never read
        // through. Starting from null would hide a failure path that resets it.
        u8* block = reinterpret_cast<u8*>(&data);
        EXPECT_EQ(data.getMemScrubPatterns(&block), c.status);
        EXPECT_EQ(block, reinterpret_cast<u8*>(&data));
        EXPECT_EQ(sim.count(kOpMemScrubPatternsRead), c.reads);
    }
}

// The pattern number becomes a one-bit mask in mailbox word 1 and the force flag goes to byte 0.
// Pattern 5 gives 1 << 5 = 0x20, sent as "20000000". Pattern 33 wraps to bit 1, and -1 wraps to
// bit 31, whose mask 0x80000000 is sent as "00000080".
TEST(AdapterMemScrub, PatternMaskAndForceFlag) {
    struct Case {
        i32 pattern;
        u8 force;
        const char* word1;
        unsigned selected;
    } cases[] = {
        {5, 1, "20000000", 0x20}, {0, 0, "01000000", 0x1},
        {32, 0, "01000000", 0x1}, // the shift is taken modulo 32
        {33, 0, "02000000", 0x2}, {-1, 0, "00000080", 0x80000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        SimMachine sim;
        AdapterDataZed data(sim.controller());
        ASSERT_EQ(data.setMemScrubPattern(c.pattern, c.force), 0);
        std::vector<std::string> mbox = sim.fields(kOpMemScrubPatternSet, "mbox");
        ASSERT_EQ(mbox.size(), 1u);
        EXPECT_EQ(mbox[0].substr(0, 2), c.force ? "01" : "00");
        EXPECT_EQ(mboxWord(mbox[0], 1), c.word1);
        EXPECT_EQ(mboxWord(mbox[0], 2), "00000000");
        // The state is JSON text with decimal numbers, so mask 0x20 is looked up as "selected":32.
        EXPECT_NE(sim.state().find("\"selected\":" + std::to_string(c.selected)), std::string::npos);
    }
}

// A firmware refusal is neither mapped to -1 nor swallowed; 0x59 reaches the caller as it is.
TEST(AdapterMemScrub, SetPassesTheFirmwareStatusOn) {
    SimMachine sim("", statusFault(kOpMemScrubPatternSet, 0x59));
    AdapterDataZed data(sim.controller());
    EXPECT_EQ(data.setMemScrubPattern(2, 0), 0x59);
}

// Kinds 0 and 1 of the clear command also switch monitoring off and on, which the configuration
// read in between makes visible. The default machine starts with it on.
TEST(AdapterDpm, ConfigurationAndSwitching) {
    SimMachine sim(SimMachine::DefaultMachine{}, "");
    AdapterDataZed data(sim.controller());
    u8 enabled = 9;
    u32 config[4] = {};
    ASSERT_EQ(data.getDpmConfig(&enabled, config), 0);
    EXPECT_EQ(enabled, 1);
    // The block's words: byte 0 on, u16 at 2 averaged, u16 at 4 kept, u32 at 8 the time base.
    EXPECT_EQ(config[0], 1u | 32u << 16);
    // The u16 at offset 4 is the low half of this word; reading exactly 10 also shows that the
    // upper half is zero.
    EXPECT_EQ(config[1], 10u);
    EXPECT_EQ(config[2], 1000000u);
    EXPECT_EQ(config[3], 0u);

    ASSERT_EQ(data.clearDpmStats(0, 0), 0);
    // The configuration array is optional: with null only the enabled byte is filled in.
    ASSERT_EQ(data.getDpmConfig(&enabled, nullptr), 0);
    EXPECT_EQ(enabled, 0);
    ASSERT_EQ(data.clearDpmStats(1, 0), 0);
    ASSERT_EQ(data.getDpmConfig(&enabled, nullptr), 0);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(sim.count(kOpDpmStatsClear), 2);
}

TEST(AdapterDpm, ClearKinds) {
    struct Case {
        u8 kind, sub;
        int status;
        // The mailboxes expected in the trace, 12 bytes as 24 digits each. An empty list means
        // that no command was sent, although the call still returns 0.
        std::vector<std::string> mbox;
    } cases[] = {
        {5, 0, 0, {}}, // no command for an unknown kind
        {255, 0, 0, {}},
        {2, 8, 0, {"020000000800000000000000"}},
        {3, 8, 0, {}},
        {1, 8, 0, {"010000000000000000000000"}}, // the sub goes with kind 2 only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        SimMachine sim;
        AdapterDataZed data(sim.controller());
        EXPECT_EQ(data.clearDpmStats(c.kind, c.sub), c.status);
        EXPECT_EQ(sim.fields(kOpDpmStatsClear, "mbox"), c.mbox);
    }
}

// Both outputs start with values of their own, 9 and 7, so a partial copy before the status check
// would be noticed.
TEST(AdapterDpm, FailureLeavesTheValues) {
    SimMachine sim("", statusFault(kOpDpmConfigRead, 4));
    AdapterDataZed data(sim.controller());
    u8 enabled = 9;
    u32 config[4] = {7, 7, 7, 7};
    EXPECT_EQ(data.getDpmConfig(&enabled, config), 4);
    EXPECT_EQ(enabled, 9);
    EXPECT_EQ(config[0], 7u);
}

// The first rate read fills the cached properties with 55. Without it, the 30 read after the reset
// would not prove that the reset drops the cache.
TEST(AdapterFactoryDefaults, PropertiesReadAsDefaultsAfterwards) {
    SimMachine sim("\"properties\": {\"seqNum\": 7, \"rebuildRate\": 55, \"autoRebuild\": 1}");
    AdapterDataZed data(sim.controller());
    u8 rate = 0;
    ASSERT_EQ(data.getRebuildRate(&rate), 0);
    EXPECT_EQ(rate, 55);
    ASSERT_EQ(data.setFactoryDefaults(), 0);
    EXPECT_EQ(sim.fields(kOpFactoryDefaults, "len"), std::vector<std::string>{"0"});
    ASSERT_EQ(data.getRebuildRate(&rate), 0);
    EXPECT_EQ(rate, 30) << "the cached copy is read again";
    u16 seq = 0;
    ASSERT_EQ(data.getCtrlPropSeqNum(&seq), 0);
    // The reset counts as a change of the properties, so the sequence number moves from 7 to 8
    // instead of returning to a default.
    EXPECT_EQ(seq, 8);
    // The stored overrides are gone altogether, autoRebuild included; the sequence number is the
    // one member left.
    EXPECT_EQ(sim.readState()["controllers"][0]["properties"], testsupport::Json::parse("{\"seqNum\": 8}"));
}

// A refused reset must leave the controller's settings alone: the rate is the configured 55, not
// the default 30.
TEST(AdapterFactoryDefaults, FailureKeepsTheProperties) {
    SimMachine sim("\"properties\": {\"rebuildRate\": 55}", statusFault(kOpFactoryDefaults, 4));
    AdapterDataZed data(sim.controller());
    EXPECT_EQ(data.setFactoryDefaults(), 4);
    u8 rate = 0;
    ASSERT_EQ(data.getRebuildRate(&rate), 0);
    EXPECT_EQ(rate, 55);
}

} // namespace
