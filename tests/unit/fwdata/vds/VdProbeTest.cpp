// The one-block read through a virtual drive and the probe of every virtual drive: the frame each read
// builds, the order of the reads, and what the probe answers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ctrl/ControllerKinds.h"
#include "ctrl/DataProvider.h"
#include "ctrl/DpParams.h"
#include "ctrl/ZedFrame.h"
#include "fwdata/vds/VdDataZed.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "support/SimHarness.h"
#include "wire/FwFrames.h"
#include "wire/FwOpcodes.h"
#include "wire/FwPackets.h"

namespace {

// Keeps the frame of every pass-through it is given and answers a fixed status.
class PassThroughRecorder : public DataProvider {
public:
    explicit PassThroughRecorder(int status) : status(status) {}
    int process(DpParams* p) override {
        Sent s{};
        ZedDpParams* zp = dynamic_cast<ZedDpParams*>(p);
        if (zp && zp->getFrame()) {
            std::memcpy(&s.frame, zp->getFrame()->getAddress(), sizeof s.frame);
            s.timeout = zp->getTimeout();
        }
        sent.push_back(s);
        return status;
    }
    bool supports(u16 kind) override { return kind == DP_KIND_DCDB; }

    struct Sent {
        wire::DcdbFrame frame;
        u16 timeout;
    };
    std::vector<Sent> sent;

private:
    int status;
};

// A controller of the simulated machine whose pass-throughs go to the recorder and its firmware
// commands to the simulator.
class RecordingController {
public:
    explicit RecordingController(int passThroughStatus) : id(0, 0), recorder(passThroughStatus) {
        controller = VorSasHwrController::create(&id);
        controller->addDataProvider(&recorder);
        controller->addDataProvider(DataProvider::getInstance(0));
    }
    ~RecordingController() { controller->destroy(); }
    RecordingController(const RecordingController&) = delete;
    RecordingController& operator=(const RecordingController&) = delete;

    std::vector<int> targets() const {
        std::vector<int> out;
        for (const PassThroughRecorder::Sent& s : recorder.sent) {
            out.push_back(s.frame.targetId);
        }
        return out;
    }

    ArCtrlId id;
    PassThroughRecorder recorder;
    Controller* controller;
};

const char kUnsortedVds[] = R"(
  "libraryId": 0,
  "enclosures": [{"deviceId": 252, "index": 0, "slots": 12}],
  "drives": [
    {"deviceId": 8, "enclDeviceId": 252, "slot": 0, "coercedSize": 1952448512, "interface": 2},
    {"deviceId": 9, "enclDeviceId": 252, "slot": 1, "coercedSize": 1952448512, "interface": 2}
  ],
  "arrays": [{"ref": 0, "size": 1952448512, "drives": [8, 9]}],
  "vds": [{"targetId": 7, "raidLevel": 1, "spans": [{"array": 0, "start": 0, "blocks": 1000}]},
          {"targetId": 2, "raidLevel": 1, "spans": [{"array": 0, "start": 1000, "blocks": 1000}]},
          {"targetId": 5, "raidLevel": 1, "spans": [{"array": 0, "start": 2000, "blocks": 1000}]}]
)";

TEST(VdProbe, ReadOfTheFirstBlockThroughTheDrive) {
    // A failed read is not the probe's concern: the answer is 0 whatever the status.
    for (int status : {0, 4, -1}) {
        testsupport::SimMachine sim(kUnsortedVds);
        RecordingController rc(status);
        VdDataZed data(rc.controller, new VdIdZed(0, 5, 0));
        EXPECT_EQ(data.scsiPassThroughToVd(), 0) << status;
        ASSERT_EQ(rc.recorder.sent.size(), 1u);
        const wire::DcdbFrame& f = rc.recorder.sent[0].frame;
        EXPECT_EQ(f.command, wire::kFrameCmdLdScsi);
        EXPECT_EQ(f.targetId, 5);
        EXPECT_EQ(f.lun, 0);
        const u8 read10[] = {kCdbRead10, 0, 0, 0, 0, 0, 0, 0, 1, 0};
        ASSERT_EQ(f.cdbLength, sizeof read10);
        EXPECT_EQ(std::memcmp(f.cdb, read10, sizeof read10), 0);
        EXPECT_EQ(f.dataLength, 512u);
        EXPECT_EQ(f.sgeLength, 512u);
        EXPECT_EQ(wire::directionOfFlags(f.flags), wire::kDirFromDevice);
        EXPECT_EQ(f.senseLength, 32);
        EXPECT_NE(f.senseAddress, 0u);
        EXPECT_EQ(rc.recorder.sent[0].timeout, 180);
    }
}

TEST(VdProbe, EveryDriveInTargetIdOrder) {
    testsupport::SimMachine sim(kUnsortedVds);
    RecordingController rc(0);
    RaidManager* manager = RaidManager::getInstance(rc.controller);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->refresh(), 0);
    EXPECT_EQ(manager->scsiPassThroughToAllVds(), 0);
    EXPECT_EQ(rc.targets(), (std::vector<int>{2, 5, 7}));
}

TEST(VdProbe, WithoutAVirtualDriveListTheProbeFails) {
    // A configuration that cannot be read leaves the manager without drives to probe.
    testsupport::SimMachine sim(kUnsortedVds, testsupport::statusFault(kOpConfigRead, 4, 1, -1));
    RecordingController rc(0);
    RaidManager* manager = RaidManager::getInstance(rc.controller);
    ASSERT_NE(manager, nullptr);
    manager->refresh();
    EXPECT_EQ(manager->scsiPassThroughToAllVds(), 1);
    EXPECT_TRUE(rc.recorder.sent.empty());
}

TEST(VdProbe, TheLibraryNeverSeesAVirtualDriveFrame) {
    // The library has no packet for a virtual-drive pass-through: nothing may reach it, not even an
    // empty packet, and the probe still answers 0.
    testsupport::SimMachine sim(kUnsortedVds);
    VirtualDisk* vd = sim.vdByTarget(2);
    ASSERT_NE(vd, nullptr);
    sim.clearTrace();
    EXPECT_EQ(vd->scsiPassThroughToVd(), 0);
    EXPECT_EQ(sim.rm()->scsiPassThroughToAllVds(), 0);
    EXPECT_EQ(sim.packets(), 0);
}

} // namespace
