// Blocks the tool reads and writes back whole: the write of one changes nothing and answers 0x2D when
// another run changed that block since this run read or last wrote it, and goes through when another
// run changed something else or this run changed the block itself.
#include "support/SimHarness.h"

#include "wire/FwOpcodes.h"
#include "wire/blocks/BbuBlocks.h"
#include "wire/blocks/BiosDataBlock.h"
#include "wire/blocks/CcScheduleBlock.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/ConnectorModeBlock.h"
#include "wire/blocks/CtrlPropsBlock.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/LdInfo.h"
#include "wire/blocks/MfcDefaultsBlock.h"
#include "wire/blocks/PatrolReadBlock.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace testsupport {
namespace {

using Bytes = std::vector<uint8_t>;
using Change = std::function<void(Json& ctrl)>;

// A block written back whole: its read, and the write the tool makes of what it read.
struct WholeBlock {
    const char* name;
    uint32_t readOp;
    uint32_t readLength;
    uint32_t readMbox;
    uint32_t writeOp;
    // The write's mailbox and data from the read's answer.
    std::function<uint32_t(const Bytes& read)> writeMbox;
    std::function<Bytes(const Bytes& read)> writeData;
    // Another run's change to the block, and what the state holds after it.
    Change change;
    std::function<bool(const Json& ctrl)> changed;
    // The data of a write after this run's own write (none: the same).
    std::function<void(Bytes& data)> next = nullptr;
};

Bytes same(const Bytes& read) {
    return read;
}
uint32_t none(const Bytes&) {
    return 0;
}
// A properties write advances the block's sequence number (its first word).
void nextSeqNum(Bytes& data) {
    uint16_t seq = uint16_t(data[0] | data[1] << 8);
    ++seq;
    data[0] = uint8_t(seq);
    data[1] = uint8_t(seq >> 8);
}

const WholeBlock kBlocks[] = {
    {"controller properties", kOpCtrlPropsRead, sizeof(CtrlPropsBlock), 0, kOpCtrlPropsWrite, none, same,
     [](Json& c) { c["properties"]["bgiRate"] = 12; },
     [](const Json& c) { return c["properties"].value("bgiRate", 0) == 12; }, nextSeqNum},
    {"alarm switch of the properties", kOpCtrlPropsRead, sizeof(CtrlPropsBlock), 0, kOpCtrlPropsWrite, none,
     same, [](Json& c) { c["alarm"]["state"] = 0; },
     [](const Json& c) { return c["alarm"].value("state", 1) == 0; }, nextSeqNum},
    {"BIOS data", kOpBiosDataRead, sizeof(BiosDataBlock), 0, kOpBiosDataWrite, none, same,
     [](Json& c) { c["bios"]["continueOnError"] = 1; },
     [](const Json& c) { return c["bios"].value("continueOnError", 0) == 1; }},
    {"connector modes", kOpConnectorModesRead, sizeof(ConnectorModeBlock), 0, kOpConnectorModesWrite, none,
     same, [](Json& c) { c["connectorModes"][1] = 1; },
     [](const Json& c) { return c["connectorModes"][1] == 1; }},
    {"patrol-read properties", kOpPatrolPropsRead, sizeof(PatrolReadBlock), 0, kOpPatrolPropsWrite, none, same,
     [](Json& c) { c["patrolRead"]["maxConcurrentPd"] = 3; },
     [](const Json& c) { return c["patrolRead"].value("maxConcurrentPd", 0) == 3; }},
    {"consistency-check schedule", kOpCcScheduleRead, sizeof(CcScheduleBlock), 0, kOpCcScheduleWrite, none,
     same, [](Json& c) { c["ccSchedule"]["execDelay"] = 5; },
     [](const Json& c) { return c["ccSchedule"].value("execDelay", 0) == 5; }},
    {"manufacturing defaults", kOpMfcDefaultsRead, sizeof(MfcDefaultsBlock), 0, kOpMfcDefaultsWrite, none,
     same, [](Json& c) { c["mfcDefaults"]["defaultStripSize"] = 8; },
     [](const Json& c) { return c["mfcDefaults"].value("defaultStripSize", 0) == 8; }},
    {"battery properties", kOpBbuPropertiesRead, sizeof(BbuPropertiesBlock), 0, kOpBbuPropertiesWrite, none,
     same, [](Json& c) { c["battery"]["properties"]["learnDelayInterval"] = 5; },
     [](const Json& c) { return c["battery"]["properties"].value("learnDelayInterval", 0) == 5; }},
    // The tool writes a virtual drive's properties from its information record, LD ref in the mailbox.
    {"virtual-drive properties", kOpLdInfoRead, sizeof(LdInfoBlock), 0, kOpLdPropsWrite,
     [](const Bytes& r) { return uint32_t(r[0] | r[2] << 16 | r[3] << 24); },
     [](const Bytes& r) { return Bytes(r.begin(), r.begin() + sizeof(LdPropsBlock)); },
     [](Json& c) { c["vds"][0]["name"] = "theirs"; },
     [](const Json& c) { return c["vds"][0].value("name", "") == "theirs"; }},
    // The association list of the SSD-cache drive (target 1), written back with mailbox 0xFF.
    {"SSD-cache associations", kOpLdAssocListRead, 64, 1, kOpLdAssocListWrite,
     [](const Bytes&) { return 0xFFu; },
     [](const Bytes& r) {
         uint32_t used = 0;
         std::memcpy(&used, r.data(), sizeof used);
         return Bytes(r.begin(), r.begin() + used);
     },
     [](Json& c) { c["vds"][1]["associations"] = {0, 0}; },
     [](const Json& c) { return c["vds"][1]["associations"].size() == 2; }},
    // An array's record from the configuration, written back for its size.
    {"array size", kOpConfigRead, 4096, 0, kOpArrayRecordWrite, none,
     [](const Bytes& r) {
         return Bytes(r.begin() + kConfigHeaderSize, r.begin() + kConfigHeaderSize + sizeof(ArrayRecord));
     },
     [](Json& c) { c["arrays"][0]["size"] = 123456; },
     [](const Json& c) { return c["arrays"][0].value("size", 0) == 123456; }},
};

class SimBlockViews : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        useFixture("default-machine.json");
        // Virtual drive 1 caches virtual drive 0, so that the association list can be written.
        Json doc = readState();
        doc["controllers"][0]["vds"][1]["ssdCache"] = true;
        doc["controllers"][0]["vds"][1]["associations"] = {0};
        writeState(doc);
    }
    Bytes read(const WholeBlock& b) {
        Bytes data(b.readLength, 0);
        EXPECT_EQ(dcmd(0, b.readOp, wire::kDirFromDevice, data.data(), b.readLength, b.readMbox), 0);
        return data;
    }
    int write(const WholeBlock& b, const Bytes& read) {
        Bytes data = b.writeData(read);
        return dcmd(0, b.writeOp, wire::kDirToDevice, data.data(), uint32_t(data.size()), b.writeMbox(read));
    }
    // Another run writes the state file with this change (or only a member of its own).
    void otherRun(const Change& change) {
        Json doc = readState();
        doc["otherRun"] = doc.value("otherRun", 0) + 1;
        if (change) {
            change(doc["controllers"][0]);
        }
        const std::string next = dir.file("other.json");
        std::ofstream(next) << doc.dump();
        ASSERT_EQ(std::rename(next.c_str(), statePath.c_str()), 0);
    }
    Json ctrl() { return readState()["controllers"][0]; }
};

