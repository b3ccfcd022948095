// Background operations of virtual drives in the simulator, through the tool's virtual-drive facade: the
// refusals (which change nothing), a run from start to completion, and the reconstruction's checks and
// effect.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "wire/FwOpcodes.h"
#include "wire/blocks/LdInfo.h"
#include "wire/blocks/LdReconstruction.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"

namespace {

using testsupport::Json;

const u64 kArrayBlocks = 1952448512;
const u64 kSystemBlocks = 419430400;

class SimVdOps : public ::testing::Test {
protected:
    SimVdOps() : sim(testsupport::SimMachine::DefaultMachine{}, "") {}

    VirtualDisk* vd(u8 target) { return sim.vdByTarget(target); }
    PhysicalDevice* slot(u8 s) {
        EnclSlotId place(252, s);
        return sim.rm()->getPdBySlot(&place);
    }
    void edit(const std::function<void(Json& ctrl)>& change) {
        Json doc = sim.readState();
        change(doc["controllers"][0]);
        sim.writeState(doc);
    }
    Json ctrl() { return sim.readState()["controllers"][0]; }
    LdProgressBlock progress(VirtualDisk* v) {
        LdProgressBlock p{};
        EXPECT_EQ(v->getProgress(&p), 0);
        return p;
    }

    testsupport::SimMachine sim;
};

struct Refusal {
    const char* what;
    std::function<void(Json& ctrl)> change;
    int (*start)(VirtualDisk*);
    int status;
};

int startCc(VirtualDisk* v) {
    return v->startCc();
}
int startInit(VirtualDisk* v) {
    return v->startInit();
}
int startLevelChange(VirtualDisk* v) {
    return v->startReconstruction(0, kReconNoDrives, nullptr, 0);
}
int stopCc(VirtualDisk* v) {
    return v->stopCc();
}
int stopInit(VirtualDisk* v) {
    return v->stopInit();
}
int pauseCc(VirtualDisk* v) {
    return v->suspendCc();
}
int resumeReconstruction(VirtualDisk* v) {
    return v->resumeReconstruction();
}
int startErase(VirtualDisk* v) {
    return v->startErase(1, 0, 0, 0);
}
int startEraseMode3(VirtualDisk* v) {
    return v->startErase(3, 0, 0, 0);
}
int stopErase(VirtualDisk* v) {
    return v->stopErase();
}

void running(Json& ctrl, u32 active, u32 paused = 0) {
    ctrl["vds"][1]["progress"] = {{"active", active}, {"paused", paused}};
}

TEST_F(SimVdOps, RefusalsChangeNothing) {
    const Refusal cases[] = {
        {"check while checking", [](Json& c) { running(c, LD_ACTIVE_CC); }, startCc, kFwStatusCcRunning},
        {"init during a background init", [](Json& c) { running(c, LD_ACTIVE_BGI); }, startInit,
         kFwStatusCcRunning},
        {"check during init", [](Json& c) { running(c, LD_ACTIVE_INIT); }, startCc, kFwStatusInitRunning},
        {"migration during one", [](Json& c) { running(c, LD_ACTIVE_RECON); }, startLevelChange,
         kFwStatusReconRunning},
        {"check while a member rebuilds", [](Json& c) { c["drives"][3]["state"] = "Rebuild"; }, startCc,
         kFwStatusRebuildRunning},
        {"check of a degraded drive", [](Json& c) { c["vds"][1]["state"] = 2; }, startCc, kFwStatusVdNotOptimal},
        {"check of RAID 0", [](Json& c) { c["vds"][1]["raidLevel"] = 0; }, startCc, kFwStatusDriveCount},
        {"stale sequence number", [](Json& c) { c["vds"][1]["seq"] = 9; }, startCc, kFwStatusSeqNumMismatch},
        {"drive gone", [](Json& c) { c["vds"].erase(1); }, startInit, kFwStatusNoDevice},
        {"stop of no check", [](Json&) {}, stopCc, kFwStatusWrongState},
        {"stop of no init", [](Json& c) { running(c, LD_ACTIVE_CC); }, stopInit, kFwStatusWrongState},
        {"pause of a paused check", [](Json& c) { running(c, LD_ACTIVE_CC, LD_ACTIVE_CC); }, pauseCc,
         kFwStatusWrongState},
        {"resume of a running migration", [](Json& c) { running(c, LD_ACTIVE_RECON); }, resumeReconstruction,
         kFwStatusWrongState},
        {"erase while erasing", [](Json& c) { running(c, LD_ACTIVE_ERASE); }, startErase, kFwStatusWrongState},
        {"erase during a check", [](Json& c) { running(c, LD_ACTIVE_CC); }, startErase, kFwStatusCcRunning},
        {"check during an erase", [](Json& c) { running(c, LD_ACTIVE_ERASE); }, startCc, kFwStatusWrongState},
        {"erase of mode 3", [](Json&) {}, startEraseMode3, kFwStatusInvalidArgs},
        {"erase of a drive gone", [](Json& c) { c["vds"].erase(1); }, startErase, kFwStatusNoDevice},
        {"stop of no erase", [](Json& c) { running(c, LD_ACTIVE_CC); }, stopErase, kFwStatusWrongState},
    };
    for (const Refusal& r : cases) {
        VirtualDisk* data = vd(1);
        ASSERT_NE(data, nullptr) << r.what;
        Json before = sim.readState();
        edit(r.change);
        Json changed = sim.readState();
        EXPECT_EQ(r.start(data), r.status) << r.what;
        EXPECT_EQ(sim.readState()["controllers"][0], changed["controllers"][0]) << r.what;
        sim.writeState(before);
    }
}

// A check from its start to its end, paused on the way, with its events.
TEST_F(SimVdOps, CheckRunsPausesAndCompletes) {
    edit([](Json& c) { c["vds"][1]["consistent"] = false; });
    const size_t earlier = ctrl()["events"]["items"].size();
    sim.mergePatch({{"library", {{"progressStep", 50}}}});
    VirtualDisk* data = vd(1);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->startCc(), 0);
    EXPECT_EQ(progress(data).ccProgress, 32768); // ⌈50 × 65535 / 100⌉
    ASSERT_EQ(data->suspendCc(), 0);
    LdProgressBlock paused = progress(data);
    EXPECT_EQ(paused.ccProgress, 32768);
    EXPECT_EQ(paused.paused[0], LD_ACTIVE_CC);
    ASSERT_EQ(data->resumeCc(), 0);
    LdProgressBlock last = progress(data); // reaches its end: answered running, then done
    EXPECT_EQ(last.ccProgress, 65535);
    EXPECT_EQ(last.active, LD_ACTIVE_CC);
    EXPECT_EQ(progress(data).active, 0u);
    EXPECT_EQ(ctrl()["vds"][1]["consistent"], true);
    std::vector<u32> codes;
    const Json items = ctrl()["events"]["items"];
    for (size_t i = earlier; i < items.size(); ++i) {
        codes.push_back(items[i]["code"].get<u32>());
    }
    EXPECT_EQ(codes, (std::vector<u32>{0xA0, 0xA3, 0xA4, 0xA1}));
}

