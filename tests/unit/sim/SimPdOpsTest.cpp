// The simulator's drive operations through the tool's data layer: each command's refusals (which
// change nothing), its state changes, the virtual-drive states derived from the rows, and the
// rebuild and clear progress.
#include <functional>
#include <string>

#include "ctrl/wire/FwOpcodes.h"
#include "fwdata/blocks/PdProgressBlock.h"
#include "raid/PhysicalDevice.h"
#include "support/SimHarness.h"

using testsupport::Json;
using testsupport::SimMachine;

namespace {

// The default machine (252:0-1 RAID 1 VD 0, 252:2-4 RAID 5 VD 1, 252:5 spare, 252:6-11 unconfigured
// good) or a fixture, with an edit of its controller.
struct Machine : SimMachine {
    explicit Machine(const std::string& fixture, const std::function<void(Json&)>& edit = nullptr)
        : SimMachine(Blank{}) {
        useFixture(fixture.empty() ? "default-machine.json" : fixture);
        if (edit) {
            Json doc = readState();
            edit(doc["controllers"][0]);
            writeState(doc);
        }
        discover();
        clearTrace();
    }
    Json ctrl() { return readState()["controllers"][0]; }
    PhysicalDevice* pd(u16 deviceId) { return rm()->getPd(deviceId); }
};

// Device ids of slots 0-11 are 8-19.
constexpr u16 slot(int n) {
    return u16(8 + n);
}

void offline(Json& c, int n) {
    c["drives"][n]["state"] = "Offline";
}

struct Case {
    const char* name;
    const char* fixture;
    std::function<void(Json&)> edit;
    u16 drive;
    std::function<int(PhysicalDevice*)> op;
    int status;
    std::function<void(const Json&)> check; // the controller after a success
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.fixture, c.edit);
        const Json before = m.ctrl();
        PhysicalDevice* pd = m.pd(c.drive);
        ASSERT_NE(pd, nullptr);
        EXPECT_EQ(c.op(pd), c.status);
        if (c.status != 0) {
            EXPECT_EQ(m.ctrl(), before) << "a refusal changes nothing";
        } else if (c.check) {
            c.check(m.ctrl());
        }
    }
}

int rebuild(PhysicalDevice* p) {
    return p->startRebuild();
}

TEST(SimPdOps, StateChangesAndTheVirtualDrives) {
    runCases({
        {"offline of an online drive degrades its RAID 1", "", nullptr, slot(0),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x10); }, 0,
         [](const Json& c) {
             EXPECT_EQ(c["drives"][0]["state"], "Offline");
             EXPECT_EQ(c["drives"][0]["seq"], 2);
             EXPECT_EQ(c["vds"][0]["state"], 2);
             EXPECT_EQ(c["vds"][1].count("state"), 0u);
         }},
        {"the second row of a RAID 1 takes it offline", "", [](Json& c) { offline(c, 0); }, slot(1),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x10); }, 0,
         [](const Json& c) { EXPECT_EQ(c["vds"][0]["state"], 0); }},
        {"one row of a RAID 6 partially degrades it", "", [](Json& c) { c["vds"][1]["raidLevel"] = 6; }, slot(2),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x10); }, 0,
         [](const Json& c) { EXPECT_EQ(c["vds"][1]["state"], 1); }},
        {"one row of a RAID 0 takes it offline", "", [](Json& c) { c["vds"][1]["raidLevel"] = 0; }, slot(2),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x10); }, 0,
         [](const Json& c) { EXPECT_EQ(c["vds"][1]["state"], 0); }},
        {"online again makes it optimal", "", [](Json& c) { offline(c, 0); c["vds"][0]["state"] = 2; }, slot(0),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x18); }, 0,
         [](const Json& c) {
             EXPECT_EQ(c["drives"][0]["state"], "Online");
             EXPECT_EQ(c["vds"][0]["state"], 3);
         }},
        {"online of an unconfigured drive", "", nullptr, slot(6),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x18); }, -1, nullptr},
        {"JBOD of an unconfigured drive", "", nullptr, slot(6),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x40); }, 0,
         [](const Json& c) { EXPECT_EQ(c["drives"][6]["state"], "JBOD"); }},
        {"unconfigured good of a JBOD drive", "pd-jbod.json", nullptr, slot(6),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x00); }, 0,
         [](const Json& c) { EXPECT_EQ(c["drives"][6]["state"], "UGood"); }},
        {"offline of the hot spare", "", nullptr, slot(5),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x10); }, -1, nullptr},
        {"online of a rebuilding drive ends the rebuild", "pd-rebuilding.json", nullptr, slot(0),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x18); }, 0,
         [](const Json& c) {
             EXPECT_EQ(c["drives"][0]["progress"]["active"], 0);
             EXPECT_EQ(c["vds"][0]["state"], 3);
         }},
    });
}

