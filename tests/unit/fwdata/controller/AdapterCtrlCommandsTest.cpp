// The controller commands of the cache flush, shut-down, diagnostic and terminal log against the simulator:
// their frames, the log read chunk by chunk from an offset, the battery setting and the shut-down record.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "wire/blocks/CtrlCmdBlocks.h"
#include "support/SimHarness.h"

using testsupport::SimMachine;

namespace {

// Each command runs on a machine of its own, and the trace must equal a one-element list, so a
// command sent twice or under another opcode fails as well. The values travel in byte 0 of the
// mailbox: 180 becomes B4. An unknown battery value falls back to the plain off command.
TEST(AdapterCtrlCommands, FramesOfTheNoDataCommands) {
    struct Case {
        const char* what;
        std::function<int(AdapterDataZed&)> run;
        u32 opcode;
        const char* mbox;
        const char* length;
        int status;
    } cases[] = {
        {"flush", [](AdapterDataZed& d) { return d.flushCache(); }, kOpCacheFlush, "030000000000000000000000",
         "0", 0},
        {"shut-down", [](AdapterDataZed& d) { return d.shutdownAdapter(1); }, kOpCtrlShutdown,
         "010000000000000000000000", "0", 0},
        {"diagnostic", [](AdapterDataZed& d) { return d.startDiagnostic(180); }, kOpDiagnosticStart,
         "B40000000000000000000000", "204800", 0},
        // Nothing in the simulator stops a diagnostic: the frame alone counts.
        {"diagnostic stop", [](AdapterDataZed& d) { return d.stopDiagnostic(); }, kOpDiagnosticStop,
         "000000000000000000000000", "0", kFwStatusNotSupported},
        {"log clear", [](AdapterDataZed& d) { return d.clearTermLog(); }, kOpTermLogClear,
         "000000000000000000000000", "0", 0},
        {"battery on", [](AdapterDataZed& d) { return d.setTermLogBbu(kTermLogBbuOn); }, kOpTermLogOn,
         "000000000000000000000000", "0", 0},
        {"battery off", [](AdapterDataZed& d) { return d.setTermLogBbu(kTermLogBbuOff); }, kOpTermLogOff,
         "000000000000000000000000", "0", 0},
        {"battery off this boot", [](AdapterDataZed& d) { return d.setTermLogBbu(kTermLogBbuOffThisBoot); },
         kOpTermLogOffThisBoot, "000000000000000000000000", "0", 0},
        {"battery unknown value", [](AdapterDataZed& d) { return d.setTermLogBbu(7); }, kOpTermLogOff,
         "000000000000000000000000", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimMachine sim;
        AdapterDataZed data(sim.controller());
        EXPECT_EQ(c.run(data), c.status);
        EXPECT_EQ(sim.fields(c.opcode, "mbox"), std::vector<std::string>{c.mbox});
        EXPECT_EQ(sim.fields(c.opcode, "len"), std::vector<std::string>{c.length});
        // Every frame here is marked as moving no data, the diagnostic too, although that one
        // carries a length of 204800.
        EXPECT_EQ(sim.fields(c.opcode, "dir"), std::vector<std::string>{"N"});
    }
}

// A reply is 1024 bytes, of which 1016 hold text. The log of 1026 characters therefore splits into
// 1016 and 10. Offset 1020 leaves 6, and an offset at or beyond the end is no error but an empty
// chunk.
TEST(AdapterCtrlCommands, TermLogChunksFromTheirOffset) {
    std::string log;
    // The character at position p is 'a' + p % 26, so a chunk read from the wrong offset shows
    // different text. The one at 1016 starts with 'c', since 1016 % 26 is 2.
    for (int i = 0; log.size() < 1026; ++i) {
        log += char('a' + i % 26);
    }
    log.resize(1026);
    SimMachine sim("\"termLog\": {\"text\": \"" + log + "\"}");
    AdapterDataZed data(sim.controller());
    struct Case {
        u32 offset;
        u32 count;
    } cases[] = {{0, 1016}, {1016, 10}, {1020, 6}, {1026, 0}, {5000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        TermLogBlock chunk;
        // The nonzero fill makes the terminator check below mean something: a zero found there was
        // written by the read.
        std::memset(&chunk, 0xEE, sizeof chunk);
        ASSERT_EQ(data.readTermLogChunk(c.offset, &chunk), 0);
        EXPECT_EQ(chunk.count, c.count);
        // The offset is clamped because substr throws when it starts beyond the end of the string,
        // as 5000 would.
        EXPECT_EQ(std::string(chunk.text, c.count),
                  log.substr(std::min<size_t>(c.offset, log.size()), c.count));
        // A full chunk uses its whole text array and has no room for a terminator, so callers must
        // go by the count and not treat the text as a C string.
        if (c.count < kTermLogChunkText) {
            EXPECT_EQ(chunk.text[c.count], 0) << "the text ends within the chunk";
        }
    }
    // All five reads ask for the whole block, even those that return nothing.
    EXPECT_EQ(sim.fields(kOpTermLogRead, "len"), std::vector<std::string>(5, "1024"));
    // The second read's offset, 1016 = 0x3F8, goes little-endian into mailbox word 0 as F8 03 00
    // 00.
    EXPECT_EQ(sim.fields(kOpTermLogRead, "mbox")[1], "F80300000000000000000000");
    EXPECT_EQ(data.readTermLogChunk(0, nullptr), -1);
}

// The clear is checked from both sides: through a chunk read, which finds 0 characters, and in the
// simulator's own state.
TEST(AdapterCtrlCommands, TermLogClearEmptiesTheText) {
    SimMachine sim("\"termLog\": {\"text\": \"boot ok\\n\"}");
    AdapterDataZed data(sim.controller());
    ASSERT_EQ(data.clearTermLog(), 0);
    TermLogBlock chunk;
    ASSERT_EQ(data.readTermLogChunk(0, &chunk), 0);
    EXPECT_EQ(chunk.count, 0u);
    EXPECT_EQ(sim.readState()["controllers"][0]["termLog"]["text"], "");
}

// Setting goes through one of three opcodes while reading uses a single one, so the round trip
// shows that each opcode stores the value it was chosen for. The stored 3 also shows that the read
// does not filter.
TEST(AdapterCtrlCommands, BatterySettingReadsBackWhatWasSet) {
    SimMachine sim("\"termLog\": {\"setting\": 3}");
    AdapterDataZed data(sim.controller());
    u8 setting = 0;
    ASSERT_EQ(data.getTermLogBbu(&setting), 0);
    EXPECT_EQ(setting, 3) << "a value the tool does not know comes back as it is";
    for (u8 value : {kTermLogBbuOn, kTermLogBbuOffThisBoot, kTermLogBbuOff}) {
        ASSERT_EQ(data.setTermLogBbu(value), 0);
        ASSERT_EQ(data.getTermLogBbu(&setting), 0);
        EXPECT_EQ(setting, value);
    }
    // The state is a single byte, and the read asks for no more than that.
    EXPECT_EQ(sim.fields(kOpTermLogStateRead, "len")[0], "1");
    EXPECT_EQ(data.getTermLogBbu(nullptr), -1);
}

// The stored setting is 1 and the caller's is 9, so 9 afterwards means that nothing was copied.
TEST(AdapterCtrlCommands, FailedSettingReadLeavesTheValue) {
    SimMachine sim("\"termLog\": {\"setting\": 1}", testsupport::statusFault(kOpTermLogStateRead, 4));
    AdapterDataZed data(sim.controller());
    u8 setting = 9;
    EXPECT_EQ(data.getTermLogBbu(&setting), 4);
    EXPECT_EQ(setting, 9);
}

// nextSeq is the number the next event will get, so the newest existing one is 12 - 1 = 11. It
// replaces the earlier record of 3.
TEST(AdapterCtrlCommands, ShutdownRecordsTheNewestEvent) {
    SimMachine sim("\"events\": {\"nextSeq\": 12, \"shutdownSeq\": 3}");
    AdapterDataZed data(sim.controller());
    ASSERT_EQ(data.shutdownAdapter(1), 0);
    EXPECT_EQ(sim.readState()["controllers"][0]["events"]["shutdownSeq"], 11);
}

} // namespace
