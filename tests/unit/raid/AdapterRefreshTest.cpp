// The adapter as the configuration manager hands it out: a refresh replaces it and its cached blocks.
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::patchFault;
using testsupport::SimMachine;
using testsupport::valuePatch;

namespace {

TEST(AdapterRefresh, EveryBlockIsReadAgainAfterARefresh) {
    SimMachine sim("\"properties\": {\"rebuildRate\": 33}");
    RaidManager* manager = RaidManager::getInstance(sim.controller());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->refresh(), 0);
    Adapter* adapter = nullptr;
    ASSERT_EQ(manager->getAdapter(&adapter), 0);
    ASSERT_NE(adapter, nullptr);
    sim.clearTrace();
    u8 rate = 0;
    std::string name;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(adapter->getRebuildRate(&rate), 0);
        ASSERT_EQ(adapter->getProductName(&name), 0);
    }
    EXPECT_EQ(rate, 33);
    EXPECT_LE(sim.count(kOpCtrlPropsRead), 1);
    EXPECT_LE(sim.count(kOpCtrlInfoRead), 1);

    ASSERT_EQ(manager->refresh(), 0);
    Adapter* again = nullptr;
    ASSERT_EQ(manager->getAdapter(&again), 0);
    ASSERT_NE(again, nullptr);
    sim.clearTrace();
    ASSERT_EQ(again->getRebuildRate(&rate), 0);
    ASSERT_EQ(again->getRebuildRate(&rate), 0);
    EXPECT_EQ(sim.count(kOpCtrlPropsRead), 1) << "the new adapter data has nothing cached";
}

TEST(AdapterRefresh, BootDrive) {
    // Drive 9 of the default machine is the boot device.
    SimMachine sim(SimMachine::DefaultMachine{},
                      patchFault(kOpBiosDataRead, {valuePatch(0, 9, 2), valuePatch(8, 1)}));
    RaidManager* manager = RaidManager::getInstance(sim.controller());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->refresh(), 0);
    Adapter* adapter = nullptr;
    ASSERT_EQ(manager->getAdapter(&adapter), 0);
    PhysicalDevice* pd = nullptr;
    ASSERT_EQ(adapter->getBootPd(&pd), 0);
    ASSERT_NE(pd, nullptr);
    u16 deviceId = 0;
    ASSERT_EQ(pd->getDeviceId(&deviceId), 0);
    EXPECT_EQ(deviceId, 9);
    VirtualDisk* vd = nullptr;
    ASSERT_EQ(adapter->getBootVd(&vd), 0);
    EXPECT_EQ(vd, nullptr) << "the boot device is a drive";
}

TEST(AdapterRefresh, BootVirtualDrive) {
    struct Case {
        unsigned ref;
        bool found;
    } cases[] = {{1, true}, {0xFFFF, false}, {40, false}};
    for (const Case& c : cases) {
        SimMachine sim(SimMachine::DefaultMachine{},
                          patchFault(kOpBiosDataRead, {valuePatch(0, c.ref, 2), valuePatch(8, 0)}));
        RaidManager* manager = RaidManager::getInstance(sim.controller());
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->refresh(), 0);
        Adapter* adapter = nullptr;
        ASSERT_EQ(manager->getAdapter(&adapter), 0);
        VirtualDisk* vd = nullptr;
        ASSERT_EQ(adapter->getBootVd(&vd), 0) << c.ref;
        EXPECT_EQ(vd != nullptr, c.found) << c.ref;
        if (vd != nullptr) {
            VdId* id = dynamic_cast<VdId*>(vd->getId());
            ASSERT_NE(id, nullptr);
            EXPECT_EQ(id->getTargetId(), c.ref);
        }
        PhysicalDevice* pd = nullptr;
        ASSERT_EQ(adapter->getBootPd(&pd), 0);
        EXPECT_EQ(pd, nullptr);
    }
}

} // namespace
