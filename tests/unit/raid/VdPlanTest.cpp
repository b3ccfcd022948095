// Plans of new virtual drives: the capacity arithmetic, the drive counting under the mix permissions, the
// plan on unconfigured drives and the plan on a drive group's free space, against simulated machines.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/UnCfgdVdOnFreeSpOnPd.h"
#include "raid/UnCfgdVdOnFreshPd.h"
#include "raid/VirtualDisk.h"
#include "support/DriveIds.h"
#include "support/SimHarness.h"

using testsupport::SimMachine;
using testsupport::deviceIdsOf;
using testsupport::drives;
using testsupport::enclosure;

namespace {

constexpr u64 kMask7 = ~u64(0) << 7; // the default strip of 2^7 blocks

struct CapacityCase {
    u8 level;
    u64 n;
    u64 d;
    bool ok;
    u64 capacity;
};

TEST(PlanMath, SpanCapacityByLevel) {
    const CapacityCase cases[] = {
        {0, 3, 100, true, 300}, {1, 2, 100, true, 100},  {32, 4, 100, true, 200}, {5, 3, 100, true, 200},
        {33, 4, 100, true, 300}, {6, 4, 100, true, 200}, {34, 5, 100, true, 300}, {5, 1, 100, true, 0},
        {6, 2, 100, true, 0},    {7, 3, 100, false, 0},  {35, 2, 100, false, 0},  {255, 2, 100, false, 0},
    };
    for (const CapacityCase& c : cases) {
        u64 out = 12345;
        EXPECT_EQ(vdplan::spanCapacity(c.level, c.n, c.d, &out), c.ok) << int(c.level) << " n=" << c.n;
        if (c.ok) {
            EXPECT_EQ(out, c.capacity) << int(c.level) << " n=" << c.n;
        }
    }
}

TEST(PlanMath, PerDriveShareRefusesADivisorOfZero) {
    const CapacityCase cases[] = {
        {0, 2, 1000, true, 500},  {1, 2, 1000, true, 1000}, {32, 4, 1000, true, 500}, {5, 3, 1000, true, 500},
        {33, 5, 1000, true, 250}, {6, 4, 1000, true, 500},  {34, 6, 1000, true, 250},
        // n, n-1 or n-2 of 0 or less.
        {0, 0, 1000, false, 0}, {1, 0, 1000, false, 0}, {5, 1, 1000, false, 0}, {6, 2, 1000, false, 0},
        {34, 1, 1000, false, 0}, {9, 4, 1000, false, 0},
    };
    for (const CapacityCase& c : cases) {
        u64 out = 0;
        EXPECT_EQ(vdplan::perDriveShare(c.level, c.n, c.d, &out), c.ok) << int(c.level) << " n=" << c.n;
        if (c.ok) {
            EXPECT_EQ(out, c.capacity) << int(c.level) << " n=" << c.n;
        }
    }
}

// Counts by class: SAS HDD, other HDD, SAS SSD, other SSD.
struct CountCase {
    const char* name;
    vdplan::ClassCounts counts;
    MixPermissions permissions; // ssdHdd, ssdSasSata, hddSasSata
    i32 usable;
};

TEST(PlanMath, UsableDrivesLoseTheSmallerOfKindsThatMayNotMix) {
    const CountCase cases[] = {
        {"everything mixes", {{2, 1, 4, 2}}, {1, 1, 1}, 9},
        {"SAS/SATA SSD forbidden", {{0, 0, 4, 2}}, {1, 0, 1}, 4},
        {"and SSD/HDD too, three SAS HDD", {{3, 0, 4, 2}}, {0, 0, 1}, 4},
        {"nothing mixes", {{2, 3, 1, 5}}, {0, 0, 0}, 5},
        {"only HDD SAS/SATA", {{2, 3, 1, 0}}, {0, 0, 1}, 5},
        {"no drives", {{0, 0, 0, 0}}, {0, 0, 0}, 0},
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ(vdplan::usableDriveCount(c.counts, c.permissions), c.usable) << c.name;
    }
}

struct CompatibleCase {
    const char* name;
    i32 own;
    vdplan::ClassCounts counts;
    MixPermissions permissions;
    i32 compatible;
};

TEST(PlanMath, CompatibleDrivesOfADrive) {
    const CompatibleCase cases[] = {
        {"same class only", 0, {{2, 1, 3, 2}}, {0, 0, 0}, 2},
        {"HDD SAS/SATA", 1, {{2, 1, 3, 2}}, {0, 0, 1}, 3},
        // Both kinds of solid state join a hard disk but not each other: the smaller is lost.
        {"HDD with SSDs that do not mix", 0, {{2, 1, 3, 2}}, {1, 0, 1}, 6},
        {"SSD with HDDs that do not mix", 3, {{2, 1, 3, 2}}, {1, 1, 0}, 7},
        {"everything", 2, {{2, 1, 3, 2}}, {1, 1, 1}, 8},
        // Without SAS/SATA mixing of either kind nothing is taken off.
        {"SSD/HDD only", 2, {{2, 1, 3, 2}}, {1, 0, 0}, 6},
    };
    for (const CompatibleCase& c : cases) {
        EXPECT_EQ(vdplan::compatibleDriveCount(c.own, c.counts, c.permissions), c.compatible) << c.name;
    }
}

// A machine, its refreshed manager, and the span lists a processor would build.
class PlanTest : public ::testing::Test {
protected:
    ~PlanTest() override {
        for (ArrayList<PhysicalDevice*>* span : spanLists) {
            delete span;
        }
        delete spans;
        deleteSpaceList(extents);
    }

