// Lifetimes and fall-backs of the configuration model: the drive cache when the refresh cannot read the
// drive list, the drive-mix table before any refresh, the per-controller record table, the managers that
// go with their controllers, the links of drives into a configuration that is dropped, and the array
// size write.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fwdata/ZedData.h"
#include "raid/Array.h"
#include "raid/PhysicalDevice.h"
#include "raid/RmCfg.h"
#include "raid/Spare.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::SimMachine;
using testsupport::drive;
using testsupport::drives;
using testsupport::enclosure;

TEST(Lifetime, DriveCacheIsBuiltWhenTheRefreshCannotReadTheDriveList) {
    // Only the refresh's own read of the drive list fails; the later reads succeed.
    std::string fault = "{\"opcode\": " + std::to_string(kOpPdListRead) + ", \"repeat\": 1, \"status\": 45}";
    SimMachine sim(testsupport::mirrorOverTwoOfThree(), fault);
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    List<PhysicalDevice*>* unconfigured = nullptr;
    ASSERT_EQ(rm->getUnconfiguredPdList(&unconfigured), 0);
    ASSERT_EQ(unconfigured->size(), 1u);
    EXPECT_EQ(rm->getPd(10), unconfigured->get(0));
    List<Array*>* arrays = nullptr;
    ASSERT_EQ(rm->getArrayList(&arrays), 0);
    ArrayList<PhysicalDevice*>* members = nullptr;
    ASSERT_EQ(arrays->get(0)->getPdList(&members), 0);
    EXPECT_EQ(rm->getPd(9), members->get(1));
}

TEST(Lifetime, DriveMixBeforeTheFirstRefresh) {
    SimMachine sim(enclosure() + ", \"drives\": [" + drive(8, 0, "\"interface\": 2") + ", " +
                  drive(9, 1, "\"interface\": 2") + "]");
    RaidManager* rm = sim.rm();
    PhysicalDevice* a = rm->getPd(8);
    PhysicalDevice* b = rm->getPd(9);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(rm->canMixDrives(a, b), 1); // same class: always allowed
    ArrayList<PhysicalDevice*> none(4);
    EXPECT_EQ(rm->canMixWithAll(a, &none), 1);
    none.add(rm->getPd(77)); // unknown to the firmware: its information is unavailable and skipped
    EXPECT_EQ(rm->canMixWithAll(a, &none), 1);
}

TEST(Lifetime, RecordTableServesEveryControllerDiscoveryGives) {
    // The objects only keep the controller pointer: stand-ins are enough here.
    std::vector<ZedData*> made;
    for (uintptr_t i = 1; i <= ZedData::kMaxControllers + 1; ++i) {
        made.push_back(ZedData::getInstance(reinterpret_cast<Controller*>(i * 16)));
    }
    for (u32 i = 0; i < ZedData::kMaxControllers; ++i) {
        EXPECT_NE(made[i], nullptr) << i;
        EXPECT_EQ(ZedData::getInstance(reinterpret_cast<Controller*>((i + 1) * 16)), made[i]);
    }
    EXPECT_EQ(made.back(), nullptr);
    for (uintptr_t i = 1; i <= ZedData::kMaxControllers; ++i) {
        EXPECT_EQ(ZedData::release(reinterpret_cast<Controller*>(i * 16)), 0);
    }
    EXPECT_EQ(ZedData::release(reinterpret_cast<Controller*>(1)), -1);
}

TEST(Lifetime, ManagerGoesWithItsController) {
    // Two discoveries of one two-controller machine: four controller objects, a manager for three.
    testsupport::SimFiles files;
    files.writeText(
        testsupport::machineJson(testsupport::controllerJson(0) + ", " + testsupport::controllerJson(1)));
    testsupport::SimControllers gone;
    testsupport::SimControllers kept;
    const std::vector<Controller*> first = gone.discover();
    const std::vector<Controller*> second = kept.discover();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    RaidManager* survivor = RaidManager::getInstance(second[0]);
    ASSERT_NE(survivor, nullptr);
    for (Controller* c : first) {
        RaidManager* rm = RaidManager::getInstance(c);
        ASSERT_NE(rm, nullptr);
        ASSERT_EQ(rm->refresh(), 0);
        EXPECT_NE(ZedData::find(c), nullptr);
    }
    gone.release();
    // The destroyed controllers' managers went, and the records they kept with them.
    for (Controller* c : first) {
        EXPECT_EQ(ZedData::find(c), nullptr);
    }
    // The other controller's manager is the one it had, and still reads.
    EXPECT_EQ(RaidManager::getInstance(second[0]), survivor);
    EXPECT_NE(ZedData::find(second[0]), nullptr);
    EXPECT_EQ(survivor->refresh(), 0);
    // A controller made afterwards gets a manager of its own.
    const std::vector<Controller*> again = gone.discover();
    ASSERT_FALSE(again.empty());
    RaidManager* fresh = RaidManager::getInstance(again[0]);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, survivor);
    EXPECT_EQ(fresh->getController(), again[0]);
    EXPECT_EQ(fresh->refresh(), 0);
    files.checkNoRefusal();
}

TEST(Lifetime, DroppedForeignConfigurationLeavesNoLinkInItsDrives) {
    SimMachine sim(enclosure() + ", \"drives\": [" + drives(8, 3, "\"foreign\": true") +
                  "], \"foreign\": {\"configs\": [{\"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}],"
                  " \"vds\": [{\"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 100}]}],"
                  " \"spares\": [{\"deviceId\": 10, \"arrays\": [0]}]}]}");
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    EXPECT_EQ(rm->getForeignConfigCount(), 1);
    EXPECT_EQ(rm->getForeignConfigCount(), 1);
    EXPECT_EQ(sim.lengths(kOpForeignSummaryRead).size(), 1u); // read once per manager
    RmCfg* foreign = nullptr;
    ASSERT_EQ(rm->getForeignConfig(&foreign, 0, 0), 0);
    ASSERT_NE(foreign, nullptr);
    PhysicalDevice* member = rm->getPd(8);
    PhysicalDevice* spare = rm->getPd(10);
    Array* array = nullptr;
    ASSERT_EQ(member->getArray(&array), 0);
    EXPECT_EQ(array, foreign->getArrayList()->get(0));
    EXPECT_NE(spare->getSpare(), nullptr);
    delete foreign;
    ASSERT_EQ(member->getArray(&array), 0);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(spare->getSpare(), nullptr);
}

TEST(Lifetime, ArraySizeWriteReachesTheFirmware) {
    SimMachine sim(
        enclosure() + ", \"drives\": [" + drive(8, 0) + ", " +
        "{\"deviceId\": 9, \"enclDeviceId\": 252, \"slot\": 1, \"coercedSize\": 1500000, \"seq\": 3}" +
        "], \"arrays\": [{\"ref\": 4, \"size\": 1900000, \"drives\": [8, 9]}],"
        " \"vds\": [{\"raidLevel\": 1, \"spans\": [{\"array\": 4, \"blocks\": 100}]}]");
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    List<Array*>* arrays = nullptr;
    ASSERT_EQ(rm->getArrayList(&arrays), 0);
    ASSERT_EQ(arrays->get(0)->updateArraySize(), 0);
    ASSERT_EQ(rm->refresh(), 0);
    ASSERT_EQ(rm->getArrayList(&arrays), 0);
    u64 size = 0;
    ASSERT_EQ(arrays->get(0)->getSize(&size), 0);
    EXPECT_EQ(size, 1500000u); // the smallest drive
    EXPECT_EQ(sim.lengths(kOpArrayRecordWrite), std::vector<unsigned>{288});
}