// A stopped initialisation leaves the drive inconsistent; the check's stop ends a background init.
TEST_F(SimVdOps, StopsAndTheirEffects) {
    VirtualDisk* data = vd(1);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->startFullInit(), 0);
    EXPECT_EQ(progress(data).active, u32(LD_ACTIVE_INIT));
    ASSERT_EQ(data->stopInit(), 0);
    EXPECT_EQ(ctrl()["vds"][1]["consistent"], false);
    edit([](Json& c) { running(c, LD_ACTIVE_BGI); });
    ASSERT_EQ(data->stopCc(), 0);
    EXPECT_EQ(progress(data).active, 0u);
}

struct ReconCase {
    const char* what;
    std::function<void(Json& ctrl)> change;
    u8 target;
    u8 level;
    u8 mode;
    std::vector<u8> slots;
    u8 percent;
    int status;
};

TEST_F(SimVdOps, ReconstructionChecks) {
    const ReconCase cases[] = {
        {"added drive in an array", nullptr, 1, 5, kReconAddDrives, {0}, 0, kFwStatusDriveInUse},
        {"added hot spare", nullptr, 1, 5, kReconAddDrives, {5}, 0, kFwStatusDriveInUse},
        {"added drive smaller than the array", nullptr, 1, 5, kReconAddDrives, {10}, 0, kFwStatusSizeOutOfRange},
        {"removed drive of another array", nullptr, 1, 5, kReconRemoveDrives, {0}, 0, kFwStatusInvalidArgs},
        {"RAID 5 left with two drives", nullptr, 1, 5, kReconRemoveDrives, {4}, 0, kFwStatusDriveCount},
        {"unknown level", nullptr, 1, 7, kReconNoDrives, {}, 0, kFwStatusDriveCount},
        {"expansion by 0 %", nullptr, 0, 1, kReconNoDrives, {}, 0, kFwStatusInvalidArgs},
        {"expansion by 101 %", nullptr, 0, 1, kReconNoDrives, {}, 101, kFwStatusInvalidArgs},
        {"expansion of a full array", [](Json& c) { c["vds"][1]["spans"][0]["blocks"] = kArrayBlocks; }, 1, 5,
         kReconNoDrives, {}, 50, kFwStatusSizeOutOfRange},
        {"level change on a shared array",
         [](Json& c) {
             c["vds"].push_back({{"targetId", 2}, {"raidLevel", 1},
                                 {"spans", {{{"array", 0}, {"start", kSystemBlocks}, {"blocks", 1000}}}}});
         },
         0, 0, kReconNoDrives, {}, 0, kFwStatusRangeOverlap},
        {"stale drive", [](Json& c) { c["drives"][6]["seq"] = 4; }, 1, 5, kReconAddDrives, {6}, 0,
         kFwStatusSeqNumMismatch},
    };
    for (const ReconCase& r : cases) {
        VirtualDisk* data = vd(r.target);
        ASSERT_NE(data, nullptr) << r.what;
        ArrayList<PhysicalDevice*> drives(4);
        for (u8 s : r.slots) {
            drives.add(slot(s));
        }
        Json before = sim.readState();
        if (r.change) {
            edit(r.change);
        }
        Json changed = sim.readState();
        EXPECT_EQ(data->startReconstruction(r.level, r.mode, &drives, r.percent), r.status) << r.what;
        EXPECT_EQ(sim.readState()["controllers"][0], changed["controllers"][0]) << r.what;
        sim.writeState(before);
    }
}