    void start(SimMachine* machine) {
        sim = machine;
        rm = sim->rm();
        ASSERT_NE(rm, nullptr);
        ASSERT_EQ(rm->refresh(), 0);
    }
    // The default machine (free drives 14 to 19), or a state of the given controller members.
    void startDefault() {
        owned.reset(new SimMachine("", "", true));
        start(owned.get());
    }
    void startWith(const std::string& members) {
        owned.reset(new SimMachine(members));
        start(owned.get());
    }

    // Stores span lists of these device ids into the plan, as the processors do.
    void setSpans(UnCfgdVdOnFreshPd* plan, const std::vector<std::vector<u16>>& ids) {
        spans = new UnCfgdVdOnFreshPd::SpanList(4);
        for (const std::vector<u16>& row : ids) {
            ArrayList<PhysicalDevice*>* span = new ArrayList<PhysicalDevice*>(4);
            for (u16 id : row) {
                span->add(rm->getPd(id));
            }
            spans->add(span);
            spanLists.push_back(span);
        }
        *plan->getPdList() = spans;
    }

    std::unique_ptr<UnCfgdVdOnFreshPd> freshPlan() {
        std::unique_ptr<UnCfgdVdOnFreshPd> plan(UnCfgdVdOnFreshPd::create(sim->controller()));
        EXPECT_NE(plan, nullptr);
        List<PhysicalDevice*>* candidates = nullptr;
        if (plan) {
            EXPECT_EQ(plan->collectCandidates(&candidates), 0);
        }
        return plan;
    }

    // A plan on the one free extent of a group, its level taken from the group.
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> planOnFreeSpace(u32 groupIndex) {
        std::unique_ptr<UnCfgdVdOnFreeSpOnPd> plan(UnCfgdVdOnFreeSpOnPd::create(sim->controller(), group(groupIndex)));
        ArrayList<u8>* levels = nullptr;
        if (plan == nullptr || plan->getFreeSpaceInfo(&extents) != 0 || extents->size() != 1 ||
            plan->getPossibleRaidLevels(&levels) != 0 || plan->setFreeExtent(extents->get(0)) != 0) {
            ADD_FAILURE() << "no plan on the free extent of group " << groupIndex;
            plan.reset();
        }
        delete levels;
        return plan;
    }

    DiskGroup* group(u32 index) {
        List<DiskGroup*>* groups = nullptr;
        EXPECT_EQ(rm->getDiskGroupList(&groups), 0);
        return groups ? groups->get(index) : nullptr;
    }

    std::unique_ptr<SimMachine> owned;
    SimMachine* sim = nullptr;
    RaidManager* rm = nullptr;
    UnCfgdVdOnFreshPd::SpanList* spans = nullptr;
    std::vector<ArrayList<PhysicalDevice*>*> spanLists;
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
};

TEST_F(PlanTest, FreshPlanStartsFromTheAdapterDefaults) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan(UnCfgdVdOnFreshPd::create(sim->controller()));
    ASSERT_NE(plan, nullptr);
    u8 v = 0;
    u64 size = 1;
    VdIdZed* id = reinterpret_cast<VdIdZed*>(8);
    EXPECT_EQ(plan->getRaidLevel(&v), 0);
    EXPECT_EQ(v, UnConfiguredVd::kNoRaidLevel);
    EXPECT_EQ(plan->getStripSize(&v), 0);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(plan->getSize(&size), 0);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(plan->getNewVdId(&id), 0);
    EXPECT_EQ(id, nullptr);
    EXPECT_EQ(plan->setNewVdId(nullptr), -1);
    EXPECT_EQ(plan->getPdPerArray(&v), -1);
    EXPECT_EQ(*plan->getPdList(), nullptr);
    EXPECT_EQ(UnCfgdVdOnFreshPd::create(nullptr), nullptr);
}

