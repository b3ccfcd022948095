// The commands that change one virtual drive, against the simulator: what is sent, and what the machine keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "raid/RaidElement.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

namespace {

const char kMachine[] = R"(
  "libraryId": 0,
  "security": {"key": {"salt": "00", "digest": "00"}},
  "enclosures": [{"deviceId": 252, "index": 0, "slots": 12}],
  "drives": [
    {"deviceId": 8, "enclDeviceId": 252, "slot": 0, "coercedSize": 1952448512, "interface": 2, "security": 1},
    {"deviceId": 9, "enclDeviceId": 252, "slot": 1, "coercedSize": 1952448512, "interface": 2, "security": 1}
  ],
  "arrays": [{"ref": 0, "size": 1952448512, "drives": [8, 9]}],
  "vds": [{"targetId": 0, "name": "Mirror", "raidLevel": 1, "stripe": 7, "seq": 5, "pi": 1,
           "spans": [{"array": 0, "start": 0, "blocks": 1000000}]},
          {"targetId": 1, "name": "Held", "raidLevel": 1, "stripe": 7, "pinCurrent": true, "currentCache": 1,
           "access": 0, "currentAccess": 3, "accessReason": 1,
           "spans": [{"array": 0, "start": 1000000, "blocks": 1000000}]}]
)";

class VdCommands : public ::testing::Test {
protected:
    VdCommands() : sim(kMachine) {}

    VirtualDisk* vd(u8 target) { return sim.vdByTarget(target); }
    testsupport::Json stored(u8 target) { return sim.readState()["controllers"][0]["vds"][target]; }

    testsupport::SimMachine sim;
};

TEST_F(VdCommands, CommitSendsOnceWhenDirtyAndTheMachineKeepsTheBlock) {
    VirtualDisk* mirror = vd(0);
    ASSERT_NE(mirror, nullptr);
    ASSERT_EQ(mirror->loadInfo(), 0);
    EXPECT_EQ(mirror->commitProperties(), 0);
    EXPECT_EQ(sim.count(kOpLdPropsWrite), 0); // nothing changed
    ASSERT_EQ(mirror->setDefaultCachePolicy(0x0C), 0);
    ASSERT_EQ(mirror->setName("Renamed"), 0);
    EXPECT_EQ(mirror->commitProperties(), 0);
    EXPECT_EQ(mirror->commitProperties(), 0);
    EXPECT_EQ(sim.count(kOpLdPropsWrite), 1);
    testsupport::Json v = stored(0);
    EXPECT_EQ(v["name"], "Renamed");
    EXPECT_EQ(v["defaultCache"], 0x0C);
    EXPECT_EQ(v["currentCache"], 0x0C);
    EXPECT_EQ(v["seq"], 5); // several properties in one command
}

TEST_F(VdCommands, PinnedCurrentValuesStay) {
    VirtualDisk* held = vd(1);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->loadInfo(), 0);
    ASSERT_EQ(held->setDefaultCachePolicy(0x0D), 0);
    EXPECT_EQ(held->commitProperties(), 0);
    testsupport::Json v = stored(1);
    EXPECT_EQ(v["defaultCache"], 0x0D);
    EXPECT_EQ(v["currentCache"], 1);
    EXPECT_EQ(v["currentAccess"], 3);
}

TEST_F(VdCommands, RefusedCommitClearsDirtyAndStoresNothing) {
    VirtualDisk* mirror = vd(0);
    ASSERT_NE(mirror, nullptr);
    ASSERT_EQ(mirror->loadInfo(), 0);
    testsupport::Json doc = sim.readState();
    doc["controllers"][0]["vds"][0]["seq"] = 6; // the drive changed since it was read
    sim.useState(doc.dump());
    ASSERT_EQ(mirror->setName("Stale"), 0);
    EXPECT_EQ(mirror->commitProperties(), kFwStatusSeqNumMismatch);
    EXPECT_EQ(mirror->commitProperties(), 0); // dirty was cleared before sending
    EXPECT_EQ(stored(0)["name"], "Mirror");
}

