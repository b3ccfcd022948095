// The builds of new virtual drives from the plans against the simulator, through the configuration
// manager: on fresh drives and on a drive group's free space. What the simulator applied is what it
// received; a refused or failed write leaves the plan without an id.
#include <memory>
#include <vector>

#include "fwdata/config/RmDataZed.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/UnCfgdVdOnFreeSpOnPd.h"
#include "raid/UnCfgdVdOnFreshPd.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::Json;
using testsupport::SimMachine;
using testsupport::statusFault;

namespace {

constexpr uint64_t kDiskBlocks = 3906994176ULL; // drives 14 and 15
// Sizes are counted in 512-byte blocks: 209715200 * 512 = 107374182400 bytes, which is 100 GiB.
constexpr uint64_t k100GiB = 209715200ULL;
constexpr uint64_t kSystemBlocks = 419430400ULL; // VD 0 on array 0

// The default machine, its first controller changed by edit, and a plan's span lists.
struct Machine : SimMachine {
    // The edit gets the first controller's JSON by reference and changes it in place. The trace is
    // cleared last, so a test's packet counts start after this setup.
    template <class F>
    explicit Machine(F edit, const std::string& faults = "") : SimMachine(DefaultMachine{}, faults) {
        Json doc = readState();
        edit(doc["controllers"][0]);
        writeState(doc);
        clearTrace();
    }
    // The plan works on the lists built in freshPlan, so they are freed here and not there. Tests
    // declare their plans after the Machine, which destroys the plans first. There is one spans
    // pointer, so call freshPlan at most once per Machine.
    ~Machine() {
        for (auto* row : rows) {
            delete row;
        }
        delete spans;
    }
    Json ctrl() { return readState()["controllers"][0]; }

    // A plan on fresh drives of these rows, of this level, sized to size (0: the largest).
    std::unique_ptr<UnCfgdVdOnFreshPd> freshPlan(u8 level, std::vector<std::vector<u16>> ids, u64 size = 0) {
        std::unique_ptr<UnCfgdVdOnFreshPd> plan(UnCfgdVdOnFreshPd::create(controller()));
        List<PhysicalDevice*>* candidates = nullptr;
        EXPECT_NE(plan, nullptr);
        // The candidate list is not used further; the rows are picked by drive id below.
        EXPECT_EQ(plan->collectCandidates(&candidates), 0);
        plan->setRaidLevel(level);
        // The first row gives the drive count for the whole plan, so ids must hold at least one
        // row and its rows should be equally long.
        plan->setPdPerArray(u8(ids[0].size()));
        spans = new UnCfgdVdOnFreshPd::SpanList(4);
        for (const auto& rowIds : ids) {
            auto* row = new ArrayList<PhysicalDevice*>(4);
            for (u16 id : rowIds) {
                row->add(rm()->getPd(id));
            }
            spans->add(row);
            rows.push_back(row);
        }
        *plan->getPdList() = spans;
        // The maximum depends on the level, the drives per row and the rows themselves, so it is
        // asked for after they are set.
        u64 max = 0;
        EXPECT_EQ(plan->computeMaxSize(&max), 0);
        // A given size is not cut down to the maximum; the oversized case in
        // FailedCreationsLeaveNoId relies on that.
        plan->setSize(size == 0 ? max : size);
        return plan;
    }
    // A plan on the free extent of the drive group with the index.
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> freeSpacePlan(u32 groupIndex, u64 size) {
        List<DiskGroup*>* groups = nullptr;
        // The refresh comes before the group list is read, so that a group made by an earlier plan
        // in the same test can be found by its index.
        EXPECT_EQ(rm()->refresh(), 0);
        EXPECT_EQ(rm()->getDiskGroupList(&groups), 0);
        std::unique_ptr<UnCfgdVdOnFreeSpOnPd> plan(
            UnCfgdVdOnFreeSpOnPd::create(controller(), groups->get(groupIndex)));
        EXPECT_NE(plan, nullptr);
        ArrayList<ArraySpaceInfo*>* found = nullptr;
        ArrayList<u8>* levels = nullptr;
        EXPECT_EQ(plan->getFreeSpaceInfo(&found), 0);
        EXPECT_EQ(plan->getPossibleRaidLevels(&levels), 0);
        delete levels;
        // The Machine takes over the extent list and with it the extent given to the plan on the
        // next line. Deleting the list here would leave that pointer dangling while the plan is
        // still in use.
        extents.reset(found);
        plan->setFreeExtent(found->get(0));
        plan->setSize(size);
        return plan;
    }

