// Drive and virtual-drive queries return what the simulated state holds.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/ExitStatus.h"
#include "wire/FwOpcodes.h"
#include "fwdata/vds/VdDataZed.h"
#include "wire/blocks/LdInfo.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"

using testsupport::SimMachine;
using testsupport::enclosure;

namespace {

// One controller whose values mostly differ, so that a getter reading the wrong field is noticed:
// drive 8 has sizes of 1000, 1100 and 1200. Drive 9 is foreign, drive 10 is bad, and a single
// virtual drive, target 3, lies over drives 8 and 9.
const std::string kMachine =
    enclosure() +
    ", \"info\": {\"adapterOps\": \"0x00400000\"}, \"drives\": ["
    "{\"deviceId\": 8, \"enclDeviceId\": 252, \"slot\": 3, \"coercedSize\": 1000, \"rawSize\": 1200,"
    " \"nonCoercedSize\": 1100, \"interface\": \"SATA\", \"media\": \"SSD\", \"seq\": 7, \"mediaErrors\": 4,"
    " \"security\": 24, \"temperature\": 41, \"sectorSize\": 4096, \"piFlags\": 17, \"allowedOps\": 1},"
    "{\"deviceId\": 9, \"enclDeviceId\": 252, \"slot\": 4, \"coercedSize\": 1000, \"foreign\": true},"
    "{\"deviceId\": 10, \"enclDeviceId\": 252, \"slot\": 5, \"coercedSize\": 1000, \"state\": \"UBad\"}],"
    " \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}],"
    " \"vds\": [{\"targetId\": 3, \"seq\": 9, \"name\": \"Fast\", \"raidLevel\": 17, \"stripe\": 8, "
    "\"state\": 2,"
    " \"consistent\": false, \"defaultCache\": 1, \"currentCache\": 5, \"created\": 384273015, "
    "\"allowedOps\": 16777217,"
    " \"progress\": {\"active\": 5, \"cc\": 32768}, \"spans\": [{\"array\": 0, \"start\": 0, \"blocks\": "
    "800}]}]";

} // namespace