TEST_F(VdCommands, OneWordCommands) {
    VirtualDisk* mirror = vd(0);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->sendPrivateLdOp(0), 0);
    EXPECT_EQ(stored(0)["consistent"], false);
    EXPECT_EQ(sim.fields(kOpPrvLdConsistencySet, "mbox").size(), 1u);
    EXPECT_EQ(mirror->disableProtectionInfo(), 0);
    EXPECT_EQ(stored(0)["pi"], 0);
    EXPECT_EQ(mirror->disableProtectionInfo(), 1); // already off
    EXPECT_EQ(mirror->makeSecure(), 0);
    EXPECT_EQ(stored(0)["encryption"], 1);
    VirtualDisk* held = vd(1); // a fresh look-up replaces the earlier drives
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->removeBlockedAccess(0), 0);
    EXPECT_EQ(stored(1)["currentAccess"], 0);
    EXPECT_EQ(stored(1)["accessReason"], 0);
}

// The LD-ref commands without data: word 0 the target id with the sequence number, word 1 the argument.
TEST_F(VdCommands, BackgroundCommandsCarryTheLdRefAndWordOne) {
    struct Case {
        int (VirtualDisk::*send)();
        u32 opcode;
        const char* mbox;
    };
    const Case cases[] = {
        {&VirtualDisk::startCc, kOpLdCcStart, "000005000000000000000000"},
        {&VirtualDisk::stopCc, kOpLdCcStop, "000005000000000000000000"},
        {&VirtualDisk::startInit, kOpLdInitStart, "000005000000000000000000"},
        {&VirtualDisk::startFullInit, kOpLdInitStart, "000005000100000000000000"},
        {&VirtualDisk::stopInit, kOpLdInitStop, "000005000000000000000000"},
        {&VirtualDisk::suspendCc, kOpLdCcSuspend, "000005000000000000000000"},
        {&VirtualDisk::resumeCc, kOpLdCcSuspend, "000005000100000000000000"},
        {&VirtualDisk::suspendReconstruction, kOpLdReconstructSuspend, "000005000000000000000000"},
        {&VirtualDisk::resumeReconstruction, kOpLdReconstructSuspend, "000005000100000000000000"},
        {&VirtualDisk::stopErase, kOpLdEraseStop, "000005000000000000000000"},
    };
    VirtualDisk* mirror = vd(0);
    ASSERT_NE(mirror, nullptr);
    for (const Case& c : cases) {
        sim.clearTrace();
        (mirror->*c.send)(); // refusals by the machine do not matter here
        std::vector<std::string> sent = sim.fields(c.opcode, "mbox");
        ASSERT_EQ(sent.size(), 1u) << std::hex << c.opcode;
        std::string mbox = sent[0];
        std::transform(mbox.begin(), mbox.end(), mbox.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(mbox, c.mbox) << std::hex << c.opcode;
    }
}

// A pattern of 0 is sent as 0xAA (first) and 0x55 (second); the delete flag goes in the top byte.
TEST_F(VdCommands, EraseWordOne) {
    VirtualDisk* mirror = vd(0);
    ASSERT_NE(mirror, nullptr);
    struct Case {
        u8 mode, deleteVd, first, second;
        const char* mbox;
    };
    const Case cases[] = {
        {2, 1, 0, 0, "0000050002aa550100000000"},
        {0, 0, 0x12, 0x34, "0000050000123400" "00000000"},
    };
    for (const Case& c : cases) {
        sim.clearTrace();
        mirror->startErase(c.mode, c.deleteVd, c.first, c.second);
        std::vector<std::string> sent = sim.fields(kOpLdEraseStart, "mbox");
        ASSERT_EQ(sent.size(), 1u);
        std::string mbox = sent[0];
        std::transform(mbox.begin(), mbox.end(), mbox.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(mbox, c.mbox);
    }
}

// The snapshot group's frames: opcode, mailbox, length and direction of what each operation sends.
TEST_F(VdCommands, SnapshotFrames) {
    VirtualDisk* mirror = vd(0);
    ASSERT_NE(mirror, nullptr);
    const u8 eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const u8 block[72] = {9};
    const u8 sixteen[16] = {7};
    struct Case {
        const char* what;
        std::function<int()> send;
        u32 opcode;
        const char* mbox;
        const char* len;
    };
    const Case cases[] = {
        {"disableSnapshotsOf", [&] { return mirror->disableSnapshotsOf(0x1234); }, kOpSnapshotDisable,
         "341200000000000000000000", "0"},
        {"enableSnapshots", [&] { return mirror->enableSnapshots(1, 2, 3, 9); }, kOpSnapshotEnable,
         "000005000000000000000000", "16"},
        {"rollbackSnapshot", [&] { return mirror->rollbackSnapshot(eight); }, kOpSnapshotRollback,
         "000005000000000000000000", "8"},
        {"deleteSnapshot", [&] { return mirror->deleteSnapshot(6, eight); }, kOpSnapshotDelete,
         "000005000600000000000000", "8"},
        {"deleteSnapshotView", [&] { return mirror->deleteSnapshotView(eight); }, kOpSnapshotViewDelete,
         "000005000000000000000000", "8"},
        {"createSnapshotView", [&] { return mirror->createSnapshotView(block); }, kOpSnapshotViewCreate,
         "000005000000000000000000", "72"},
        {"createSnapshotViewFrom",
         [&] { return mirror->createSnapshotViewFrom(sixteen, sixteen, 1, -1, 2, 3); },
         kOpSnapshotViewCreate, "000005000000000000000000", "72"},
        {"cleanSnapshots", [&] { return mirror->cleanSnapshots(); }, kOpSnapshotClean,
         "00000500ff00000000000000", "0"},
        {"readSnapshotDriveList", [&] {
             void* out = nullptr;
             return mirror->readSnapshotDriveList(&out);
         },
         kOpSnapshotLdListRead, "000005000000000000000000", "12"},
        {"readSnapshotTable", [&] {
             void* out = nullptr;
             return mirror->readSnapshotTable(&out);
         },
         kOpSnapshotTableRead, "000005000000000000000000", "40"},
    };
    for (const Case& c : cases) {
        sim.clearTrace();
        c.send(); // the machine does not know the group: the frame is what counts
        std::vector<std::string> mbox = sim.fields(c.opcode, "mbox");
        ASSERT_EQ(mbox.size(), 1u) << c.what;
        std::string text = mbox[0];
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(text, c.mbox) << c.what;
        EXPECT_EQ(sim.fields(c.opcode, "len")[0], c.len) << c.what;
    }
}

// Without snapshots on the drive, disableSnapshots and takeSnapshot send nothing; a text of 17 characters
// is refused.
TEST_F(VdCommands, SnapshotPreconditions) {
    VirtualDisk* mirror = vd(0);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->disableSnapshots(), 0);
    EXPECT_EQ(mirror->takeSnapshot("name"), -1);
    EXPECT_EQ(sim.count(kOpSnapshotDisable), 0);
    EXPECT_EQ(sim.count(kOpSnapshotRequest), 0);
    testsupport::Json doc = sim.readState();
    doc["controllers"][0]["vds"][0]["snapshot"] = true;
    sim.useState(doc.dump());
    VirtualDisk* snapped = vd(0);
    ASSERT_NE(snapped, nullptr);
    EXPECT_EQ(snapped->takeSnapshot("seventeen-chars-x"), -1);
    EXPECT_EQ(sim.count(kOpSnapshotRequest), 0);
    snapped->takeSnapshot("sixteen-chars-xx");
    EXPECT_EQ(sim.count(kOpSnapshotRequest), 1);
    snapped->disableSnapshots();
    EXPECT_EQ(sim.count(kOpSnapshotDisable), 1);
}

} // namespace

