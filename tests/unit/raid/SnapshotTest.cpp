// Refreshing the configuration manager against simulated configurations.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "wire/FwOpcodes.h"
#include "fwdata/vds/VdDataZed.h"
#include "wire/blocks/PdInfo.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RmCfg.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"

using testsupport::SimMachine;
using testsupport::drives;
using testsupport::enclosure;

namespace {

// A failed read is recorded by EXPECT and the helper still returns, with 0xFFFF unless the call
// wrote something else.
u16 deviceIdOf(PhysicalDevice* pd) {
    u16 id = 0xFFFF;
    EXPECT_EQ(pd->getDeviceId(&id), 0);
    return id;
}

// A null list gives an empty vector. The list's order is kept, so comparisons with this result
// check the order as well as the members.
std::vector<u16> idsOf(List<PhysicalDevice*>* list) {
    std::vector<u16> ids;
    for (u32 i = 0; list && i < list->size(); ++i) {
        ids.push_back(deviceIdOf(list->get(i)));
    }
    return ids;
}

u8 targetOf(VirtualDisk* vd) {
    // The cast is unchecked and relies on a virtual disk's id object being a VdId.
    return static_cast<VdId*>(vd->getId())->getTargetId();
}

u16 refOf(Array* array) {
    u16 ref = 0xFFFF;
    EXPECT_EQ(array->getArrayRef(&ref), 0);
    return ref;
}

} // namespace

TEST(Snapshot, DefaultMachine) {
    SimMachine sim("", "", true);
    RaidManager* rm = sim.rm();
    ASSERT_NE(rm, nullptr);
    ASSERT_EQ(rm->refresh(), 0);

    List<DiskGroup*>* groups = nullptr;
    List<Array*>* arrays = nullptr;
    List<VirtualDisk*>* vds = nullptr;
    List<Spare*>* spares = nullptr;
    // The lists and everything reached through them belong to the manager's snapshot, so this test
    // deletes none of them.
    ASSERT_EQ(rm->getDiskGroupList(&groups), 0);
    ASSERT_EQ(rm->getArrayList(&arrays), 0);
    ASSERT_EQ(rm->getVdList(&vds), 0);
    ASSERT_EQ(rm->getSpareList(&spares), 0);
    EXPECT_EQ(groups->size(), 2u);
    ASSERT_EQ(arrays->size(), 2u);
    ASSERT_EQ(vds->size(), 2u);
    ASSERT_EQ(spares->size(), 1u);

    u8 level = 0;
    ASSERT_EQ(vds->get(0)->getRaidLevel(&level), 0);
    EXPECT_EQ(level, 1);
    ASSERT_EQ(vds->get(1)->getRaidLevel(&level), 0);
    EXPECT_EQ(level, 5);
    char* name = nullptr;
    ASSERT_EQ(vds->get(1)->getName(&name), 0);
    // The length is capped at 16, so a name that fills the whole field without a terminating zero
    // is not read past its end.
    EXPECT_EQ(std::string(name, strnlen(name, 16)), "Data");
    u64 size = 0;
    ASSERT_EQ(vds->get(0)->getSize(&size), 0);
    EXPECT_EQ(size, 419430400u);
    ASSERT_EQ(vds->get(1)->getSize(&size), 0);
    // RAID 5 over three drives leaves two for data: 2 * 976224256 = 1952448512 blocks. The mirror
    // above has the size of a single drive's extent.
    EXPECT_EQ(size, 2u * 976224256u);

    ArrayList<PhysicalDevice*>* members = nullptr;
    ASSERT_EQ(arrays->get(1)->getPdList(&members), 0);
    EXPECT_EQ(idsOf(members), (std::vector<u16>{10, 11, 12}));

    PhysicalDevice* spareDrive = nullptr;
    ASSERT_EQ(spares->get(0)->getPhysicalDevice(&spareDrive), 0);
    EXPECT_EQ(deviceIdOf(spareDrive), 13);
    // The link runs both ways, from the spare to its drive and from the drive back to the same
    // spare object.
    EXPECT_EQ(spareDrive->getSpare(), spares->get(0));

    // Drives in no array: the spare and the unconfigured drives; no system drives.
    List<PhysicalDevice*>* unconfigured = nullptr;
    ASSERT_EQ(rm->getUnconfiguredPdList(&unconfigured), 0);
    EXPECT_EQ(idsOf(unconfigured), (std::vector<u16>{13, 14, 15, 16, 17, 18, 19}));
    List<PhysicalDevice*>* system = nullptr;
    ASSERT_EQ(rm->getSystemPdList(&system), 0);
    EXPECT_EQ(system->size(), 0u);
    List<PhysicalDevice*>* all = nullptr;
    ASSERT_EQ(rm->getPdList(&all), 0);
    // The full list begins with the drives in no array and continues with the members, array by
    // array. The comparison fixes this order.
    EXPECT_EQ(idsOf(all), (std::vector<u16>{13, 14, 15, 16, 17, 18, 19, 8, 9, 10, 11, 12}));

    // The same drive object everywhere.
    EXPECT_EQ(rm->getPd(10), members->get(0));
    // Slots count from drive 8, so slot 2 of enclosure 252 holds drive 10.
    EnclSlotId slot(252, 2);
    EXPECT_EQ(rm->getPdBySlot(&slot), members->get(0));
    u16 encl = 0;
    EXPECT_EQ(rm->getSoleEnclId(&encl), 0);
    EXPECT_EQ(encl, 252);
}