TEST(DriveData, FieldsOfTheInformationRecord) {
    SimMachine sim(kMachine);
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    PhysicalDevice* pd = rm->getPd(8);
    ASSERT_NE(pd, nullptr);
    // These variables are shared by many getters. A new check should expect a value other than the
    // one already held, or a getter that writes nothing would go unnoticed.
    u8 u8v = 0;
    u16 u16v = 0;
    u32 u32v = 0;
    u64 u64v = 0;
    EXPECT_EQ(pd->getSlotNumber(&u8v), 0);
    EXPECT_EQ(u8v, 3);
    EXPECT_EQ(pd->getEnclDeviceId(&u16v), 0);
    EXPECT_EQ(u16v, 252);
    EXPECT_EQ(pd->getSeqNum(&u16v), 0);
    EXPECT_EQ(u16v, 7);
    EXPECT_EQ(pd->getPdRef(&u32v), 0);
    // Device id in the low half and sequence number in the high half: 8 and 7 give 0x00070008.
    EXPECT_EQ(u32v, 8u | 7u << 16);
    EXPECT_EQ(pd->getCoercedSize(&u64v), 0);
    EXPECT_EQ(u64v, 1000u);
    EXPECT_EQ(pd->getNonCoercedSize(&u64v), 0);
    EXPECT_EQ(u64v, 1100u);
    EXPECT_EQ(pd->getRawSize(&u64v), 0);
    EXPECT_EQ(u64v, 1200u);
    EXPECT_EQ(pd->getFirmwareState(&u16v), 0);
    EXPECT_EQ(u16v, 0x18); // array member
    EXPECT_EQ(pd->getInterfaceType(&u8v), 0);
    EXPECT_EQ(u8v, 3);
    EXPECT_EQ(pd->getMediaType(&u8v), 0);
    EXPECT_NE(u8v, 0);
    EXPECT_EQ(pd->getMediaErrorCount(&u32v), 0);
    EXPECT_EQ(u32v, 4u);
    EXPECT_EQ(pd->getSectorSize(&u16v), 0);
    EXPECT_EQ(u16v, 4096);
    EXPECT_EQ(pd->getTemperature(&u8v), 0);
    EXPECT_EQ(u8v, 41);
    EXPECT_EQ(pd->getPiType(&u16v), 0);
    // A single stored value, piFlags 17 (0x11), has to answer both the type and the eligibility.
    EXPECT_EQ(u16v, 1);
    EXPECT_EQ(pd->isPiEligible(&u16v), 0);
    EXPECT_EQ(u16v, 1);
    u8 locked = 0;
    // Security 24 (0x18) has two bits set, and this query and the next each find theirs.
    EXPECT_EQ(pd->isLocked(&locked), 0);
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(pd->isForeignSecured(&locked), 0);
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(pd->isUnconfiguredGood(&u8v), 0);
    EXPECT_EQ(u8v, 0);

    // The controller reports allowed operations (byte 1506 bit 6): the word is read on every query.
    sim.clearTrace();
    // The stored word is 1, so one operation is allowed and the other is not.
    EXPECT_EQ(pd->isMakeOnlineAllowed(&u8v), 0);
    EXPECT_EQ(u8v, 1);
    EXPECT_EQ(pd->isMakeOfflineAllowed(&u8v), 0);
    EXPECT_EQ(u8v, 0);
    // Two queries, two packets: an answer kept from the first would make this 1.
    EXPECT_EQ(sim.lengths(kOpPdAllowedOpsRead).size(), 2u);

    PhysicalDevice* foreign = rm->getPd(9);
    EXPECT_EQ(foreign->isForeign(&u8v), 0);
    EXPECT_EQ(u8v, 1);
    EXPECT_TRUE(foreign->isForeignFlag());
    EXPECT_EQ(foreign->isUnusable(&u8v), 0);
    EXPECT_EQ(u8v, 1);
    PhysicalDevice* bad = rm->getPd(10);
    EXPECT_EQ(bad->isUnusable(&u8v), 0);
    EXPECT_EQ(u8v, 1);
    // Preset to 1, so that the 0 below has to come from the call.
    u8 good = 1;
    EXPECT_EQ(rm->areAllPdsGood(&good), 0);
    EXPECT_EQ(good, 0);
}

TEST(DriveData, UnknownDriveAndFailingRecord) {
    // The fault is bound to drive 9 by the mailbox value, so other drives can still be read. It
    // repeats because the test reads this record several times.
    std::string fault = "{\"opcode\": " + std::to_string(kOpPdInfoRead) +
                        ", \"mbox\": {\"0\": 9}, \"repeat\": -1, \"status\": 12}";
    SimMachine sim(kMachine, fault);
    RaidManager* rm = sim.rm();
    // Unknown to the firmware: an object all the same, and the same one next time.
    PhysicalDevice* ghost = rm->getPd(77);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(rm->getPd(77), ghost);
    u64 size = 0;
    // This 12 is not the planted fault, which names drive 9, but the answer for a drive that does
    // not exist.
    EXPECT_EQ(ghost->getCoercedSize(&size), 12);

    PhysicalDevice* missing = rm->getPd(9);
    // Planted by hand, so that the 0 read back further down proves the clearing.
    setExitStatus(kExitStatusBase | 12);
    u8 unavailable = 0;
    // Here status 12 is the answer and not an error: the call succeeds and sets the flag. An
    // ordinary getter such as getCoercedSize returns the 12 itself.
    EXPECT_EQ(missing->isInfoUnavailable(&unavailable), 0);
    EXPECT_EQ(unavailable, 1);
    EXPECT_EQ(getAndClearExitStatus(), 0u); // status 12 clears the run's firmware exit status
    EXPECT_EQ(missing->getCoercedSize(&size), 12);

    // Looked up by its slot, a drive whose record cannot be read is still its one object.
    EnclSlotId slot(252, 4);
    EXPECT_EQ(rm->getPdBySlot(&slot), missing);
    EXPECT_EQ(rm->getPdBySlot(&slot), missing);
}

