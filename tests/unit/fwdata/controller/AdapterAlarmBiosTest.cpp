// Alarm commands, BIOS data with the boot device, and connector-mode updates against the simulator.
#include <memory>

#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "wire/blocks/BiosDataBlock.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"

using testsupport::SimMachine;

namespace {

TEST(AdapterAlarm, StatesIncludingAbsent) {
    struct Case {
        const char* members;
        int status;
        u8 state;
    } cases[] = {
        {"\"alarm\": {\"state\": 0}", 0, 0},
        {"\"alarm\": {\"state\": 1}", 0, 1},
        {"\"alarm\": {\"state\": 2}", 0, 2},
        {"\"alarm\": {\"state\": 7}", 0, 99}, // an unknown reply leaves the value alone
        {"", 0, 3},                           // no alarm: status 34 becomes "absent"
        {"\"alarm\": {\"present\": false}", 0, 3},
    };
    for (const Case& c : cases) {
        SimMachine sim(c.members);
        AdapterDataZed data(sim.controller());
        // No row with a known state expects 99, so it shows whether the value was written: reply 7
        // returns status 0 but leaves 99 in place.
        u8 state = 99;
        EXPECT_EQ(data.getAlarmState(&state), c.status) << c.members;
        EXPECT_EQ(state, c.state) << c.members;
        EXPECT_EQ(sim.count(kOpAlarmRead), 1);
        // The alarm is read by command every time.
        data.getAlarmState(&state);
        EXPECT_EQ(sim.count(kOpAlarmRead), 2);
    }
}

TEST(AdapterAlarm, SetSendsItsCommandAndKeepsTheCachedSwitchInStep) {
    SimMachine sim("\"alarm\": {\"state\": 1}");
    AdapterDataZed data(sim.controller());
    // State 3 can be read, meaning no alarm, but it cannot be set. It is turned down before any
    // packet goes out.
    EXPECT_EQ(data.setAlarmState(3), -1);
    EXPECT_EQ(sim.packets(), 0);

    // Loads the properties block into the cache. The steps below check that alarm commands update
    // this copy and do not leave it behind.
    ASSERT_EQ(data.beginCtrlPropUpdate(), 0);
    ASSERT_EQ(data.setAlarmState(2), 0);
    EXPECT_EQ(sim.count(kOpAlarmSilence), 1);
    u8 state = 0;
    ASSERT_EQ(data.getAlarmState(&state), 0);
    EXPECT_EQ(state, 2);

    ASSERT_EQ(data.setAlarmState(0), 0);
    EXPECT_EQ(sim.count(kOpAlarmDisable), 1);
    ASSERT_EQ(data.getAlarmState(&state), 0);
    EXPECT_EQ(state, 0);
    // The cached block follows without being marked changed: nothing to write.
    EXPECT_EQ(data.endCtrlPropUpdate(), 0);
    EXPECT_EQ(sim.count(kOpCtrlPropsWrite), 0);
    // A later write of the block keeps the new switch value (0), so the alarm stays off.
    u8 rate = 40;
    ASSERT_EQ(data.setRebuildRate(&rate), 0);
    // The block was loaded while the switch was 1. Had the cached copy kept that value, this write
    // for the rebuild rate would turn the alarm back on.
    ASSERT_EQ(data.endCtrlPropUpdate(), 0);
    ASSERT_EQ(data.getAlarmState(&state), 0);
    EXPECT_EQ(state, 0);

    ASSERT_EQ(data.setAlarmState(1), 0);
    EXPECT_EQ(sim.count(kOpAlarmEnable), 1);
    // One read for the whole test: neither the alarm commands nor the block write made the object
    // load the properties again.
    EXPECT_EQ(sim.count(kOpCtrlPropsRead), 1);
}

TEST(AdapterAlarm, SetWithoutAlarmPassesTheStatusOn) {
    SimMachine sim;
    AdapterDataZed data(sim.controller());
    // Reading turns a missing alarm into state 3 with status 0, but a set that could not be
    // carried out hands the firmware's status to the caller.
    EXPECT_EQ(data.setAlarmState(1), kFwStatusNoHardware);
}

TEST(AdapterBios, ChecksumMakesTheBlockAddUpToZero) {
    BiosDataBlock b{};
    // A block of zeros already adds up to 0, so its checksum is 0 and not 0x100.
    EXPECT_EQ(biosDataChecksum(b), 0);
    b.biosDisabled = 0x20;
    b.bootIsPd = 0x0A; // bytes 0 to 62 add up to 0x2A
    // The checksum fills the byte sum up to a multiple of 256: 0x20 + 0x0A = 0x2A, and 0x100 -
    // 0x2A = 0xD6.
    EXPECT_EQ(biosDataChecksum(b), 0xD6);
    b.checksum = 0x55; // the old checksum byte does not count
    EXPECT_EQ(biosDataChecksum(b), 0xD6);
}

TEST(AdapterBios, SwitchesAreWrittenOnceWithTheirChecksum) {
    SimMachine sim("\"bios\": {\"biosDisabled\": 1, \"continueOnError\": 0, \"autoSelectBootVd\": 0, "
                      "\"bootDevice\": 515, \"keyMgmtAgentFlags\": 17}");
    AdapterDataZed data(sim.controller());
    EXPECT_EQ(data.endBiosDataUpdate(), 0) << "nothing loaded, nothing changed";
    ASSERT_EQ(data.beginBiosDataUpdate(), 0);
    u8 v = 9;
    ASSERT_EQ(data.getBiosStatus(&v), 0);
    // The block stores the opposite sense of two switches: biosDisabled 1 reads as status 0, and
    // continueOnError 0 as SOE status 1. Auto-select is stored as it is, so the three sets below
    // leave 0, 1 and 1 in the block.
    EXPECT_EQ(v, 0);
    ASSERT_EQ(data.getBiosSOEStatus(&v), 0);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(data.setBiosStatus(1), 0);
    ASSERT_EQ(data.setBiosSOEStatus(0), 0);
    ASSERT_EQ(data.setBiosABS(1), 0);
    // Getters read the cached block, so a new value is visible before it has been written to the
    // controller.
    ASSERT_EQ(data.getBiosStatus(&v), 0);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(data.getBiosABS(&v), 0);
    EXPECT_EQ(v, 1);
    // The simulator refuses a block whose bytes do not add up to 0, so success proves the checksum.
    ASSERT_EQ(data.endBiosDataUpdate(), 0);
    // One read serves the begin call and all getters and setters after it, and the three changes
    // go out in one write.
    EXPECT_EQ(sim.count(kOpBiosDataRead), 1);
    EXPECT_EQ(sim.count(kOpBiosDataWrite), 1);
    // The successful write cleared the change mark, so ending again sends nothing.
    EXPECT_EQ(data.endBiosDataUpdate(), 0);
    EXPECT_EQ(sim.count(kOpBiosDataWrite), 1);

    // A second object has no cached block and must ask the simulator, which shows what was really
    // stored.
    AdapterDataZed fresh(sim.controller());
    ASSERT_EQ(fresh.getBiosStatus(&v), 0);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(fresh.getBiosSOEStatus(&v), 0);
    EXPECT_EQ(v, 0);
    ASSERT_EQ(fresh.getBiosABS(&v), 0);
    EXPECT_EQ(v, 1);
    std::string state = sim.state();
    EXPECT_NE(state.find("\"bootDevice\":515"), std::string::npos) << "other bytes written back as read";
    EXPECT_NE(state.find("\"keyMgmtAgentFlags\":17"), std::string::npos);
    // biosDisabled 0, continueOnError 1, flags 17, boot 0x0203, auto-select 1: 0 + 1 + 17 + 3 + 2 + 1 = 24.
    EXPECT_NE(state.find("\"checksum\":232"), std::string::npos) << state;
}

TEST(AdapterConnector, UpdateProtocol) {
    SimMachine sim("\"connectorModes\": [1, 0, 3]");
    AdapterDataZed data(sim.controller());
    // Unlike the BIOS update, ending a connector update with no block loaded is an error.
    EXPECT_EQ(data.endConnectorModeUpdate(), -1) << "no block loaded";
    EXPECT_EQ(data.setConnectorMode(2, 0), -1) << "begin first";
    EXPECT_EQ(sim.packets(), 0);
    ASSERT_EQ(data.beginConnectorModeUpdate(), 0);
    // With a block loaded and nothing changed, ending succeeds without a write; the single write
    // counted at the end of the test belongs to the later change.
    EXPECT_EQ(data.endConnectorModeUpdate(), 0);
    u8 count = 0, mode = 0;
    ASSERT_EQ(data.getConnectorCount(&count), 0);
    EXPECT_EQ(count, 3);
    // The mode comes first and the connector index second. Connector 1 is in mode 0 in the
    // simulator, which marks it as not settable.
    EXPECT_EQ(data.setConnectorMode(2, 1), -1) << "connector that cannot be set";
    EXPECT_EQ(data.setConnectorMode(0, 2), -1) << "mode 0";
    // Three connectors give the valid indexes 0 to 2, so 3 is the first one past the end, for
    // setting and for reading.
    EXPECT_EQ(data.setConnectorMode(2, 3), -1) << "past the count";
    EXPECT_EQ(data.getConnectorMode(&mode, 3), -1);
    // Connector 2 goes from mode 3 to 2, the one change the write below has to carry.
    ASSERT_EQ(data.setConnectorMode(2, 2), 0);
    ASSERT_EQ(data.getConnectorMode(&mode, 2), 0);
    EXPECT_EQ(mode, 2);
    ASSERT_EQ(data.endConnectorModeUpdate(), 0);
    EXPECT_EQ(sim.count(kOpConnectorModesRead), 1);
    EXPECT_EQ(sim.count(kOpConnectorModesWrite), 1);
    AdapterDataZed fresh(sim.controller());
    ASSERT_EQ(fresh.getConnectorMode(&mode, 2), 0);
    EXPECT_EQ(mode, 2);
}

} // namespace

