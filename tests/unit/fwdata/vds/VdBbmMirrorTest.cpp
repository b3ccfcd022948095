// A virtual drive's bad-block table and mirror, against the simulator: the frames sent and what the
// machine keeps.
#include <gtest/gtest.h>

#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/LdBadBlocks.h"
#include "raid/RaidElement.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"

namespace {

const char kMachine[] = R"(
  "libraryId": 0,
  "enclosures": [{"deviceId": 252, "index": 0, "slots": 12}],
  "drives": [
    {"deviceId": 8, "enclDeviceId": 252, "slot": 0, "coercedSize": 1952448512, "interface": 2},
    {"deviceId": 9, "enclDeviceId": 252, "slot": 1, "coercedSize": 1952448512, "interface": 2}
  ],
  "arrays": [{"ref": 0, "size": 1952448512, "drives": [8, 9]}],
  "vds": [{"targetId": 0, "raidLevel": 1, "stripe": 7, "seq": 5,
           "spans": [{"array": 0, "start": 0, "blocks": 1000000}],
           "mirror": {"arrays": [{"ref": 0, "size": 1952448512, "drives": [8, 9]}],
                      "vds": [{"targetId": 0, "raidLevel": 1, "stripe": 7,
                               "spans": [{"array": 0, "start": 0, "blocks": 1000000}]}]}},
          {"targetId": 3, "raidLevel": 1, "stripe": 7, "badBlocks": true, "bbm": {"corrected": 5, "uncorrected": 2},
           "spans": [{"array": 0, "start": 1000000, "blocks": 1000000}]}]
)";

class VdBbmMirror : public ::testing::Test {
protected:
    VdBbmMirror() : sim(kMachine) {}

    VirtualDisk* vd(u8 target) { return sim.vdByTarget(target); }
    testsupport::Json stored(u8 position) { return sim.readState()["controllers"][0]["vds"][position]; }

    testsupport::SimMachine sim;
};

TEST_F(VdBbmMirror, CountsOfOneDriveGoByLdRefAndClearZeroesThem) {
    VirtualDisk* bad = vd(3);
    ASSERT_NE(bad, nullptr);
    LdBadBlockCountsBlock counts = {};
    ASSERT_EQ(bad->getBadBlockCounts(&counts), 0);
    EXPECT_EQ(counts.corrected, 5u);
    EXPECT_EQ(counts.uncorrected, 2u);
    EXPECT_EQ(sim.fields(kOpLdBadBlockCountsRead, "mbox").at(0).substr(0, 8), "03000100");
    ASSERT_EQ(bad->clearBadBlocks(), 0);
    EXPECT_EQ(stored(1)["bbm"]["corrected"], 0);
    EXPECT_EQ(stored(1)["badBlocks"], false);
    ASSERT_EQ(bad->getBadBlockCounts(&counts), 0);
    EXPECT_EQ(counts.corrected, 0u);
}

TEST_F(VdBbmMirror, ListHoldsEveryDriveByTargetId) {
    AdapterDataZed data(sim.controller());
    LdBadBlockListBlock list;
    ASSERT_EQ(data.getLdBadBlockList(&list), 0);
    EXPECT_EQ(list.count, 2u);
    EXPECT_EQ(list.records[3].corrected, 5u);
    EXPECT_EQ(list.records[3].uncorrected, 2u);
    EXPECT_EQ(list.records[0].corrected, 0u);
}

TEST_F(VdBbmMirror, StaleDriveAndManagementOffAreRefused) {
    VirtualDisk* bad = vd(3);
    ASSERT_NE(bad, nullptr);
    testsupport::Json doc = sim.readState();
    doc["controllers"][0]["vds"][1]["seq"] = 2;
    sim.useState(doc.dump());
    LdBadBlockCountsBlock counts = {};
    EXPECT_EQ(bad->getBadBlockCounts(&counts), kFwStatusSeqNumMismatch);
    EXPECT_EQ(bad->clearBadBlocks(), kFwStatusSeqNumMismatch);
    EXPECT_EQ(stored(1)["bbm"]["corrected"], 5);
    doc["controllers"][0]["info"]["moreCaps"] = 0x40;
    sim.useState(doc.dump());
    AdapterDataZed data(sim.controller());
    LdBadBlockListBlock list;
    EXPECT_EQ(data.getLdBadBlockList(&list), kFwStatusNotSupported);
}

TEST_F(VdBbmMirror, MirrorReadsInTwoStepsAndJoinDropsIt) {
    VirtualDisk* source = vd(0);
    ASSERT_NE(source, nullptr);
    u8* mirror = nullptr;
    ASSERT_EQ(source->getMirror(&mirror), 0);
    ASSERT_NE(mirror, nullptr);
    const ConfigHead* h = reinterpret_cast<const ConfigHead*>(mirror);
    EXPECT_EQ(h->arrayCount, 1);
    EXPECT_EQ(h->ldCount, 1);
    delete[] mirror;
    EXPECT_EQ(sim.fields(kOpLdMirrorConfigRead, "len"),
              (std::vector<std::string>{std::to_string(kLenConfigDefault),
                                        std::to_string(kConfigHeaderSize + kLenArrayRecord + 256)}));
    EXPECT_EQ(source->joinMirror(2), kFwStatusInvalidArgs);
    ASSERT_EQ(source->joinMirror(1), 0);
    EXPECT_FALSE(stored(0).contains("mirror"));
    mirror = nullptr;
    EXPECT_EQ(source->getMirror(&mirror), kFwStatusNoMirror);
    EXPECT_EQ(mirror, nullptr);
    VirtualDisk* other = vd(3);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->joinMirror(0), kFwStatusNoMirror);
}

} // namespace