TEST_F(PlanTest, NameOfFifteenCharactersAtMost) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan(UnCfgdVdOnFreshPd::create(sim->controller()));
    ASSERT_NE(plan, nullptr);
    char* name = nullptr;
    EXPECT_EQ(plan->setName("ABCDEFGHIJKLMNO"), 0);
    EXPECT_EQ(plan->getName(&name), 0);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(plan->setName("ABCDEFGHIJKLMNOP"), -1);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNO") << "a refused name leaves the old one";
    EXPECT_EQ(plan->setName(""), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(plan->setName(nullptr), -1);
}

TEST_F(PlanTest, StripMaskCutsToWholeStrips) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan(UnCfgdVdOnFreshPd::create(sim->controller()));
    ASSERT_NE(plan, nullptr);
    const std::pair<u8, u64> cases[] = {{0, ~u64(0)}, {7, kMask7}, {32, 0xFFFFFFFF00000000ull}, {63, 1ull << 63}};
    for (const auto& c : cases) {
        u64 mask = 0;
        plan->setStripSize(c.first);
        EXPECT_EQ(plan->getStripAlignMask(&mask), 0);
        EXPECT_EQ(mask, c.second) << int(c.first);
    }
}

TEST_F(PlanTest, CandidatesAreIdleUnconfiguredGoodDrives) {
    // Drive 15 is clearing, 16 has a suspended operation; 13 is a hot spare.
    startDefault();
    testsupport::Json doc = sim->readState();
    doc["controllers"][0]["drives"][7]["progress"] = {{"active", 4}};
    doc["controllers"][0]["drives"][8]["progress"] = {{"suspended", 1}};
    sim->writeState(doc);
    ASSERT_EQ(rm->refresh(), 0);
    std::unique_ptr<UnCfgdVdOnFreshPd> plan(UnCfgdVdOnFreshPd::create(sim->controller()));
    ASSERT_NE(plan, nullptr);
    List<PhysicalDevice*>* candidates = nullptr;
    ASSERT_EQ(plan->collectCandidates(&candidates), 0);
    EXPECT_EQ(deviceIdsOf(candidates), (std::vector<u16>{14, 17, 18, 19}));
}

TEST_F(PlanTest, NoCandidateFails) {
    startWith(testsupport::mirrorOverTwoOfThree() + ", \"spares\": [{\"deviceId\": 10}]");
    std::unique_ptr<UnCfgdVdOnFreshPd> plan(UnCfgdVdOnFreshPd::create(sim->controller()));
    ASSERT_NE(plan, nullptr);
    List<PhysicalDevice*>* candidates = nullptr;
    EXPECT_EQ(plan->collectCandidates(&candidates), -1);
    EXPECT_EQ(candidates, nullptr);
    ArrayList<u8>* levels = nullptr;
    EXPECT_EQ(plan->getPossibleRaidLevels(&levels), -1);
    EXPECT_EQ(plan->checkPdMix(rm->getPd(10)), 0);
    EXPECT_EQ(plan->canAddPd(rm->getPd(10)), 0);
}

TEST_F(PlanTest, PossibleLevelsFollowTheUsableDrives) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = freshPlan();
    ASSERT_NE(plan, nullptr);
    ArrayList<u8>* levels = nullptr;
    ASSERT_EQ(plan->getPossibleRaidLevels(&levels), 0);
    std::vector<u8> got;
    for (u32 i = 0; i < levels->size(); ++i) {
        got.push_back(levels->get(i));
    }
    delete levels;
    // Free: two SATA hard disks, two SAS and two SATA solid-state drives.
    const i32 usable = vdplan::usableDriveCount({{0, 2, 2, 2}}, rm->getMixTable().getPermissions());
    std::vector<u8> expect;
    const std::pair<u8, i32> minimum[] = {{0, 1}, {1, 2}, {5, 3}, {6, 3}, {32, 4}, {33, 6}, {34, 6}};
    for (const auto& m : minimum) {
        if (m.second <= usable) {
            expect.push_back(m.first);
        }
    }
    EXPECT_EQ(got, expect) << "usable " << usable;
}