namespace {

TEST(AdapterBios, BootDeviceQueries) {
    struct Case {
        const char* bios;
        bool vd;
        // Checked only where vd is true; the other rows expect no id object at all.
        u16 ldRef;
        u16 pd;
    } cases[] = {
        {"\"bootDevice\": 255, \"bootIsPd\": 0", false, 0, 255}, // none
        {"\"bootDevice\": 255, \"bootIsPd\": 1", false, 0, 255}, // none
        {"\"bootDevice\": 9, \"bootIsPd\": 1", false, 0, 9},
        {"\"bootDevice\": 258, \"bootIsPd\": 0", true, 258, 255},
        {"\"bootDevice\": 65535, \"bootIsPd\": 0", false, 0, 255}, // after an unset: none
        {"\"bootDevice\": 65535, \"bootIsPd\": 1", false, 0, 255}, // none
    };
    for (const Case& c : cases) {
        SimMachine sim(std::string("\"bios\": {") + c.bios + "}");
        AdapterDataZed data(sim.controller());
        VdId* vd = nullptr;
        // Having no virtual boot drive is not an error: the status is 0 and the pointer stays
        // null.
        ASSERT_EQ(data.getBootVirtualDrive(&vd), 0) << c.bios;
        EXPECT_EQ(vd != nullptr, c.vd) << c.bios;
        if (vd != nullptr) {
            VdIdZed* zed = dynamic_cast<VdIdZed*>(vd);
            ASSERT_NE(zed, nullptr);
            EXPECT_EQ(zed->getLdRef(), c.ldRef);
            // The target id is the low byte of the reference: 258 is 0x0102, so the target is 2.
            EXPECT_EQ(zed->getTargetId(), c.ldRef & 0xFF);
            EXPECT_EQ(zed->getSeqNum(), 0xFFFF);
            // The query hands out an id object that the caller has to delete.
            delete vd;
        }
        // 255 stands for no physical boot drive, also when the boot device is a virtual drive.
        u16 pd = 255;
        ASSERT_EQ(data.getBootPhysicalDrive(&pd), 0) << c.bios;
        EXPECT_EQ(pd, c.pd) << c.bios;
        // Both queries are answered from one read of the block.
        EXPECT_EQ(sim.count(kOpBiosDataRead), 1);
    }
}

} // namespace