TEST(SimPdOps, RebuildClearAndBusyDrives) {
    runCases({
        {"rebuild of an offline row", "", [](Json& c) { offline(c, 0); }, slot(0), rebuild, 0,
         [](const Json& c) {
             EXPECT_EQ(c["drives"][0]["state"], "Rebuild");
             EXPECT_EQ(c["drives"][0]["progress"]["active"], 1);
             EXPECT_EQ(c["drives"][0]["progress"]["rebuildProgress"], 0);
         }},
        {"rebuild of an unconfigured drive", "", nullptr, slot(6), rebuild, kFwStatusWrongState, nullptr},
        {"rebuild under an offline virtual drive", "",
         [](Json& c) {
             offline(c, 0);
             c["vds"][0]["state"] = 0;
         },
         slot(0), rebuild, kFwStatusWrongState, nullptr},
        {"stop of no rebuild", "", [](Json& c) { offline(c, 0); }, slot(0),
         [](PhysicalDevice* p) { return p->stopRebuild(); }, kFwStatusWrongState, nullptr},
        {"stop of a rebuild", "pd-rebuilding.json", nullptr, slot(0),
         [](PhysicalDevice* p) { return p->stopRebuild(); }, 0,
         [](const Json& c) {
             EXPECT_EQ(c["drives"][0]["state"], "Offline");
             EXPECT_EQ(c["drives"][0]["progress"]["active"], 0);
         }},
        {"suspend of a rebuild", "pd-rebuilding.json", nullptr, slot(0),
         [](PhysicalDevice* p) { return p->suspendRebuild(); }, 0,
         [](const Json& c) { EXPECT_EQ(c["drives"][0]["progress"]["suspended"], 1); }},
        {"locate of a rebuilding drive", "pd-rebuilding.json", nullptr, slot(0),
         [](PhysicalDevice* p) { return p->startLocate(0); }, kFwStatusRebuildRunning, nullptr},
        {"clear of an online drive", "", nullptr, slot(0), [](PhysicalDevice* p) { return p->startClear(); },
         kFwStatusWrongState, nullptr},
        {"clear of an unconfigured drive", "", nullptr, slot(6), [](PhysicalDevice* p) { return p->startClear(); },
         0, [](const Json& c) { EXPECT_EQ(c["drives"][6]["progress"]["active"], 4); }},
        {"JBOD of a drive being cleared", "", [](Json& c) { c["drives"][6]["progress"]["active"] = 4; }, slot(6),
         [](PhysicalDevice* p) { return p->setFirmwareState(0x40); }, -1, nullptr},
        {"locate of a drive being cleared", "", [](Json& c) { c["drives"][6]["progress"]["active"] = 4; },
         slot(6), [](PhysicalDevice* p) { return p->startLocate(0); }, kFwStatusDriveClearing, nullptr},
        {"locate", "", nullptr, slot(6), [](PhysicalDevice* p) { return p->startLocate(0); }, 0,
         [](const Json& c) { EXPECT_EQ(c["drives"][6]["locate"], true); }},
    });
}