TEST_F(PlanTest, DrivesPerArrayOfAMirrorAreEven) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = freshPlan();
    ASSERT_NE(plan, nullptr);
    u8 n = 0;
    plan->setPdPerArray(5);
    ASSERT_EQ(plan->getPdPerArray(&n), 0);
    EXPECT_EQ(n, 5) << "no level yet";
    plan->setRaidLevel(UnConfiguredVd::kRaid10);
    plan->setPdPerArray(5);
    ASSERT_EQ(plan->getPdPerArray(&n), 0);
    EXPECT_EQ(n, 4);
    plan->setRaidLevel(1);
    plan->setPdPerArray(1);
    EXPECT_EQ(plan->getPdPerArray(&n), -1) << "one drive of a mirror becomes none";
    plan->setRaidLevel(5);
    plan->setPdPerArray(3);
    ASSERT_EQ(plan->getPdPerArray(&n), 0);
    EXPECT_EQ(n, 3);
}

TEST_F(PlanTest, MirrorOnTwoFreshDrives) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = freshPlan();
    ASSERT_NE(plan, nullptr);
    plan->setRaidLevel(1);
    setSpans(plan.get(), {{14, 15}});
    u64 max = 0;
    ASSERT_EQ(plan->computeMaxSize(&max), 0);
    EXPECT_EQ(max, 3906994176u & kMask7);
    u64 actual = 0;
    u8 ok = 9;
    plan->setSize(max);
    ASSERT_EQ(plan->getActualSize(&actual), 0);
    EXPECT_EQ(actual, max);
    EXPECT_EQ(plan->validate(&ok), 0);
    EXPECT_EQ(ok, 1);

    // 100 GiB is taken as it is; one block is raised to 100 MiB first.
    plan->setSize(209715200);
    ASSERT_EQ(plan->getActualSize(&actual), 0);
    EXPECT_EQ(actual, 209715200u);
    EXPECT_EQ(plan->validate(&ok), 0);
    EXPECT_EQ(ok, 1);
    plan->setSize(1);
    ASSERT_EQ(plan->getActualSize(&actual), 0);
    EXPECT_EQ(actual, 204800u);
    EXPECT_EQ(plan->validate(&ok), -1) << "the size set is not the size the drive gets";
    EXPECT_EQ(ok, 0);
    plan->setSize(max + 1);
    EXPECT_EQ(plan->validate(&ok), -1);
    plan->setSize(0);
    EXPECT_EQ(plan->getActualSize(&actual), -1);
}

TEST_F(PlanTest, SizesAreCutToWholeStripsPerDrive) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = freshPlan();
    ASSERT_NE(plan, nullptr);
    plan->setRaidLevel(0);
    setSpans(plan.get(), {{16, 17}});
    // 1000000 blocks over two drives: 500000 each, cut to 499968 (3906 strips of 128).
    plan->setSize(1000000);
    u64 actual = 0;
    ASSERT_EQ(plan->getActualSize(&actual), 0);
    EXPECT_EQ(actual, 2u * 499968u);
    u64 max = 0;
    ASSERT_EQ(plan->computeMaxSize(&max), 0);
    EXPECT_EQ(max, 2 * (1562378240u & kMask7));
}

TEST_F(PlanTest, LayoutsOutsideTheLevelLimits) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = freshPlan();
    ASSERT_NE(plan, nullptr);
    u64 max = 77;
    EXPECT_EQ(plan->computeMaxSize(&max), -1) << "no spans";
    setSpans(plan.get(), {{14, 15}});
    EXPECT_EQ(plan->computeMaxSize(&max), -1) << "no level";
    plan->setRaidLevel(5);
    EXPECT_EQ(plan->computeMaxSize(&max), -1) << "RAID 5 on two drives";
    plan->setRaidLevel(1);
    delete spanLists[0];
    spanLists.clear();
    delete spans;
    setSpans(plan.get(), {{14, 15, 16}});
    EXPECT_EQ(plan->computeMaxSize(&max), -1) << "odd mirror";
    plan->setRaidLevel(UnConfiguredVd::kRaid10);
    EXPECT_EQ(plan->computeMaxSize(&max), 0) << "spanned level without drives per span";
    EXPECT_EQ(max, 77u);
    u8 ok = 9;
    plan->setSize(1);
    EXPECT_EQ(plan->validate(&ok), -1);
    EXPECT_EQ(ok, 0);
}