namespace {

TEST(AdapterFacade, BootDeviceOfTheOtherKindLeavesOutAlone) {
    SimMachine sim("\"bios\": {\"bootDevice\": 3, \"bootIsPd\": 0}");
    RaidElement* e = Adapter::create(new AdapterDataZed(sim.controller()), sim.controller());
    std::unique_ptr<Adapter> adapter(static_cast<Adapter*>(e));
    // A marker address that is compared but never dereferenced. It shows that the out pointer is
    // not written, not even with null, when the boot device is a virtual drive.
    PhysicalDevice* pd = reinterpret_cast<PhysicalDevice*>(0x1);
    EXPECT_EQ(adapter->getBootPd(&pd), 0);
    EXPECT_EQ(pd, reinterpret_cast<PhysicalDevice*>(0x1));
    EXPECT_EQ(adapter->getBootPd(nullptr), -1);

    // With no boot device at all the virtual drive query behaves the same way: status 0 and an
    // untouched pointer. Callers must therefore preset it.
    SimMachine none("\"bios\": {\"bootDevice\": 255}");
    e = Adapter::create(new AdapterDataZed(none.controller()), none.controller());
    std::unique_ptr<Adapter> noBoot(static_cast<Adapter*>(e));
    VirtualDisk* vd = reinterpret_cast<VirtualDisk*>(0x1);
    EXPECT_EQ(noBoot->getBootVd(&vd), 0);
    EXPECT_EQ(vd, reinterpret_cast<VirtualDisk*>(0x1));
}

TEST(AdapterFacade, BiosReadFailureIsPassedOn) {
    SimMachine sim("", testsupport::statusFault(kOpBiosDataRead, 0x2D));
    RaidElement* e = Adapter::create(new AdapterDataZed(sim.controller()), sim.controller());
    std::unique_ptr<Adapter> adapter(static_cast<Adapter*>(e));
    PhysicalDevice* pd = nullptr;
    // The firmware status comes through the facade unchanged and is not turned into "no boot
    // drive" with status 0.
    EXPECT_EQ(adapter->getBootPd(&pd), 0x2D);
    EXPECT_EQ(pd, nullptr);
}

} // namespace