TEST(SimPdOps, MissingRowsRemovalAndSpares) {
    auto replace = [](u16 array, u8 row) {
        return [array, row](PhysicalDevice* p) { return p->replaceMissing(array, row); };
    };
    runCases({
        {"mark missing of an offline row", "", [](Json& c) { offline(c, 4); }, slot(4),
         [](PhysicalDevice* p) { return p->markMissing(); }, 0,
         [](const Json& c) {
             EXPECT_EQ(c["arrays"][1]["drives"][2], 65535);
             EXPECT_EQ(c["drives"][4]["state"], "UGood");
             EXPECT_EQ(c["vds"][1]["state"], 2);
         }},
        {"mark missing of an online row", "", nullptr, slot(4), [](PhysicalDevice* p) { return p->markMissing(); },
         kFwStatusWrongState, nullptr},
        {"replace into the missing row", "pd-missing-row.json", nullptr, slot(6), replace(1, 2), 0,
         [](const Json& c) {
             EXPECT_EQ(c["arrays"][1]["drives"][2], 14);
             EXPECT_EQ(c["drives"][6]["state"], "Offline");
         }},
        {"replace by an online drive", "pd-missing-row.json", nullptr, slot(0), replace(1, 2), kFwStatusWrongState,
         nullptr},
        {"replace into an unknown array", "pd-missing-row.json", nullptr, slot(6), replace(5, 2),
         kFwStatusArrayUnknown, nullptr},
        {"replace past the rows", "pd-missing-row.json", nullptr, slot(6), replace(1, 3), kFwStatusRowOutOfRange,
         nullptr},
        {"replace into a row with a drive", "pd-missing-row.json", nullptr, slot(6), replace(1, 0),
         kFwStatusRowNotMissing, nullptr},
        {"replace by a smaller drive", "pd-missing-row.json", nullptr, slot(10), replace(1, 2),
         kFwStatusSizeOutOfRange, nullptr},
        {"removal of an array member", "", nullptr, slot(0), [](PhysicalDevice* p) { return p->prepareForRemoval(); },
         kFwStatusWrongState, nullptr},
        {"removal of an unconfigured drive", "", nullptr, slot(6),
         [](PhysicalDevice* p) { return p->prepareForRemoval(); }, 0,
         [](const Json& c) {
             EXPECT_EQ(c["drives"][6]["disabledForRemoval"], true);
             EXPECT_EQ(c["drives"][6]["powerState"], 1);
         }},
        {"undo of no removal", "", nullptr, slot(6), [](PhysicalDevice* p) { return p->undoPrepareForRemoval(); },
         kFwStatusWrongState, nullptr},
        {"removing no spare", "", nullptr, slot(6), [](PhysicalDevice* p) { return p->removeHotSpare(); },
         kFwStatusWrongState, nullptr},
        {"removing the spare", "", nullptr, slot(5), [](PhysicalDevice* p) { return p->removeHotSpare(); }, 0,
         [](const Json& c) { EXPECT_TRUE(c["spares"].empty()); }},
    });
}

TEST(SimPdOps, StaleAndUnknownReferences) {
    Machine m("");
    EXPECT_EQ(m.dcmd(0, kOpPdRebuildStart, wire::kDirNone, nullptr, 0, 0x00020008u), kFwStatusStaleDriveRef);
    EXPECT_EQ(m.dcmd(0, kOpPdRebuildStart, wire::kDirNone, nullptr, 0, 0x00010063u), kFwStatusNoDevice);
}

TEST(SimPdOps, RebuildEndsOnlineAtItsEnd) {
    Machine m("pd-rebuilding.json");
    m.mergePatch({{"library", {{"progressStep", 100}}}});
    PhysicalDevice* pd = m.pd(slot(0));
    ASSERT_NE(pd, nullptr);
    PdProgressBlock b{};
    ASSERT_EQ(pd->getProgress(&b), 0);
    EXPECT_EQ(m.ctrl()["drives"][0]["progress"]["rebuildProgress"], 65535);
    ASSERT_EQ(pd->getProgress(&b), 0);
    EXPECT_EQ(b.active & kPdOpRebuild, kPdOpRebuild) << "the read at the end still answers it running";
    const Json c = m.ctrl();
    EXPECT_EQ(c["drives"][0]["state"], "Online");
    EXPECT_EQ(c["drives"][0]["progress"]["active"], 0);
    EXPECT_EQ(c["vds"][0]["state"], 3);
}

} // namespace