// Layouts of the usual RAID levels: (level, drives per span, spans) and the expected size.
struct Layout {
    const char* name;
    // Spanned levels are written as 10 and 50 here. The configuration itself knows only the basic
    // level and the number of spans.
    int level;
    int drivesPerSpan;
    int spans;
    // Blocks taken on each drive of a span, whereas size and redundancy below are totals over all
    // spans.
    u64 blocks;
    u64 size;
    u64 redundancy;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in messages instead
// of the bytes of the struct.
inline void PrintTo(const Layout& c, std::ostream* os) {
    *os << c.name;
}

class Layouts : public ::testing::TestWithParam<Layout> {};

TEST_P(Layouts, RefreshBuildsGroupsArraysAndSpans) {
    const Layout& l = GetParam();
    std::string arrays;
    std::string spans;
    // The counter runs on across spans, so no drive is used twice. With three drives per span,
    // array 0 gets 8, 9, 10 and array 1 gets 11, 12, 13.
    int next = 8;
    for (int s = 0; s < l.spans; ++s) {
        std::string members;
        for (int d = 0; d < l.drivesPerSpan; ++d) {
            members += (d ? ", " : "") + std::to_string(next++);
        }
        // One operand has to be a std::string, because two character pointers cannot be added.
        arrays += (s ? ", " : "") + std::string("{\"ref\": ") + std::to_string(s) + ", \"drives\": [" +
                  members + "]}";
        spans += (s ? ", " : "") + std::string("{\"array\": ") + std::to_string(s) +
                 ", \"blocks\": " + std::to_string(l.blocks) + "}";
    }
    // 10 becomes 1 and 50 becomes 5, with the spanning expressed by the span list. Level 6 stays 6
    // even with two spans.
    int primary = l.level == 10 ? 1 : l.level == 50 ? 5 : l.level;
    SimMachine sim(enclosure() + ", \"drives\": [" + drives(8, l.drivesPerSpan * l.spans) +
                  "], \"arrays\": [" + arrays + "], \"vds\": [{\"raidLevel\": " + std::to_string(primary) +
                  ", \"spans\": [" + spans + "]}]");
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    List<DiskGroup*>* groups = nullptr;
    List<Array*>* arrayList = nullptr;
    List<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(rm->getDiskGroupList(&groups), 0);
    ASSERT_EQ(rm->getArrayList(&arrayList), 0);
    ASSERT_EQ(rm->getVdList(&vds), 0);
    ASSERT_EQ(groups->size(), 1u);
    // A single virtual drive uses all the arrays, and that joins them into one group however many
    // spans there are.
    EXPECT_EQ(groups->get(0)->getArrayCount(), l.spans);
    ASSERT_EQ(arrayList->size(), u32(l.spans));
    ASSERT_EQ(vds->size(), 1u);
    ArrayList<Span*>* spanList = nullptr;
    ASSERT_EQ(vds->get(0)->getSpanList(&spanList), 0);
    ASSERT_EQ(spanList->size(), u32(l.spans));
    for (int s = 0; s < l.spans; ++s) {
        Array* spanArray = nullptr;
        ASSERT_EQ(spanList->get(s)->getArray(&spanArray), 0);
        // References were written in ascending order from 0, so span s must lead to entry s of the
        // array list, and to the same object rather than a copy.
        EXPECT_EQ(spanArray, arrayList->get(s));
        DiskGroup* group = nullptr;
        ASSERT_EQ(spanArray->getDiskGroup(&group), 0);
        EXPECT_EQ(group, groups->get(0));
    }
    u64 size = 0;
    u64 redundancy = 0;
    ASSERT_EQ(vds->get(0)->getSizes(&size, &redundancy), 0);
    EXPECT_EQ(size, l.size);
    EXPECT_EQ(redundancy, l.redundancy);
    u8 redundant = 0;
    // The downcast is unchecked and holds only while the first array is an ArrayHmg.
    ASSERT_EQ(static_cast<ArrayHmg*>(arrayList->get(0))->isRedundant(&redundant), 0);
    EXPECT_EQ(redundant, l.level != 0);
}

// Raid6 has two spans of six drives, two of them for parity: 2 * 4 * 1000 = 8000 and 2 * 2 * 1000
// = 4000. Raid50 gives 2 * 2 * 1000 = 4000 and 2 * 1 * 1000 = 2000. The name field becomes part of
// the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Raid, Layouts,
                         ::testing::Values(Layout{"Raid0", 0, 3, 1, 1000, 3000, 0},
                                           Layout{"Raid1", 1, 2, 1, 1000, 1000, 1000},
                                           Layout{"Raid5", 5, 4, 1, 1000, 3000, 1000},
                                           Layout{"Raid6", 6, 6, 2, 1000, 8000, 4000},
                                           Layout{"Raid10", 10, 2, 2, 1000, 2000, 2000},
                                           Layout{"Raid50", 50, 3, 2, 1000, 4000, 2000}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

TEST(Snapshot, GroupsFormByFirstSightAndSparesHangWhereTheyBelong) {
    // VD 0 on arrays 0+1 (spanned), VD 1 on array 0 again, VD 2 on array 2: two drive groups.
    SimMachine sim(
        enclosure() + ", \"drives\": [" + drives(8, 9) +
        ", {\"deviceId\": 30, \"enclDeviceId\": 252, \"slot\": 12, \"state\": \"JBOD\"}]"
        ", \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}, {\"ref\": 1, \"drives\": [10, 11]},"
        " {\"ref\": 2, \"drives\": [12, 13]}],"
        " \"vds\": [{\"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 100}, {\"array\": 1, "
        "\"blocks\": 100}]},"
        " {\"raidLevel\": 1, \"spans\": [{\"array\": 0, \"start\": 100, \"blocks\": 100}]},"
        " {\"raidLevel\": 1, \"spans\": [{\"array\": 2, \"blocks\": 100}]}],"
        " \"spares\": [{\"deviceId\": 14}, {\"deviceId\": 15, \"arrays\": [0, 2], \"revertible\": true}]");
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    List<DiskGroup*>* groups = nullptr;
    List<Array*>* arrays = nullptr;
    List<Spare*>* spares = nullptr;
    ASSERT_EQ(rm->getDiskGroupList(&groups), 0);
    ASSERT_EQ(rm->getArrayList(&arrays), 0);
    ASSERT_EQ(rm->getSpareList(&spares), 0);
    ASSERT_EQ(groups->size(), 2u);
    // VD 0 puts arrays 0 and 1 into the first group. VD 1 meets array 0 again and adds no group,
    // and VD 2 opens the second one with array 2.
    EXPECT_EQ(groups->get(0)->getArrayCount(), 2);
    EXPECT_EQ(groups->get(1)->getArrayCount(), 1);
    ASSERT_EQ(arrays->size(), 3u);
    ArrayList<VirtualDisk*>* onFirst = nullptr;
    ASSERT_EQ(arrays->get(0)->getVdList(&onFirst), 0);
    EXPECT_EQ(onFirst->size(), 2u);

    // Only the global spare is listed; the dedicated one hangs on arrays 0 and 2.
    ASSERT_EQ(spares->size(), 1u);
    ArrayList<Spare*>* dedicated = nullptr;
    ASSERT_EQ(arrays->get(2)->getSpareList(&dedicated), 0);
    ASSERT_NE(dedicated, nullptr);
    ASSERT_EQ(dedicated->size(), 1u);
    // The whole text is compared, line ends included, and the arrays are listed by their
    // references.
    EXPECT_EQ(dedicated->get(0)->toString(),
              "Hotspare Information: \nType: Dedicated, is revertible\nArray #: 0, 2\n");
    EXPECT_EQ(spares->get(0)->toString(), "Hotspare Information: \nType: Global\n\n");
    ArrayList<Spare*>* none = nullptr;
    ASSERT_EQ(arrays->get(1)->getSpareList(&none), 0);
    // An array without dedicated spares answers 0 with a null pointer, not an empty list, so
    // callers must test the pointer before using it.
    EXPECT_EQ(none, nullptr);

    // The virtual drive over arrays 0 and 1 sees the dedicated spare once.
    List<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(rm->getVdList(&vds), 0);
    ArrayList<Spare*>* vdSpares = nullptr;
    vds->get(0)->getDedicatedSpares(&vdSpares);
    ASSERT_NE(vdSpares, nullptr);
    // The spare also serves array 2, which this virtual drive does not use, so array 0 is the only
    // way it gets here.
    EXPECT_EQ(vdSpares->size(), 1u);

    List<PhysicalDevice*>* system = nullptr;
    ASSERT_EQ(rm->getSystemPdList(&system), 0);
    EXPECT_EQ(idsOf(system), (std::vector<u16>{30}));
    List<PhysicalDevice*>* unconfigured = nullptr;
    ASSERT_EQ(rm->getUnconfiguredPdList(&unconfigured), 0);
    // Spares 14 and 15 count as unconfigured because they are in no array. The JBOD drive 30 is in
    // no array either but appears only among the system drives.
    EXPECT_EQ(idsOf(unconfigured), (std::vector<u16>{14, 15, 16}));

    // The drive group of each virtual drive, by target id; a target in no group leaves it unset.
    VdDataZed* data = dynamic_cast<VdDataZed*>(vds->get(0)->getData());
    ASSERT_NE(data, nullptr);
    // Targets 0 and 1 share array 0 and so the first group. Target 3 does not exist, and its entry
    // is the start value set below.
    const u8 expectGroup[4] = {0, 0, 1, 0xEE};
    for (u8 t = 0; t < 4; ++t) {
        u8 group = 0xEE;
        // The call returns 0 even for a target without a group, so the status cannot tell the
        // difference. A caller has to preset the output with a value that is no group index.
        EXPECT_EQ(data->getDriveGroupIndex(t, &group), 0);
        EXPECT_EQ(group, expectGroup[t]) << int(t);
    }

    // Each drive's place: drive group, array within it, row; spares and system drives sit in none.
    struct Place {
        u16 drive;
        int status;
        u8 group, span, row;
    };
    // Drive 11 is the second drive of the second array in group 0, hence 0, 1, 1. The span number
    // starts again in each group: array 2 is the only array of group 1, so drive 12 has span 0 and
    // not 2.
    const Place places[] = {{8, 0, 0, 0, 0},     {11, 0, 0, 1, 1},    {12, 0, 1, 0, 0},
                            {13, 0, 1, 0, 1},    {14, 0xFF, 0, 0, 0}, {30, 0xFF, 0, 0, 0}};
    for (const Place& p : places) {
        u8 group = 0, span = 0, row = 0;
        EXPECT_EQ(rm->findDrivePlace(p.drive, &group, &span, &row), p.status) << p.drive;
        if (p.status == 0) {
            // The values are widened to int because u8 would be printed as characters in a failure
            // message.
            EXPECT_EQ((std::vector<int>{group, span, row}), (std::vector<int>{p.group, p.span, p.row})) << p.drive;
        }
    }
    // A refresh over a changed configuration places the drives anew.
    testsupport::Json state = sim.readState();
    state["controllers"][0]["vds"].erase(0); // array 1 holds no virtual drive now: in no group
    sim.writeState(state);
    ASSERT_EQ(rm->refresh(), 0);
    u8 group = 0, span = 0, row = 0;
    // VD 1 still holds array 0 and VD 2 still holds array 2, so two groups remain. Drive 11 loses
    // its place while drive 13 keeps the one it had.
    EXPECT_EQ(rm->findDrivePlace(11, &group, &span, &row), 0xFF);
    EXPECT_EQ(rm->findDrivePlace(13, &group, &span, &row), 0);
    EXPECT_EQ((std::vector<int>{group, span, row}), (std::vector<int>{1, 0, 1}));
}

TEST(Snapshot, MissingArrayRecordGivesAMissingArray) {
    SimMachine sim(enclosure() + ", \"drives\": [" + drives(8, 2) +
                  "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}],"
                  " \"vds\": [{\"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 100}, {\"array\": 7, "
                  "\"blocks\": 100}]}]");
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    List<Array*>* arrays = nullptr;
    ASSERT_EQ(rm->getArrayList(&arrays), 0);
    ASSERT_EQ(arrays->size(), 2u);
    u8 missing = 0;
    ASSERT_EQ(arrays->get(1)->isMissing(&missing), 0);
    EXPECT_EQ(missing, 1);
    ArrayList<PhysicalDevice*>* pds = nullptr;
    // isMissing() is the question to ask first, since the drive list and the size of such an array
    // fail with -1.
    EXPECT_EQ(arrays->get(1)->getPdList(&pds), -1);
    u64 size = 0;
    EXPECT_EQ(arrays->get(1)->getSize(&size), -1);
    List<DiskGroup*>* groups = nullptr;
    ASSERT_EQ(rm->getDiskGroupList(&groups), 0);
    // Array 0 is present and has drives, yet one missing array makes the total of the whole group
    // 0.
    EXPECT_EQ(groups->get(0)->getTotalSize(), 0u);
}

TEST(Snapshot, FailedConfigurationReadStopsTheRefresh) {
    std::string fault = "{\"opcode\": " + std::to_string(kOpConfigRead) + ", \"repeat\": -1, \"status\": 45}";
    SimMachine sim(testsupport::mirrorOverTwoOfThree(), fault);
    RaidManager* rm = sim.rm();
    // The status of the failed command comes back from refresh() unchanged.
    EXPECT_EQ(rm->refresh(), 45);
    Adapter* adapter = nullptr;
    // The adapter is available even though the configuration could not be read, while the lists
    // built from the configuration answer -1.
    EXPECT_EQ(rm->getAdapter(&adapter), 0);
    EXPECT_NE(adapter, nullptr);
    List<VirtualDisk*>* vds = nullptr;
    List<Array*>* arrays = nullptr;
    List<Spare*>* spares = nullptr;
    EXPECT_EQ(rm->getVdList(&vds), -1);
    EXPECT_EQ(rm->getArrayList(&arrays), -1);
    EXPECT_EQ(rm->getSpareList(&spares), -1);
    // Without a snapshot the lists are read fresh; the unconfigured read needs the configuration too.
    List<PhysicalDevice*>* all = nullptr;
    ASSERT_EQ(rm->getPdList(&all), 0);
    EXPECT_EQ(all->size(), 4u); // three drives and the enclosure device
    // Without a snapshot the caller owns both the list and the drives in it, so the drives are
    // deleted first and then the list. After a successful refresh neither may be deleted.
    for (u32 i = 0; i < all->size(); ++i) {
        delete all->get(i);
    }
    delete all;
    PhysicalDevice* pd = rm->getPd(8);
    ASSERT_NE(pd, nullptr);
    // The non-null start value shows that getArray() itself writes the null. A drive without a
    // known array is reported with status 0.
    Array* array = reinterpret_cast<Array*>(1);
    EXPECT_EQ(pd->getArray(&array), 0);
    EXPECT_EQ(array, nullptr);
}

TEST(Snapshot, RefreshFailsWhenAVirtualDriveArrayHoldsNoDrives) {
    // An array record without drives: the foreign check of the build cannot read its drives.
    SimMachine sim(enclosure() + ", \"drives\": [" + drives(8, 2) +
                  "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]},"
                  " {\"ref\": 1, \"drives\": []}], \"vds\": [{\"raidLevel\": 1, \"spans\": [{\"array\": 0, "
                  "\"blocks\": 10},"
                  " {\"array\": 1, \"blocks\": 10}]}]");
    RaidManager* rm = sim.rm();
    // An array with no record at all is tolerated as missing, but a record with no drives fails
    // the whole build with -1, and no list is kept from it.
    EXPECT_EQ(rm->refresh(), -1);
    List<VirtualDisk*>* vds = nullptr;
    EXPECT_EQ(rm->getVdList(&vds), -1);
    // The drives of the failed build keep no link into it.
    Array* array = reinterpret_cast<Array*>(1);
    ASSERT_NE(rm->getPd(8), nullptr);
    EXPECT_EQ(rm->getPd(8)->getArray(&array), 0);
    EXPECT_EQ(array, nullptr);
}

TEST(Snapshot, ManagersPerControllerAndRelease) {
    SimMachine sim(enclosure());
    // There is one manager per controller, so asking again returns the same object, which is also
    // the one the simulator hands out.
    RaidManager* first = RaidManager::getInstance(sim.controller());
    EXPECT_EQ(first, sim.rm());
    EXPECT_EQ(RaidManager::getInstance(sim.controller()), first);
    RaidManager::releaseAll();
    // first must not be used after releaseAll(). The new pointer is not compared with it either,
    // since a new object may get the old address.
    RaidManager* again = RaidManager::getInstance(sim.controller());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->refresh(), 0);
}

TEST(Snapshot, SoleEnclosure) {
    {
        // The drive names no enclosure and none exists. That counts as a clear answer: status 0
        // with 0xFFFF for no enclosure.
        SimMachine sim("\"drives\": [{\"deviceId\": 8, \"slot\": 0}]");
        u16 encl = 0;
        EXPECT_EQ(sim.rm()->getSoleEnclId(&encl), 0);
        EXPECT_EQ(encl, 0xFFFF);
    }
    {
        // One enclosure exists but the drive does not say it sits there, so the enclosure is not
        // the sole place and the result is 2.
        SimMachine sim(enclosure() + ", \"drives\": [{\"deviceId\": 8, \"slot\": 0}]");
        u16 encl = 0;
        EXPECT_EQ(sim.rm()->getSoleEnclId(&encl), 2);
    }
    {
        // Two enclosures give 1, even with no drives in them.
        SimMachine sim("\"enclosures\": [{\"deviceId\": 252}, {\"deviceId\": 253}]");
        u16 encl = 0;
        EXPECT_EQ(sim.rm()->getSoleEnclId(&encl), 1);
    }
}

TEST(Snapshot, ArraySpaceMap) {
    // Two RAID 0 drives on one array of size 2000; the second is listed first.
    SimMachine sim(
        enclosure() + ", \"drives\": [" + drives(8, 2) +
        "], \"arrays\": [{\"ref\": 0, \"size\": 2000, \"drives\": [8, 9]}], \"vds\": ["
        "{\"targetId\": 1, \"raidLevel\": 0, \"spans\": [{\"array\": 0, \"start\": 1000, \"blocks\": 250}]},"
        "{\"targetId\": 0, \"raidLevel\": 0, \"spans\": [{\"array\": 0, \"start\": 0, \"blocks\": 500}]}]");
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    List<Array*>* arrays = nullptr;
    ASSERT_EQ(rm->getArrayList(&arrays), 0);
    ArrayList<ArraySpaceInfo*>* map = nullptr;
    ASSERT_EQ(arrays->get(0)->getSpaceList(&map), 0);
    ASSERT_EQ(map->size(), 4u);
    // Pairs of start and size, sorted by start although target 1 is listed first. Target 0 covers
    // 0 to 500 and target 1 covers 1000 to 1250. That leaves a gap of 500 from block 500 and one
    // of 2000 - 1250 = 750 at the end.
    const u64 expect[4][2] = {{0, 500}, {500, 500}, {1000, 250}, {1250, 750}};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(map->get(i)->getStart(), expect[i][0]) << i;
        EXPECT_EQ(map->get(i)->getSize(), expect[i][1]) << i;
        // Used and free extents alternate here, so the odd entries are the free ones, marked by a
        // null virtual drive.
        EXPECT_EQ(map->get(i)->getVd() == nullptr, i % 2 == 1) << i;
    }
    EXPECT_EQ(targetOf(map->get(0)->getVd()), 0);
    // The space list is made for the caller, who frees it together with its entries, unlike the
    // lists of the snapshot.
    deleteSpaceList(map);
    List<DiskGroup*>* groups = nullptr;
    ASSERT_EQ(rm->getDiskGroupList(&groups), 0);
    // The map counts blocks on one drive and the group total counts both: 2 * 1250 = 2500.
    EXPECT_EQ(groups->get(0)->getTotalFreeSpace(), 2u * (500 + 750));
    EXPECT_EQ(refOf(arrays->get(0)), 0);
}