namespace {

TEST(AdapterBootSetters, EachSetterWritesTheDeviceAndItsKind) {
    enum Action { SetVd, UnsetVd, SetPd, UnsetPd };
    struct Case {
        Action action;
        const char* before;
        // Both unset actions must leave 0xFFFF with kind 0. That is the 65535 that
        // BootDeviceQueries reads back as no boot device.
        unsigned device;
        unsigned isPd;
    } cases[] = {
        {SetVd, "\"bootDevice\": 9, \"bootIsPd\": 1", 1, 0},
        {UnsetVd, "\"bootDevice\": 1, \"bootIsPd\": 0", 0xFFFF, 0},
        {SetPd, "\"bootDevice\": 1, \"bootIsPd\": 0", 9, 1},
        // The drive given need not be the boot drive.
        {UnsetPd, "\"bootDevice\": 8, \"bootIsPd\": 1", 0xFFFF, 0},
    };
    for (const Case& c : cases) {
        SimMachine sim(SimMachine::DefaultMachine{}, "");
        testsupport::Json doc = sim.readState();
        // The setters take drive objects, so the test uses the default machine, which has drives,
        // and replaces only its BIOS data.
        doc["controllers"][0]["bios"] = testsupport::Json::parse(std::string("{") + c.before +
                                                                 ", \"keyMgmtAgentFlags\": 5}");
        sim.writeState(doc);
        RaidManager* manager = RaidManager::getInstance(sim.controller());
        ASSERT_NE(manager, nullptr);
        // The manager is refreshed before the adapter, the drive list and the physical drive are
        // fetched from it.
        ASSERT_EQ(manager->refresh(), 0);
        Adapter* adapter = nullptr;
        ASSERT_EQ(manager->getAdapter(&adapter), 0);
        List<VirtualDisk*>* vds = nullptr;
        ASSERT_EQ(manager->getVdList(&vds), 0);
        // The drive at list index 1 has to end up as boot device 1, and physical drive 9 as device
        // 9.
        VirtualDisk* vd = vds->get(1);
        PhysicalDevice* pd = manager->getPd(9);
        ASSERT_NE(pd, nullptr);

        // The setters change the cached block only; it reaches the controller through
        // endBiosDataUpdate below.
        ASSERT_EQ(adapter->beginBiosDataUpdate(), 0);
        int status = c.action == SetVd     ? adapter->setBootVirtualDrive(vd)
                     : c.action == UnsetVd ? adapter->unsetBootVirtualDrive(vd)
                     : c.action == SetPd   ? adapter->setBootPhysicalDrive(pd)
                                           : adapter->unsetBootPhysicalDrive(pd);
        ASSERT_EQ(status, 0) << c.action;
        // The simulator refuses a block whose bytes do not add up to 0.
        ASSERT_EQ(adapter->endBiosDataUpdate(), 0) << c.action;
        EXPECT_EQ(sim.count(kOpBiosDataWrite), 1);
        const testsupport::Json bios = sim.readState()["controllers"][0]["bios"];
        EXPECT_EQ(bios["bootDevice"], c.device) << c.action;
        EXPECT_EQ(bios["bootIsPd"], c.isPd) << c.action;
        EXPECT_EQ(bios["keyMgmtAgentFlags"], 5) << "other bytes written back as read";
    }
}

TEST(AdapterBios, SettersPassTheReadFailureOnAndChangeNothing) {
    SimMachine sim("", testsupport::statusFault(kOpBiosDataRead, 0x2D, 1, -1));
    AdapterDataZed data(sim.controller());
    // Null is not turned down here: the call gets as far as reading the block and returns that
    // failure. The two set calls need a drive and answer -1.
    EXPECT_EQ(data.unsetBootVirtualDrive(nullptr), 0x2D);
    EXPECT_EQ(data.setBootVirtualDrive(nullptr), -1) << "no drive";
    EXPECT_EQ(data.setBootPhysicalDrive(nullptr), -1) << "no drive, asked before the block is read";
    // No block was loaded and none was marked changed, so ending succeeds and sends nothing.
    EXPECT_EQ(data.endBiosDataUpdate(), 0);
    EXPECT_EQ(sim.count(kOpBiosDataWrite), 0);
}

TEST(AdapterBios, WholeBlockWriteSetsTheChecksumAndDropsTheCachedCopy) {
    SimMachine sim("\"bios\": {\"biosDisabled\": 0, \"bootDevice\": 515}");
    AdapterDataZed data(sim.controller());
    u8 enabled = 0;
    ASSERT_EQ(data.getBiosStatus(&enabled), 0);
    EXPECT_EQ(enabled, 1);
    BiosDataBlock b;
    ASSERT_EQ(data.readBiosBlock(&b), 0);
    EXPECT_EQ(b.bootDevice, 515);
    b.biosDisabled = 1;
    b.checksum = 0x77; // whatever it held
    // The checksum is computed into the caller's block before it is sent, replacing 0x77.
    ASSERT_EQ(data.writeBiosBlock(&b), 0);
    EXPECT_EQ(b.checksum, biosDataChecksum(b));
    ASSERT_EQ(data.getBiosStatus(&enabled), 0);
    EXPECT_EQ(enabled, 0) << "read again after the write";
    // The three reads are the first status query, readBiosBlock, which does not use the cached
    // copy, and the status query after the write.
    EXPECT_EQ(sim.count(kOpBiosDataRead), 3);
    EXPECT_EQ(data.writeBiosBlock(nullptr), -1);
    EXPECT_EQ(data.readBiosBlock(nullptr), -1);
}

TEST(AdapterBios, WholeBlockFailuresArePassedOn) {
    // The two fault objects are joined by a comma because they become entries of one list. Their
    // different status values show which command failed.
    SimMachine sim("", testsupport::statusFault(kOpBiosDataRead, 4) + ", " +
                           testsupport::statusFault(kOpBiosDataWrite, 5));
    AdapterDataZed data(sim.controller());
    BiosDataBlock b{};
    EXPECT_EQ(data.readBiosBlock(&b), 4);
    // The write is sent although the read before it failed; it needs no block loaded earlier.
    EXPECT_EQ(data.writeBiosBlock(&b), 5);
}

} // namespace