TEST_F(PlanTest, SpannedMirrorOnFourDrives) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = freshPlan();
    ASSERT_NE(plan, nullptr);
    plan->setRaidLevel(UnConfiguredVd::kRaid10);
    plan->setPdPerArray(2);
    setSpans(plan.get(), {{14, 15}, {16, 17}});
    u64 max = 0;
    ASSERT_EQ(plan->computeMaxSize(&max), 0);
    // Every span counts with the smallest drive of all spans unless the controller has SRL3.
    u8 srl3 = 1;
    Adapter* adapter = nullptr;
    ASSERT_EQ(rm->getAdapter(&adapter), 0);
    ASSERT_EQ(adapter->isSrl3Supported(&srl3), 0);
    const u64 small = 1562378240u & kMask7;
    const u64 large = 3906994176u & kMask7;
    EXPECT_EQ(max, srl3 ? large + small : 2 * small);
    // Below the maximum: split over the spans, then over the drives.
    plan->setSize(1000000);
    u64 actual = 0;
    ASSERT_EQ(plan->getActualSize(&actual), 0);
    EXPECT_EQ(actual, 2u * (500000u & kMask7));
    // A spanned drive below its maximum needs slicing of spanned arrays, which this controller has.
    u8 slicing = 0;
    ASSERT_EQ(adapter->isSlicingSpannedArraysSupported(&slicing), 0);
    plan->setSize(actual);
    u8 ok = 9;
    EXPECT_EQ(plan->validate(&ok), slicing ? 0 : -1);
    EXPECT_EQ(ok, slicing);
}

TEST_F(PlanTest, ADriveJoinsTheLastSpanWhenItMixes) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = freshPlan();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->canAddPd(rm->getPd(14)), 0) << "no level";
    plan->setRaidLevel(1);
    EXPECT_EQ(plan->canAddPd(rm->getPd(18)), 1) << "no spans yet: no mixing check";
    EXPECT_EQ(plan->canAddPd(nullptr), 0);
    setSpans(plan.get(), {{14}});
    EXPECT_EQ(plan->canAddPd(rm->getPd(15)), 1);
    // A SATA solid-state drive joins the SATA hard disk only where solid state and hard disks mix.
    EXPECT_EQ(plan->canAddPd(rm->getPd(18)), rm->getMixTable().getSsdHddMix());
}

// Four SAS hard disks 8 to 11 with these information members.
std::string fourDrives(const std::string& info) {
    return enclosure() + ", \"drives\": [" + drives(8, 4) + "]" + (info.empty() ? "" : ", \"info\": {" + info + "}");
}

TEST_F(PlanTest, ADriveNeedsRoomInTheLastSpanOrForAnotherSpan) {
    const struct {
        const char* name;
        std::string info;
        u8 level;
        u8 perSpan;
        u8 ok;
    } cases[] = {
        {"mirror below its most drives", "", 1, 0, 1},
        {"mirror of at most two", "\"raidDriveLimits\": [513, 34, 515, 0, 515, 4100, 4102, 4102, 514, 4100]", 1, 0, 0},
        {"full span, room for another", "", UnConfiguredVd::kRaid10, 2, 1},
        {"full span, one span at most", "\"maxSpansPerVd\": 1", UnConfiguredVd::kRaid10, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (ArrayList<PhysicalDevice*>* span : spanLists) {
            delete span;
        }
        spanLists.clear();
        delete spans;
        spans = nullptr;
        owned.reset();
        startWith(fourDrives(c.info));
        std::unique_ptr<UnCfgdVdOnFreshPd> plan = freshPlan();
        ASSERT_NE(plan, nullptr);
        plan->setRaidLevel(c.level);
        plan->setPdPerArray(c.perSpan);
        setSpans(plan.get(), {{8, 9}});
        EXPECT_EQ(plan->canAddPd(rm->getPd(10)), c.ok);
    }
}

TEST_F(PlanTest, PdMixNeedsEnoughCompatibleCandidates) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = freshPlan();
    ASSERT_NE(plan, nullptr);
    const MixPermissions p = rm->getMixTable().getPermissions();
    const vdplan::ClassCounts free = {{0, 2, 2, 2}};
    const struct {
        u8 level;
        u16 drive;
        i32 needed;
    } cases[] = {{1, 14, 2}, {1, 16, 2}, {5, 18, 3}, {UnConfiguredVd::kRaid10, 16, 4}, {6, 14, 3}};
    for (const auto& c : cases) {
        plan->setRaidLevel(c.level);
        PhysicalDevice* pd = rm->getPd(c.drive);
        const i32 compatible = vdplan::compatibleDriveCount(DriveMixTable::driveClass(pd), free, p);
        EXPECT_EQ(plan->checkPdMix(pd), compatible >= c.needed ? 1 : 0) << int(c.level) << " " << c.drive;
    }
    EXPECT_EQ(plan->checkPdMix(nullptr), 0);
}

