// The device-id look-up answers what a front-to-back search of the drive list answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/DriveIds.h"
#include "support/SimHarness.h"

#include "fwdata/drives/PdDataZed.h"
#include "raid/PdIndex.h"
#include "raid/PhysicalDevice.h"

using testsupport::deviceIdsOf;

namespace {

const int kNoId = -1; // a drive whose id cannot be read
const int kNull = -2; // an empty entry

// A drive list built from ids, kNoId and kNull entries; owns its drives.
class DriveList {
public:
    explicit DriveList(const std::vector<int>& ids) : list(4) {
        for (int id : ids) {
            add(id);
        }
    }
    ~DriveList() {
        for (u32 i = 0; i < list.size(); ++i) {
            delete list.get(i);
        }
    }
    void add(int id) {
        PhysicalDevice* pd = nullptr;
        if (id != kNull) {
            PdIdZed* pdId = id == kNoId ? nullptr : new PdIdZed(0xFF, 0xFF, u16(id), 0xFFFF);
            pd = new PhysicalDevice(new PdDataZed(nullptr, pdId), nullptr);
        }
        list.add(pd);
    }
    ArrayList<PhysicalDevice*> list;
};

} // namespace

TEST(PdIndex, AnswersAsTheFrontToBackSearch) {
    const std::vector<std::vector<int>> lists = {
        {},
        {5, 7, 9},
        {5, 7, 5, 7},     // repeated ids: the first one wins
        {5, kNull, 9, 5}, // a gap: with stopAtGap nothing after it is found
        {kNoId, 5, 7},    // a gap first
        {9, 3, kNoId, 3, 12, 65535},
        {kNull, kNull},
    };
    for (const std::vector<int>& ids : lists) {
        DriveList drives(ids);
        PdIndex index;
        for (bool stopAtGap : {true, false}) {
            for (int id : {0, 3, 5, 7, 9, 12, 42, 65535}) {
                PhysicalDevice* searched = PdIndex::search(&drives.list, u16(id), stopAtGap);
                EXPECT_EQ(index.find(&drives.list, u16(id), stopAtGap), searched)
                    << "list of " << ids.size() << " entries, id " << id << ", stop at gap " << stopAtGap;
            }
        }
    }
}

TEST(PdIndex, FollowsAGrowingListAndForgetsAReplacedOne) {
    DriveList drives({5, 7});
    PdIndex index;
    EXPECT_EQ(index.find(&drives.list, 42, true), nullptr);
    drives.add(42); // appended after the first look-up
    EXPECT_EQ(index.find(&drives.list, 42, true), drives.list.get(2));
    EXPECT_EQ(index.find(nullptr, 5, true), nullptr);

    DriveList other({7, 5, 42});
    index.reset();
    EXPECT_EQ(index.find(&other.list, 5, false), other.list.get(1));
}

namespace {

} // namespace

// The look-ups are rebuilt with each refresh: a drive that moved into the array is no longer unused.
TEST(PdIndex, LookUpsFollowTheConfigurationAcrossARefresh) {
    testsupport::SimMachine sim(testsupport::mirrorOverTwoOfThree());
    RaidManager* rm = sim.rm();
    ASSERT_NE(rm, nullptr);
    ASSERT_EQ(rm->refresh(), 0);
    List<PhysicalDevice*>* unconfigured = nullptr;
    ASSERT_EQ(rm->getUnconfiguredPdList(&unconfigured), 0);
    EXPECT_EQ(deviceIdsOf(unconfigured), std::vector<u16>{10});
    ArrayList<PhysicalDevice*> members(4);
    ASSERT_EQ(rm->getVdPds(&members, 0), 0);
    EXPECT_EQ(deviceIdsOf(&members), (std::vector<u16>{8, 9}));

    std::string machine = testsupport::mirrorOverTwoOfThree();
    machine.replace(machine.find("[8, 9]"), 6, "[10, 9]");
    std::ofstream(getenv("ARDSIM_STATE")) << "{\"controllers\": [{" + machine + "}], \"faults\": []}\n";
    ASSERT_EQ(rm->refresh(), 0);
    ASSERT_EQ(rm->getUnconfiguredPdList(&unconfigured), 0);
    EXPECT_EQ(deviceIdsOf(unconfigured), std::vector<u16>{8});
    ArrayList<PhysicalDevice*> moved(4);
    ASSERT_EQ(rm->getVdPds(&moved, 0), 0);
    EXPECT_EQ(deviceIdsOf(&moved), (std::vector<u16>{10, 9}));
    EXPECT_EQ(rm->getPd(10), moved.get(0));
}
