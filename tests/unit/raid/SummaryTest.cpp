// Look-ups and health summaries of the configuration data over the simulated state.
#include <string>

#include <gtest/gtest.h>

#include "raid/PhysicalDevice.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"
#include "wire/blocks/DeviceLists.h"

using testsupport::SimMachine;
using testsupport::drive;

namespace {

const std::string kMachine =
    "\"enclosures\": [{\"deviceId\": 252, \"index\": 3}, {\"deviceId\": 253, \"index\": 4, \"fault\": true}],"
    " \"drives\": [" +
    drive(8, 0) + ", " + drive(9, 1) + ", " + drive(10, 2, "\"security\": 56") + ", " +
    "{\"deviceId\": 11, \"enclDeviceId\": 254, \"slot\": 3, \"security\": 24}" +
    "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 65535]}, {\"ref\": 1, \"drives\": [9]}],"
    " \"snapshotTargets\": [4], \"reservedTargets\": [6, 7],"
    " \"vds\": [{\"targetId\": 5, \"raidLevel\": 1, \"state\": 2, \"ssdCache\": true, \"defaultCache\": 1,"
    " \"associations\": [5], \"spans\": [{\"array\": 0, \"blocks\": 10}]},"
    " {\"targetId\": 2, \"raidLevel\": 0, \"spans\": [{\"array\": 1, \"blocks\": 10}]}]";

} // namespace

// Array references that are not the arrays' positions, as after the first array was deleted.
TEST(Summary, EmptyRowsAreFoundByArrayReference) {
    SimMachine sim("\"drives\": [" + drive(8, 0) + ", " + drive(9, 1) +
                   "], \"arrays\": [{\"ref\": 3, \"drives\": [8, 65535]}, {\"ref\": 1, \"drives\": [9]}]");
    RaidManager* rm = sim.rm();
    ASSERT_NE(rm, nullptr);
    const struct {
        u16 ref;
        u8 row;
        u8 empty;
    } cases[] = {
        {3, 1, 1}, // the missing row, past the number of arrays
        {3, 0, 0}, {3, 2, 0}, {1, 0, 0},
        {0, 1, 0}, // no array has that reference
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rm->isArrayRowEmpty(c.ref, c.row), c.empty) << "array " << c.ref << " row " << int(c.row);
    }
}

TEST(Summary, LookupsAndHealth) {
    SimMachine sim(kMachine);
    RaidManager* rm = sim.rm();
    ASSERT_NE(rm, nullptr);
    ASSERT_EQ(rm->refresh(), 0);

    List<PhysicalDevice*>* all = nullptr;
    ASSERT_EQ(rm->getPdList(&all), 0);
    ArrayList<PhysicalDevice*> members(4);
    ASSERT_EQ(rm->getVdPds(&members, 5), 0);
    ASSERT_EQ(members.size(), 2u); // drive 8 and the missing row's placeholder
    u16 id = 0;
    members.get(0)->getDeviceId(&id);
    EXPECT_EQ(id, 8);
    EXPECT_EQ(rm->isArrayRowEmpty(0, 1), 1);
    EXPECT_EQ(rm->isArrayRowEmpty(0, 0), 0);
    EXPECT_EQ(rm->isArrayRowEmpty(0, 2), 0); // beyond the array's rows

    u8 flag = 1;
    EXPECT_EQ(rm->areAllVdsOptimal(&flag), 0);
    EXPECT_EQ(flag, 0);
    u16 count = 0;
    EXPECT_EQ(rm->getNonOptimalVdCount(&count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(rm->isAnyEnclFlagged(&flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(rm->needsAttention(), 1);
    u8 index = 0xEE;
    EXPECT_EQ(rm->getEnclIndex(253, &index), 0);
    EXPECT_EQ(index, 4);
    index = 0xEE;
    EXPECT_EQ(rm->getEnclIndex(999, &index), 0);
    EXPECT_EQ(index, 0xEE);
    EXPECT_FALSE(rm->getPd(8)->isEnclosureUnknown());
    EXPECT_TRUE(rm->getPd(11)->isEnclosureUnknown());
    u32 enclosures = 0;
    EXPECT_EQ(rm->getEnclCount(&enclosures), 0);
    EXPECT_EQ(enclosures, 2u);
    u16 enclId = 0;
    EXPECT_EQ(rm->getEnclDeviceId(1, &enclId), 0);
    EXPECT_EQ(enclId, 253);
    EXPECT_EQ(rm->getEnclDeviceId(2, &enclId), -1);

    EXPECT_EQ(rm->getLockedForeignPdCount(&count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(rm->getEkmLockedPdCount(&count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(rm->getPdCount(&count), 0);
    EXPECT_EQ(count, 4); // enclosure devices are not disks

    u8 ssd = 0;
    EXPECT_EQ(rm->getSscVdCount(&ssd), 0);
    EXPECT_EQ(ssd, 1);
    EXPECT_EQ(rm->getSscWriteMode(&ssd), 0);
    EXPECT_EQ(ssd, 2);
    EXPECT_EQ(rm->isVdSscAssociated(5, &ssd), 0);
    EXPECT_EQ(ssd, 1);
    EXPECT_EQ(rm->isVdSscAssociated(2, &ssd), 0);
    EXPECT_EQ(ssd, 0);

    void* reserved = nullptr;
    ASSERT_EQ(rm->readReservedLdIds(&reserved), 0);
    const u8* ids = static_cast<const u8*>(reserved);
    EXPECT_EQ(ids[4], 2);
    EXPECT_EQ(ids[kTargetIdListIdsOffset], 6);
    EXPECT_EQ(ids[kTargetIdListIdsOffset + 1], 7);
    delete[] ids;

    List<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(rm->getVdList(&vds), 0);
    ArrayList<VirtualDisk*> sorted(4);
    sorted.add(vds->get(0));
    sorted.add(vds->get(1));
    ASSERT_EQ(rm->sortVdList(&sorted), 0);
    EXPECT_EQ(static_cast<VdId*>(sorted.get(0)->getId())->getTargetId(), 2);

    u8 vdCount = 0;
    EXPECT_EQ(rm->getVdCount(&vdCount), 0);
    EXPECT_EQ(vdCount, 2);
    EXPECT_EQ(rm->takeFwErrorCode(), 0);
}