TEST_F(SimVdOps, AddedDriveJoinsAtTheEnd) {
    sim.mergePatch({{"library", {{"progressStep", 100}}}});
    VirtualDisk* data = vd(1);
    ASSERT_NE(data, nullptr);
    ArrayList<PhysicalDevice*> drives(1);
    drives.add(slot(6));
    ASSERT_EQ(data->startReconstruction(5, kReconAddDrives, &drives, 0), 0);
    EXPECT_EQ(ctrl()["vds"][1]["reconstruction"]["drives"], Json::parse("[14]"));
    EXPECT_EQ(ctrl()["arrays"][1]["drives"].size(), 3u); // not before the run ends
    LdProgressBlock last = progress(data);
    EXPECT_EQ(last.reconProgress, 65535);
    EXPECT_EQ(last.active, u32(LD_ACTIVE_RECON)) << "the read that reaches the end answers it running";
    EXPECT_EQ(ctrl()["arrays"][1]["drives"], Json::parse("[10, 11, 12, 14]"));
    EXPECT_FALSE(ctrl()["vds"][1].contains("reconstruction"));
}

TEST_F(SimVdOps, RemovedDriveLeavesAndExpansionGrows) {
    sim.mergePatch({{"library", {{"progressStep", 100}}}});
    edit([](Json& c) { c["arrays"][1]["drives"].push_back(14); });
    VirtualDisk* data = vd(1);
    ASSERT_NE(data, nullptr);
    ArrayList<PhysicalDevice*> drives(1);
    drives.add(slot(6));
    ASSERT_EQ(data->startReconstruction(5, kReconRemoveDrives, &drives, 0), 0);
    EXPECT_EQ(ctrl()["vds"][1]["reconstruction"]["operation"], kReconRemoveDrives);
    progress(data);
    progress(data);
    EXPECT_EQ(ctrl()["arrays"][1]["drives"], Json::parse("[10, 11, 12]"));
    EXPECT_EQ(ctrl()["drives"][6]["seq"], 2);

    VirtualDisk* system = vd(0);
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->startReconstruction(1, kReconNoDrives, nullptr, 30), 0);
    progress(system);
    progress(system);
    const u64 grown = kSystemBlocks + 30 * (kArrayBlocks - kSystemBlocks) / 100;
    EXPECT_EQ(ctrl()["vds"][0]["spans"][0]["blocks"], grown);
}