// Levels whose drive count leaves no data drive: the extent of the virtual drive is 0, not a fault.
struct FewDrives {
    const char* name;
    int level;
    // Overrides the drive count in the virtual drive's record only. The array still lists its two
    // drives.
    int numDrives;
};

inline void PrintTo(const FewDrives& c, std::ostream* os) {
    *os << c.name;
}

class TooFewDrives : public ::testing::TestWithParam<FewDrives> {};

TEST_P(TooFewDrives, ExtentAndSizeAreZero) {
    const FewDrives& c = GetParam();
    SimMachine sim(
        enclosure() + ", \"drives\": [" + drives(8, 2) +
        "], \"arrays\": [{\"ref\": 0, \"size\": 2000, \"drives\": [8, 9]}], \"vds\": [{\"raidLevel\": " +
        std::to_string(c.level) + ", \"numDrives\": " + std::to_string(c.numDrives) +
        ", \"spans\": [{\"array\": 0, \"blocks\": 1000}]}]");
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    List<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(rm->getVdList(&vds), 0);
    // A start value other than 0 makes sure the zero is written by the call.
    u64 size = 7;
    ASSERT_EQ(vds->get(0)->getSize(&size), 0);
    EXPECT_EQ(size, 0u);
    List<Array*>* arrays = nullptr;
    ASSERT_EQ(rm->getArrayList(&arrays), 0);
    ArrayList<ArraySpaceInfo*>* map = nullptr;
    ASSERT_EQ(arrays->get(0)->getSpaceList(&map), 0);
    // The virtual drive keeps its entry in the map with size 0. Its 1000 blocks are not taken from
    // the array, so the free entry spans the full 2000.
    ASSERT_EQ(map->size(), 2u);
    EXPECT_EQ(map->get(0)->getSize(), 0u);
    EXPECT_EQ(map->get(1)->getSize(), 2000u);
    deleteSpaceList(map);
}