TEST_F(PlanTest, WriteThroughInOemModeTwo) {
    startDefault();
    testsupport::Json doc = sim->readState();
    doc["controllers"][0]["oem"]["mode"] = 2;
    sim->writeState(doc);
    ASSERT_EQ(rm->refresh(), 0);
    std::unique_ptr<UnCfgdVdOnFreshPd> plan(UnCfgdVdOnFreshPd::create(sim->controller()));
    ASSERT_NE(plan, nullptr);
    plan->setWritePolicy(1);
    plan->setRaidLevel(5);
    u8 v = 9;
    plan->getWritePolicy(&v);
    EXPECT_EQ(v, 0);
    plan->getRaidLevel(&v);
    EXPECT_EQ(v, 5);
}

// The free space of the default machine's groups: RAID 1 over 8, 9 with 419430400 used, RAID 5 over
// 10 to 12 with half used.
TEST_F(PlanTest, FreeSpaceOfAMirrorGroup) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> plan(UnCfgdVdOnFreeSpOnPd::create(sim->controller(), group(0)));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->isOnFreeSpace(), 1);
    DiskGroup* dg = nullptr;
    EXPECT_EQ(plan->getDiskGroup(&dg), 0);
    EXPECT_EQ(dg, group(0));
    ASSERT_EQ(plan->getFreeSpaceInfo(&extents), 0);
    ASSERT_EQ(extents->size(), 1u);
    EXPECT_EQ(extents->get(0)->getStart(), 419430400u);
    EXPECT_EQ(extents->get(0)->getSize(), 1952448512u - 419430400u);
    ArrayList<u8>* levels = nullptr;
    ASSERT_EQ(plan->getPossibleRaidLevels(&levels), 0);
    ASSERT_EQ(levels->size(), 1u);
    EXPECT_EQ(levels->get(0), 1);
    delete levels;
    u8 level = 0;
    plan->getRaidLevel(&level);
    EXPECT_EQ(level, 1);

    u64 max = 0;
    EXPECT_EQ(plan->computeMaxSize(&max), -1) << "no extent chosen";
    EXPECT_EQ(plan->setFreeExtent(nullptr), -1);
    ASSERT_EQ(plan->setFreeExtent(extents->get(0)), 0);
    ArraySpaceInfo* chosen = nullptr;
    EXPECT_EQ(plan->getFreeExtent(&chosen), 0);
    EXPECT_EQ(chosen, extents->get(0));
    EXPECT_EQ(plan->getFreeExtent(nullptr), -1);
    ASSERT_EQ(plan->computeMaxSize(&max), 0);
    EXPECT_EQ(max, (1952448512u - 419430400u) & kMask7);
    u64 actual = 0;
    u8 ok = 9;
    plan->setSize(209715200);
    ASSERT_EQ(plan->getActualSize(&actual), 0);
    EXPECT_EQ(actual, 209715200u);
    EXPECT_EQ(plan->validate(&ok), 0);
    EXPECT_EQ(ok, 1);
    plan->setSize(max + 128);
    EXPECT_EQ(plan->validate(&ok), -1);
    EXPECT_EQ(ok, 0);
    plan->setSize(0);
    EXPECT_EQ(plan->validate(&ok), -1);
}