    UnCfgdVdOnFreshPd::SpanList* spans = nullptr;
    std::vector<ArrayList<PhysicalDevice*>*> rows;
    // Owner of one extent list: taking a new list frees the one held before, and the destructor
    // does the same by resetting to null.
    struct Extents {
        void reset(ArrayList<ArraySpaceInfo*>* list) {
            if (held) {
                deleteSpaceList(held);
            }
            held = list;
        }
        ~Extents() { reset(nullptr); }
        ArrayList<ArraySpaceInfo*>* held = nullptr;
    } extents;
};

void noEdit(Json&) {}

// Gives 255 for a plan without an id, since id stays null then. The id object handed out belongs
// to the caller and is deleted here.
u8 newTargetId(UnConfiguredVd* plan) {
    VdIdZed* id = nullptr;
    plan->getNewVdId(&id);
    u8 target = id ? id->getTargetId() : 255;
    delete id;
    return target;
}

TEST(NewVdPlanBuild, MirrorOnFreshDrives) {
    Machine m(noEdit);
    auto plan = m.freshPlan(1, {{14, 15}});
    ASSERT_EQ(m.rm()->addVdFromFreshPlan(plan.get()), 0);
    // The one-element vector proves both a single write and its length, 32 + 288 + 256 = 576
    // bytes. The 288-byte part is there once per array, as the spanned test shows with two.
    EXPECT_EQ(m.lengths(kOpConfigWrite), std::vector<unsigned>{32 + 288 + 256});
    // The default machine already has two virtual drives and two arrays, so the new target id and
    // the new array ref are both 2.
    EXPECT_EQ(newTargetId(plan.get()), 2);
    Json ctrl = m.ctrl();
    const Json& a = ctrl["arrays"].back();
    EXPECT_EQ(a["ref"], 2);
    EXPECT_EQ(a["size"], kDiskBlocks);
    EXPECT_EQ(a["drives"], Json::parse("[14, 15]"));
    const Json& v = ctrl["vds"].back();
    EXPECT_EQ(v["targetId"], 2);
    EXPECT_EQ(v["raidLevel"], 1);
    EXPECT_EQ(v["stripe"], 7);
    EXPECT_EQ(v["defaultCache"], 0x01) << "write back, no read ahead, direct I/O";
    EXPECT_EQ(v["currentCache"], 0x01);
    EXPECT_EQ(v["spans"], Json::parse("[{\"array\": 2, \"start\": 0, \"blocks\": 3906994176}]"));
}

TEST(NewVdPlanBuild, SpannedMirrorOnFreshDrives) {
    Machine m([](Json& c) { c["info"]["driveMix"] = 0x6B; });
    // Level 32 is the plan's value for the spanned mirror. What reaches the controller is
    // raidLevel 1 with one span per row, as checked below.
    auto plan = m.freshPlan(32, {{14, 15}, {16, 17}});
    ASSERT_EQ(m.rm()->addVdFromFreshPlan(plan.get()), 0);
    EXPECT_EQ(newTargetId(plan.get()), 2);
    EXPECT_EQ(m.lengths(kOpConfigWrite), std::vector<unsigned>{32 + 2 * 288 + 256});
    Json ctrl = m.ctrl();
    const Json& v = ctrl["vds"].back();
    EXPECT_EQ(v["raidLevel"], 1);
    EXPECT_EQ(v["secondaryLevel"], 0);
    ASSERT_EQ(v["spans"].size(), 2u);
    // The whole size: each span takes the smallest drive of all rows.
    const uint64_t smallest = 1562378240ULL;
    for (int s = 0; s < 2; ++s) {
        // The new arrays are numbered on from the two existing ones in row order: span 0 lies on
        // array 2, span 1 on array 3.
        EXPECT_EQ(v["spans"][s]["array"], 2 + s);
        EXPECT_EQ(v["spans"][s]["blocks"], smallest);
        // Drives 14 and 15 hold 3906994176 blocks, yet their array also gets 1562378240, the limit
        // set by the second row.
        EXPECT_EQ(ctrl["arrays"][2 + s]["size"], smallest);
    }
}

TEST(NewVdPlanBuild, TwoDrivesOnTheSameNewArray) {
    Machine m(noEdit);
    auto first = m.freshPlan(1, {{14, 15}}, k100GiB);
    ASSERT_EQ(m.rm()->addVdFromFreshPlan(first.get()), 0);
    EXPECT_EQ(newTargetId(first.get()), 2);
    // Index 2 is the group that the first plan has just created behind the two default ones.
    auto second = m.freeSpacePlan(2, 2 * k100GiB);
    ASSERT_EQ(m.rm()->addVdFromFreeSpacePlan(second.get()), 0);
    EXPECT_EQ(newTargetId(second.get()), 3);
    Json ctrl = m.ctrl();
    // Two default arrays plus the one from the first plan; the second plan adds a drive but no
    // array. Its start, 209715200, is the block right after the first drive's 100 GiB.
    EXPECT_EQ(ctrl["arrays"].size(), 3u);
    EXPECT_EQ(ctrl["vds"][2]["spans"], Json::parse("[{\"array\": 2, \"start\": 0, \"blocks\": 209715200}]"));
    EXPECT_EQ(ctrl["vds"][3]["spans"],
              Json::parse("[{\"array\": 2, \"start\": 209715200, \"blocks\": 419430400}]"));
}

TEST(NewVdPlanBuild, DriveOnAGroupsFreeSpace) {
    Machine m(noEdit);
    auto plan = m.freeSpacePlan(0, k100GiB);
    ASSERT_EQ(m.rm()->addVdFromFreeSpacePlan(plan.get()), 0);
    // The record carries its one array part although the array exists already; the array count
    // below stays at 2.
    EXPECT_EQ(m.lengths(kOpConfigWrite), std::vector<unsigned>{32 + 288 + 256});
    EXPECT_EQ(newTargetId(plan.get()), 2);
    Json ctrl = m.ctrl();
    EXPECT_EQ(ctrl["arrays"].size(), 2u);
    const Json& v = ctrl["vds"].back();
    // freeSpacePlan sets no level, so this 1 was not chosen by the test.
    EXPECT_EQ(v["raidLevel"], 1);
    // The start is the size of the system drive on array 0, 419430400 blocks, so the new drive
    // follows it directly.
    EXPECT_EQ(v["spans"], Json::parse("[{\"array\": 0, \"start\": 419430400, \"blocks\": 209715200}]"));
}

TEST(NewVdPlanBuild, FailedCreationsLeaveNoId) {
    struct Case {
        const char* name;
        void (*edit)(Json&);
        std::string faults;
        bool oversized;
        int status;
        int writes;
    } cases[] = {
        {"the firmware refuses the record", noEdit, statusFault(kOpConfigWrite, kFwStatusSeqNumMismatch),
         false, kFwStatusSeqNumMismatch, 1},
        {"a plan larger than its drives", noEdit, "", true, -1, 0},
        {"the reserved ids cannot be read",
         [](Json& c) { c["info"]["adapterOps"] = 0x50700500; }, // snapshots on
         statusFault(kOpLdIdListRead, 12, 1, -1), false, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.edit);
        // 128 blocks more than the drives hold is enough for a refusal, which comes before any
        // write is sent.
        auto plan = m.freshPlan(1, {{14, 15}}, c.oversized ? kDiskBlocks + 128 : 0);
        // The faults are added once the plan is complete, so they hit the creation and not the
        // calls that collect drives and compute the size.
        if (!c.faults.empty()) {
            m.mergePatch({{"faults", Json::parse("[" + c.faults + "]")}});
        }
        EXPECT_EQ(m.rm()->addVdFromFreshPlan(plan.get()), c.status);
        // A write the firmware refuses still counts as one, while the other two cases must stop
        // before sending any.
        EXPECT_EQ(m.count(kOpConfigWrite), c.writes);
        EXPECT_EQ(newTargetId(plan.get()), 255);
        EXPECT_EQ(m.ctrl()["vds"].size(), 2u);
    }
}

TEST(NewVdPlanBuild, ReservedIdsAreSkipped) {
    Machine m([](Json& c) {
        c["info"]["adapterOps"] = 0x50700500; // snapshots on
        c["reservedTargets"] = Json::parse("[2]");
    });
    auto plan = m.freshPlan(1, {{14, 15}});
    ASSERT_EQ(m.rm()->addVdFromFreshPlan(plan.get()), 0);
    // No drive uses id 2, but it is on the reserved list, so the search moves on to 3. Without the
    // reservation the same plan gets 2.
    EXPECT_EQ(newTargetId(plan.get()), 3);
    EXPECT_EQ(m.ctrl()["vds"].back()["targetId"], 3);
}

TEST(NewVdPlanBuild, CachePolicyOfAPlan) {
    struct Case {
        // The bad-battery bit can be asked for in two ways: by write policy 3 with badBbu 0 (row
        // four) or by badBbu 1 with write policy 0 (row five).
        u8 read, write, io, badBbu;
        bool cacheMemory;
        u8 policy;
    } cases[] = {
        {2, 0, 1, 0, true, 0x01},  // write back by default with cache memory
        {2, 0, 1, 0, false, 0x00}, // else write through
        {0, 1, 1, 0, true, 0x04},  // read ahead, write through
        {1, 3, 0, 0, true, 0x7D},  // adaptive, write back also with a bad battery, cached I/O
        {2, 0, 0, 1, true, 0x71},  // cached I/O, write cache with a bad battery
        {2, 0, 0, 1, false, 0x00}, // without cache memory: no cached I/O, no bad-battery bit
    };
    Machine m(noEdit);
    auto plan = m.freshPlan(1, {{14, 15}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.read) << int(c.write) << int(c.io) << int(c.badBbu) << c.cacheMemory);
        // One plan serves every row, so all four policies are set each time and nothing carries
        // over from the row before.
        plan->setReadPolicy(c.read);
        plan->setWritePolicy(c.write);
        plan->setIoPolicy(c.io);
        plan->setCacheWhenBbuBad(c.badBbu);
        // No row expects 0xEE, so a result that was never written would show.
        u8 policy = 0xEE;
        ASSERT_EQ(RmDataZed::planCachePolicy(plan.get(), c.cacheMemory, &policy), 0);
        EXPECT_EQ(policy, c.policy);
    }
}

} // namespace