// The parity levels use up all their drives: 1 - 1 = 0 for RAID 5 and 2 - 2 = 0 for RAID 6. The
// other two have a drive count of 0 to begin with.
INSTANTIATE_TEST_SUITE_P(Levels, TooFewDrives,
                         ::testing::Values(FewDrives{"Raid0NoDrive", 0, 0}, FewDrives{"Raid1NoDrive", 1, 0},
                                           FewDrives{"Raid5OneDrive", 5, 1},
                                           FewDrives{"Raid6TwoDrives", 6, 2}),
                         [](const ::testing::TestParamInfo<FewDrives>& info) { return info.param.name; });

namespace {

// Every drive's firmware state, read through the manager's drive objects.
std::vector<u16> statesOf(RaidManager* rm) {
    List<PhysicalDevice*>* all = nullptr;
    EXPECT_EQ(rm->getPdList(&all), 0);
    std::vector<u16> states;
    // A null list leaves the vector empty. A failed state read is recorded and adds an entry
    // anyway, so the length matches the number of drives.
    for (u32 i = 0; all && i < all->size(); ++i) {
        u16 state = 0;
        EXPECT_EQ(all->get(i)->getFirmwareState(&state), 0);
        states.push_back(state);
    }
    return states;
}

} // namespace

TEST(Snapshot, RefreshOfAnUnchangedControllerReadsNoDriveRecordAgain) {
    SimMachine sim("", "", true);
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    const std::vector<u16> before = statesOf(rm);
    // Clears what the first refresh and the first reading of the states sent, so the counts below
    // cover the three rounds alone.
    sim.clearTrace();
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(rm->refresh(), 0);
        EXPECT_EQ(statesOf(rm), before);
    }
    // Each refresh reads the drive list and the configuration once to compare them.
    EXPECT_EQ(sim.count(kOpPdListRead), 3);
    EXPECT_EQ(sim.count(kOpConfigRead), 3);
    // The states are asked for in every round as well, so neither the refresh nor the drive
    // objects went back to the controller for a drive record.
    EXPECT_EQ(sim.count(kOpPdInfoRead), 0);
}