TEST(VdData, FieldsOfTheLdRecordAndInformation) {
    SimMachine sim(kMachine);
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    // Target 3 with 0xFFFF in place of the sequence number, which the caller does not know yet.
    // The lookup writes the real one back into id.
    VdIdZed id(0, 3, 0xFFFF);
    VirtualDisk* vd = nullptr;
    ASSERT_EQ(rm->getVd(&id, &vd), 0);
    EXPECT_EQ(id.getSeqNum(), 9); // completed from the virtual-drive list
    u8 v = 0;
    EXPECT_EQ(vd->getRaidLevel(&v), 0);
    EXPECT_EQ(v, 1); // stored as 17
    EXPECT_EQ(vd->getStripeSize(&v), 0);
    EXPECT_EQ(v, 8);
    EXPECT_EQ(vd->getState(&v), 0);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(vd->isConsistent(&v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(vd->getCurrentCachePolicy(&v), 0);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(vd->getNumDrives(&v), 0);
    EXPECT_EQ(v, 2);
    u64 size = 0;
    EXPECT_EQ(vd->getSize(&size), 0);
    // The blocks of the span, not the 1000 of a member drive and not the total over both mirror
    // halves.
    EXPECT_EQ(size, 800u);
    u8 active = 0;
    EXPECT_EQ(vd->isCcActive(&active), 0);
    // The stored active value 5 is binary 101: two activities are running, cc and init, while bgi
    // is not.
    EXPECT_EQ(active, 1);
    EXPECT_EQ(vd->isBgiActive(&active), 0);
    EXPECT_EQ(active, 0);
    EXPECT_EQ(vd->isInitActive(&active), 0);
    EXPECT_EQ(active, 1);
    LdProgressBlock progress;
    ASSERT_EQ(vd->getProgress(&progress), 0);
    // Handed through as stored, without conversion to a percentage.
    EXPECT_EQ(progress.ccProgress, 32768);
    EXPECT_EQ(vd->isStartInitAllowed(&v), 0);
    // The allowed operations 16777217 are 0x01000001, bits 0 and 24. Bit 24 rules out the full
    // initialisation but leaves the ordinary start allowed.
    EXPECT_EQ(v, 1);
    EXPECT_EQ(vd->isFullInitAllowed(&v), 0);
    EXPECT_EQ(v, 0); // bit 24 set
    EXPECT_EQ(vd->isStopInitAllowed(&v), 0);
    EXPECT_EQ(v, 0);
    char date[32] = {};
    char time[32] = {};
    ASSERT_EQ(vd->getCreationDateTime(date, time), 0);
    // Day first, then month. The 384273015 seconds count from the start of 2000: 4447 whole days
    // lead to 5 March 2012, and the remaining 52215 seconds are 14:30:15.
    EXPECT_STREQ(date, "05-03-2012");
    EXPECT_STREQ(time, "02:30:15 PM");
    u16 sector = 0;
    EXPECT_EQ(vd->getSectorSize(&sector), 0);
    // The virtual drive states no sector size of its own; 4096 is given by its member drive 8.
    EXPECT_EQ(sector, 4096);

    VdIdZed absent(0, 4, 0xFFFF);
    VirtualDisk* none = nullptr;
    // An unknown target is -1 with the pointer left null, unlike getPd, which returns an object
    // even for an unknown drive.
    EXPECT_EQ(rm->getVd(&absent, &none), -1);
    EXPECT_EQ(none, nullptr);
    u16 nonOptimal = 0;
    EXPECT_EQ(rm->getNonOptimalVdCount(&nonOptimal), 0);
    // The one virtual drive is in state 2, which counts as not optimal.
    EXPECT_EQ(nonOptimal, 1);
}

TEST(VdData, SnapshotDriveFoundByLdRef) {
    SimMachine sim(kMachine);
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    List<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(rm->getVdList(&vds), 0);
    VdIdZed id(0, 3, 0xFFFF);
    VirtualDisk* vd = nullptr;
    ASSERT_EQ(rm->getVd(&id, &vd), 0);
    // The list and the lookup must hand out the same object, compared here by address.
    EXPECT_EQ(vd, vds->get(0));
    EXPECT_EQ(id.getSeqNum(), 9);
}