TEST_F(PlanTest, FreeSpaceOfAParityGroupRaisesSmallSizes) {
    startDefault();
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> plan = planOnFreeSpace(1);
    ASSERT_NE(plan, nullptr);
    u64 max = 0;
    ASSERT_EQ(plan->computeMaxSize(&max), 0);
    EXPECT_EQ(max, 2 * (extents->get(0)->getSize() & kMask7));
    plan->setSize(max);
    u64 actual = 0;
    ASSERT_EQ(plan->getActualSize(&actual), 0);
    EXPECT_EQ(actual, max);
    // One block becomes 100 MiB: 102400 per data drive.
    plan->setSize(1);
    ASSERT_EQ(plan->getActualSize(&actual), 0);
    EXPECT_EQ(actual, 204800u);
}

// Two drives of 2000000 blocks in a mirror whose drive uses 1000000 blocks: free is the array's size less
// that.
std::string mirrorWithFree(u64 free) {
    return enclosure() + ", \"drives\": [" + drives(8, 2) + "], \"arrays\": [{\"ref\": 0, \"size\": " +
           std::to_string(1000000 + free) +
           ", \"drives\": [8, 9]}], \"vds\": [{\"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 1000000}]}]";
}

TEST_F(PlanTest, ExtentsBelowOneHundredMebibytesAreNotOffered) {
    const std::pair<u64, u32> cases[] = {{204799, 0}, {204800, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        owned.reset();
        startWith(mirrorWithFree(c.first));
        std::unique_ptr<UnCfgdVdOnFreeSpOnPd> plan(UnCfgdVdOnFreeSpOnPd::create(sim->controller(), group(0)));
        ASSERT_NE(plan, nullptr);
        ArrayList<ArraySpaceInfo*>* offered = nullptr;
        ASSERT_EQ(plan->getFreeSpaceInfo(&offered), 0);
        EXPECT_EQ(offered->size(), c.second);
        deleteSpaceList(offered);
    }
}

// A RAID 50 group: two arrays of `first` and `second` drives, the drive using 1000000 blocks of each.
std::string parityGroup(int first, int second) {
    std::string a;
    std::string b;
    for (int i = 0; i < first; ++i) {
        a += (i ? ", " : "") + std::to_string(8 + i);
    }
    for (int i = 0; i < second; ++i) {
        b += (i ? ", " : "") + std::to_string(8 + first + i);
    }
    return enclosure() + ", \"drives\": [" + drives(8, first + second) + "], \"arrays\": [{\"ref\": 0, \"drives\": [" +
           a + "]}, {\"ref\": 1, \"drives\": [" + b +
           "]}], \"vds\": [{\"raidLevel\": 5, \"spans\": [{\"array\": 0, \"blocks\": 1000000}, {\"array\": 1, "
           "\"blocks\": 1000000}]}]";
}

TEST_F(PlanTest, SpannedGroupGivesItsSpannedLevel) {
    startWith(parityGroup(3, 3));
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> plan(UnCfgdVdOnFreeSpOnPd::create(sim->controller(), group(0)));
    ASSERT_NE(plan, nullptr);
    ArrayList<u8>* levels = nullptr;
    ASSERT_EQ(plan->getPossibleRaidLevels(&levels), 0);
    ASSERT_EQ(levels->size(), 1u);
    EXPECT_EQ(levels->get(0), UnConfiguredVd::kRaid50);
    delete levels;
    u8 level = 0;
    plan->getRaidLevel(&level);
    EXPECT_EQ(level, UnConfiguredVd::kRaid50);
}

TEST_F(PlanTest, ArraysOfDifferentDriveCountsShareTheSizeEach) {
    startWith(parityGroup(3, 4));
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> plan = planOnFreeSpace(0);
    ASSERT_NE(plan, nullptr);
    const u64 e = extents->get(0)->getSize() & kMask7;
    u64 max = 0;
    ASSERT_EQ(plan->computeMaxSize(&max), 0);
    EXPECT_EQ(max, 2 * (2 * e)) << "the first array's drive count for both";
    plan->setSize(600000);
    u64 actual = 0;
    ASSERT_EQ(plan->getActualSize(&actual), 0);
    // 300000 per array: 150000 per drive of the first, 100000 of the second, each cut to strips.
    EXPECT_EQ(actual, 2 * (150000u & kMask7) + 3 * (100000u & kMask7));
}

TEST_F(PlanTest, FreeSpacePlanNeedsAGroup) {
    startDefault();
    EXPECT_EQ(UnCfgdVdOnFreeSpOnPd::create(sim->controller(), nullptr), nullptr);
    EXPECT_EQ(UnCfgdVdOnFreeSpOnPd::create(nullptr, group(0)), nullptr);
}

} // namespace