TEST(Snapshot, RefreshAfterAChangeReadsEveryDriveAgain) {
    struct Case {
        const char* name;
        std::function<void(SimMachine&, RaidManager*)> change;
        u16 drive14; // the state drive 14 reads after the refresh
    };
    // The first change goes through the manager's own drive object. The other two edit the
    // simulated controller behind its back, so only the comparison made during the refresh can
    // reveal them.
    const Case cases[] = {
        {"a drive state set by the tool",
         [](SimMachine&, RaidManager* rm) { EXPECT_EQ(rm->getPd(14)->setFirmwareState(PD_STATE_SYSTEM), 0); },
         PD_STATE_SYSTEM},
        {"a virtual drive gone from the configuration",
         [](SimMachine& sim, RaidManager*) {
             testsupport::Json state = sim.readState();
             state["controllers"][0]["vds"].erase(1);
             sim.writeState(state);
         },
         PD_STATE_UNCONFIGURED_GOOD},
        {"a drive gone from the drive list",
         [](SimMachine& sim, RaidManager*) {
             testsupport::Json state = sim.readState();
             state["controllers"][0]["drives"].erase(11); // drive 19, unconfigured
             sim.writeState(state);
         },
         PD_STATE_UNCONFIGURED_GOOD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new machine, so the changes do not add up.
        SimMachine sim("", "", true);
        RaidManager* rm = sim.rm();
        ASSERT_EQ(rm->refresh(), 0);
        // The result is not needed. Asking each drive for its state first puts this manager in the
        // same position as in the unchanged case, where the next refresh reads no drive record.
        statesOf(rm);
        c.change(sim, rm);
        sim.clearTrace();
        ASSERT_EQ(rm->refresh(), 0);
        // The bound is the number of drives after the change, so it drops from 12 to 11 when drive
        // 19 is gone. It is a minimum because a record may be read more than once.
        EXPECT_GE(sim.count(kOpPdInfoRead), int(statesOf(rm).size()));
        u16 state = 0;
        // The drive is looked up again, since a pointer taken before the refresh may belong to the
        // replaced snapshot.
        ASSERT_EQ(rm->getPd(14)->getFirmwareState(&state), 0);
        EXPECT_EQ(state, c.drive14);
    }
}