// An expansion takes its share of the free space there is when it starts: an array grown while it runs
// does not make it take more.
TEST_F(SimVdOps, ExpansionLengthIsFixedAtTheStart) {
    sim.mergePatch({{"library", {{"progressStep", 100}}}});
    const u64 arrayBlocks = 900000000;
    const u64 spanBlocks = 800000000;
    edit([&](Json& c) {
        c["arrays"][1]["size"] = arrayBlocks;
        c["vds"][1]["spans"][0]["blocks"] = spanBlocks;
    });
    VirtualDisk* data = vd(1);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->startReconstruction(5, kReconNoDrives, nullptr, 50), 0);
    const u64 expected = spanBlocks + 50 * (arrayBlocks - spanBlocks) / 100;
    EXPECT_EQ(ctrl()["vds"][1]["reconstruction"]["blocks"], expected);
    edit([](Json& c) { c["arrays"][1]["size"] = kArrayBlocks; });
    progress(data);
    progress(data);
    EXPECT_EQ(ctrl()["vds"][1]["spans"][0]["blocks"], expected);
}

// The descriptor holds 32 drives: a longer list sends nothing.
TEST_F(SimVdOps, DescriptorLimits) {
    VirtualDisk* data = vd(1);
    ASSERT_NE(data, nullptr);
    ArrayList<PhysicalDevice*> many(40);
    for (u32 i = 0; i <= kReconMaxDrives; ++i) {
        many.add(slot(6));
    }
    EXPECT_EQ(data->startReconstruction(5, kReconAddDrives, &many, 0), -1);
    EXPECT_EQ(sim.count(kOpLdReconstructStart), 0);
    LdReconstructionBlock bad{};
    bad.ldRef = 1 | 1u << 16;
    bad.operation = 3;
    EXPECT_EQ(sim.dcmd(0, kOpLdReconstructStart, 1, &bad, sizeof bad, bad.ldRef), kFwStatusInvalidArgs);
    bad.operation = kReconNoDrives;
    bad.newRaidLevel = 0;
    EXPECT_EQ(sim.dcmd(0, kOpLdReconstructStart, 1, &bad, sizeof bad, 0), kFwStatusInvalidArgs); // ldRef differs
}

} // namespace