TEST_F(SimBlockViews, WriteOverAnotherRunsChangeOfTheBlockFails) {
    const std::string base = readFile(statePath);
    for (const WholeBlock& b : kBlocks) {
        SCOPED_TRACE(b.name);
        writeText(base);
        // Changed by another run between the read and the write: refused, the other's change stays.
        Bytes got = read(b);
        otherRun(b.change);
        EXPECT_EQ(write(b, got), 0x2D);
        EXPECT_NE(lastTrace().find("STATE=stale"), std::string::npos) << lastTrace();
        EXPECT_TRUE(b.changed(ctrl()));

        // Another run changed something else: the write goes through.
        writeText(base);
        got = read(b);
        otherRun(nullptr);
        EXPECT_EQ(write(b, got), 0) << lastTrace();
        EXPECT_EQ(readState().value("otherRun", 0), 1);

        // After this run's own write the block is known as written: a second write rests on it, and
        // fails once another run changed the block.
        writeText(base);
        got = read(b);
        EXPECT_EQ(write(b, got), 0) << lastTrace();
        if (b.next) {
            b.next(got);
        }
        EXPECT_EQ(write(b, got), 0) << lastTrace();
        if (b.next) {
            b.next(got);
        }
        otherRun(b.change);
        EXPECT_EQ(write(b, got), 0x2D);
        EXPECT_TRUE(b.changed(ctrl()));

        // Read again, the block is known anew.
        got = read(b);
        EXPECT_EQ(write(b, got), 0) << lastTrace();
        EXPECT_TRUE(b.changed(ctrl()));
    }
}

// A change this run makes between its read and its write (here the alarm turned off, which the
// properties carry) is known to it: the write goes through and keeps that change.
TEST_F(SimBlockViews, OwnChangeBetweenTheReadAndTheWriteIsKnown) {
    CtrlPropsBlock props{};
    ASSERT_EQ(dcmd(0, kOpCtrlPropsRead, wire::kDirFromDevice, &props, sizeof props), 0);
    ASSERT_EQ(props.alarmEnable, 1);
    ASSERT_EQ(dcmd(0, kOpAlarmDisable, wire::kDirNone, nullptr, 0), 0);
    props.alarmEnable = 0;
    props.rebuildRate = 44;
    EXPECT_EQ(dcmd(0, kOpCtrlPropsWrite, wire::kDirToDevice, &props, sizeof props), 0) << lastTrace();
    EXPECT_EQ(ctrl()["alarm"].value("state", 1), 0);
    EXPECT_EQ(ctrl()["properties"].value("rebuildRate", 0), 44);
}

// What a run knows of one state is not taken for another state's.
TEST_F(SimBlockViews, AnotherStateIsNotKnown) {
    CtrlPropsBlock props{};
    ASSERT_EQ(dcmd(0, kOpCtrlPropsRead, wire::kDirFromDevice, &props, sizeof props), 0);
    const std::string second = dir.file("second.json");
    Json doc = readState();
    doc["controllers"][0]["properties"]["bgiRate"] = 12;
    std::ofstream(second) << doc.dump();
    setenv("ARDSIM_STATE", second.c_str(), 1);
    EXPECT_EQ(dcmd(0, kOpCtrlPropsWrite, wire::kDirToDevice, &props, sizeof props), 0)
        << "never read on this state: nothing to hold it to";
    setenv("ARDSIM_STATE", statePath.c_str(), 1);
}

} // namespace
} // namespace testsupport