// An erase advances only with the progress read (the information read leaves it), shows in the check's
// words, and at its end deletes the drive when asked; its events.
TEST_F(SimVdOps, EraseRunsAndDeletesTheDrive) {
    const size_t earlier = ctrl()["events"]["items"].size();
    sim.mergePatch({{"library", {{"progressStep", 50}}}});
    VirtualDisk* data = vd(1);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->startErase(2, 1, 0x12, 0x34), 0);
    EXPECT_EQ(ctrl()["vds"][1]["erase"], Json::parse(R"({"mode": 2, "patternA": 18, "patternB": 52, "deleteVd": true})"));
    LdInfoBlock info{};
    ASSERT_EQ(sim.dcmd(0, kOpLdInfoRead, wire::kDirFromDevice, &info, sizeof info, 1), 0);
    EXPECT_EQ(info.progress.active, u32(LD_ACTIVE_ERASE));
    EXPECT_EQ(ctrl()["vds"][1]["progress"]["erase"], 0);
    LdProgressBlock half = progress(data);
    EXPECT_EQ(half.active, u32(LD_ACTIVE_ERASE));
    EXPECT_EQ(half.ccProgress, 32768);
    LdProgressBlock last = progress(data); // reaches its end: answered running, then done
    EXPECT_EQ(last.ccProgress, 65535);
    EXPECT_EQ(last.active, u32(LD_ACTIVE_ERASE));
    const Json after = ctrl();
    ASSERT_EQ(after["vds"].size(), 1u);
    EXPECT_EQ(after["vds"][0]["targetId"], 0);
    EXPECT_EQ(after["arrays"].size(), 1u);
    std::vector<u32> codes;
    const Json items = after["events"]["items"];
    for (size_t i = earlier; i < items.size(); ++i) {
        codes.push_back(items[i]["code"].get<u32>());
    }
    EXPECT_EQ(codes, (std::vector<u32>{0xB1, 0xB2}));
}

TEST_F(SimVdOps, StoppedOrKeptEraseLeavesTheDrive) {
    sim.mergePatch({{"library", {{"progressStep", 100}}}});
    VirtualDisk* data = vd(1);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->startErase(0, 0, 0, 0), 0);
    ASSERT_EQ(data->stopErase(), 0);
    EXPECT_EQ(progress(data).active, 0u);
    EXPECT_FALSE(ctrl()["vds"][1].contains("erase"));
    EXPECT_EQ(ctrl()["events"]["items"].back()["code"], 0xB3);
    ASSERT_EQ(data->startErase(0, 0, 0, 0), 0);
    progress(data);
    progress(data);
    EXPECT_EQ(ctrl()["vds"].size(), 2u);
    EXPECT_EQ(progress(data).active, 0u);
}

struct MakeSecureCase {
    const char* what;
    std::function<void(Json& ctrl)> change;
    u8 target;
    int status;
};

// Securing needs a held key and self-encrypting drives throughout; then the drives carry the key id.
TEST_F(SimVdOps, MakeSecure) {
    auto keyHeld = [](Json& c) {
        c["security"]["key"] = {{"salt", "00"}, {"digest", "00"}};
        c["security"]["keyId"] = "Key-7";
        for (int d : {0, 1}) {
            c["drives"][d]["security"] = 1;
        }
    };
    const MakeSecureCase cases[] = {
        {"no key held", [](Json& c) { c["drives"][0]["security"] = 1; c["drives"][1]["security"] = 1; }, 0,
         kFwStatusSecurityOff},
        {"a drive not self-encrypting", [&](Json& c) { keyHeld(c); c["drives"][1]["security"] = 0; }, 0,
         kFwStatusWrongDevice},
        {"drive gone", [&](Json& c) { keyHeld(c); c["vds"].erase(0); }, 0, kFwStatusNoDevice},
    };
    for (const MakeSecureCase& r : cases) {
        Json before = sim.readState();
        edit(r.change);
        VirtualDisk* data = vd(r.target);
        Json changed = sim.readState();
        if (data != nullptr) {
            EXPECT_EQ(data->makeSecure(), r.status) << r.what;
        }
        EXPECT_EQ(sim.readState()["controllers"][0], changed["controllers"][0]) << r.what;
        sim.writeState(before);
    }
    edit(keyHeld);
    VirtualDisk* data = vd(0);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->makeSecure(), 0);
    const Json after = ctrl();
    EXPECT_EQ(after["vds"][0]["encryption"], 1);
    for (int d : {0, 1}) {
        EXPECT_EQ(after["drives"][d]["security"], 7) << d;
        EXPECT_EQ(after["drives"][d]["keyId"], "Key-7") << d;
    }
    EXPECT_FALSE(after["drives"][2].contains("keyId"));
}
