// The configuration manager's checks against simulated machines: usable drives, room for a new virtual
// drive, spares and copyback for an array, and the drive group that span lists designate.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ExitStatus.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/DriveMixTable.h"
#include "raid/PhysicalDevice.h"
#include "raid/Spare.h"
#include "support/DriveIds.h"
#include "support/SimHarness.h"

using testsupport::Json;
using testsupport::SimMachine;
using testsupport::drive;
using testsupport::drives;
using testsupport::enclosure;

namespace {

// Each test starts a simulated controller with startDefault() or startWith(). Both end in
// refresh(), so rm holds a snapshot before any check is asked. A second start in the same test
// replaces the machine and its manager, so drives, arrays, groups and lists obtained from rm must
// be fetched again after it.
class RmChecks : public ::testing::Test {
protected:
    // ownedLists frees only the outer lists. The spans they point to are deleted here by hand,
    // from the separate record that spansOf() keeps.
    ~RmChecks() override {
        for (ArrayList<PhysicalDevice*>* span : spanLists) {
            delete span;
        }
    }

    // The default machine, edited before the refresh.
    void startDefault(void (*edit)(Json& controller) = nullptr) {
        // Emptying sim first destroys the old machine before the next one is built. With the
        // second reset alone, the new machine would be constructed while the old one was still
        // alive.
        sim.reset();
        sim.reset(new SimMachine("", "", true));
        if (edit) {
            // The state goes out as JSON, is edited and is written back before refresh(), so the
            // manager's snapshot already shows the edit. An edit reaches the first controller
            // only.
            Json doc = sim->readState();
            edit(doc["controllers"][0]);
            sim->writeState(doc);
        }
        refresh();
    }
    void startWith(const std::string& members) {
        sim.reset();
        sim.reset(new SimMachine(members));
        refresh();
    }
    void refresh() {
        // The exit status is not tied to a machine, so what one case of a loop leaves behind could
        // otherwise show up in the next.
        getAndClearExitStatus();
        rm = sim->rm();
        // ASSERT macros return from the enclosing function and therefore need one that returns
        // void. array() and group() return pointers and so use EXPECT with a null result instead.
        ASSERT_NE(rm, nullptr);
        ASSERT_EQ(rm->refresh(), 0);
    }

    // The index is a position in the manager's list, not an array reference. The array stays the
    // manager's, and callers do not delete it.
    Array* array(u32 index) {
        List<Array*>* arrays = nullptr;
        EXPECT_EQ(rm->getArrayList(&arrays), 0);
        return arrays ? arrays->get(index) : nullptr;
    }
    DiskGroup* group(u32 index) {
        List<DiskGroup*>* groups = nullptr;
        EXPECT_EQ(rm->getDiskGroupList(&groups), 0);
        return groups ? groups->get(index) : nullptr;
    }
    // Span lists of device ids (0xFFFF: a null drive entry).
    ArrayList<ArrayList<PhysicalDevice*>*>* spansOf(const std::vector<std::vector<u16>>& ids) {
        ArrayList<ArrayList<PhysicalDevice*>*>* list = new ArrayList<ArrayList<PhysicalDevice*>*>(4);
        for (const std::vector<u16>& row : ids) {
            ArrayList<PhysicalDevice*>* span = new ArrayList<PhysicalDevice*>(4);
            for (u16 id : row) {
                // The drives are borrowed from the current manager, so call this after a start and
                // use the result before the next one.
                span->add(id == 0xFFFF ? nullptr : rm->getPd(id));
            }
            list->add(span);
            spanLists.push_back(span);
        }
        // The fixture keeps the list until the test ends, so a call can be written directly as an
        // argument and nobody has to free its result.
        ownedLists.emplace_back(list);
        return list;
    }

    std::unique_ptr<SimMachine> sim;
    RaidManager* rm = nullptr;
    std::vector<ArrayList<PhysicalDevice*>*> spanLists;
    std::vector<std::unique_ptr<ArrayList<ArrayList<PhysicalDevice*>*>>> ownedLists;
};

// The status of the read is ignored. The zero start value keeps the result defined if the call
// fails without writing a size.
u64 sizeOf(PhysicalDevice* pd) {
    u64 size = 0;
    pd->getCoercedSize(&size);
    return size;
}

// Sorting by id makes the comparison independent of the order among drives of equal size, which
// the manager's size order leaves open.
std::vector<u16> sortedIds(List<PhysicalDevice*>* list) {
    std::vector<u16> ids = testsupport::deviceIdsOf(list);
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_F(RmChecks, UnconfiguredGoodDrivesSmallestFirst) {
    startDefault();
    // Asking for SATA only drops drives 16 and 17 from the six candidates.
    const struct {
        u8 sataOnly;
        std::vector<u16> ids;
    } cases[] = {{0, {14, 15, 16, 17, 18, 19}}, {1, {14, 15, 18, 19}}};
    for (const auto& c : cases) {
        List<PhysicalDevice*>* good = nullptr;
        ASSERT_EQ(rm->getUnconfiguredGoodPdList(&good, c.sataOnly), 0);
        EXPECT_EQ(sortedIds(good), c.ids) << "the hot spare 13 is not unconfigured good";
        // Neighbours are compared from the second entry on, and equal sizes may follow each other
        // in either order.
        for (u32 i = 1; i < good->size(); ++i) {
            EXPECT_LE(sizeOf(good->get(i - 1)), sizeOf(good->get(i))) << i;
        }
        List<PhysicalDevice*>* again = nullptr;
        ASSERT_EQ(rm->getUnconfiguredGoodPdList(&again, c.sataOnly), 0);
        // Both lists are alive at this point, so different addresses prove two separate objects.
        // Had the first been deleted already, its address could have been reused.
        EXPECT_NE(again, good) << "a new list each time, the caller's";
        // Only the lists are freed. Both hold the same drives, which remain the manager's.
        delete good;
        delete again;
    }
}

TEST_F(RmChecks, NoUnconfiguredGoodDriveIsTwelve) {
    // Two of the three drives form the mirror and the third, drive 10, is made a spare, so no
    // drive is left over.
    startWith(testsupport::mirrorOverTwoOfThree() + ", \"spares\": [{\"deviceId\": 10}]");
    List<PhysicalDevice*>* good = nullptr;
    EXPECT_EQ(rm->getUnconfiguredGoodPdList(&good, 0), 12);
    // With result 12 no list is handed out, so there is nothing for the caller to delete.
    EXPECT_EQ(good, nullptr);
}

TEST_F(RmChecks, FreshDrivesLeaveRoomForAVirtualDrive) {
    startDefault();
    // 9 is neither of the two answers, so an output that the call leaves unwritten fails the
    // expectations below.
    u8 ok = 9;
    u8 nonPi = 9;
    EXPECT_EQ(rm->canAddVdOnFreshPds(&ok, &nonPi), 0);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(nonPi, 1) << "the default drives carry no protection information";
}

TEST_F(RmChecks, FreshDriveCheckRefusals) {
    // The first case leaves drive 10 unconfigured, so only the virtual drive limit can refuse it.
    // The second runs on the machine for which getUnconfiguredGoodPdList() returns 12, but this
    // check reports 11.
    const struct {
        const char* name;
        std::string members;
        int result;
    } cases[] = {
        {"virtual drives at the limit", testsupport::mirrorOverTwoOfThree() + ", \"info\": {\"maxVdCount\": 1}", 26},
        {"no unconfigured-good drive",
         testsupport::mirrorOverTwoOfThree() + ", \"spares\": [{\"deviceId\": 10}]", 11},
    };
    for (const auto& c : cases) {
        startWith(c.members);
        u8 ok = 9;
        u8 nonPi = 9;
        EXPECT_EQ(rm->canAddVdOnFreshPds(&ok, &nonPi), c.result) << c.name;
        // A refusal still writes ok, so a caller that looks only at the flag reads a plain no.
        EXPECT_EQ(ok, 0) << c.name;
    }
}

TEST_F(RmChecks, ProtectedDrivesAreSeen) {
    startWith(enclosure() + ", \"drives\": [" + drive(8, 0, "\"piFlags\": 16") + ", " + drive(9, 1) + "]");
    u8 ok = 0;
    u8 nonPi = 9;
    EXPECT_EQ(rm->canAddVdOnFreshPds(&ok, &nonPi), 0);
    EXPECT_EQ(ok, 1);
    // Drive 9 carries no piFlags, so a search through both drives for an unprotected one would
    // have given 1.
    EXPECT_EQ(nonPi, 0) << "the walk ends at the first unconfigured-good drive";
}

TEST_F(RmChecks, DriveGroupWithFreeSpaceTakesAVirtualDrive) {
    startDefault();
    u8 ok = 9;
    EXPECT_EQ(rm->canAddVdOnDiskGroup(group(0), &ok), 0);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(rm->takeFwErrorCode(), 0);
}

TEST_F(RmChecks, DriveGroupRefusals) {
    // result is what the check returns, and exitCode is what takeFwErrorCode() yields afterwards.
    // The two differ: the rebuild and the lack of space are refused with 28 and 26 but leave the
    // code at 0. The limits equal what is in use, two virtual drives on the controller and one on
    // the array. The last case stretches the first virtual drive over all 1952448512 blocks of its
    // array.
    const struct {
        const char* name;
        void (*edit)(Json& controller);
        int result;
        int exitCode;
    } cases[] = {
        {"controller full", [](Json& c) { c["info"]["maxVdCount"] = 2; }, 26, 26},
        {"array full", [](Json& c) { c["info"]["maxVdPerArray"] = 1; }, 26, 26},
        // Checked before the array's drive count.
        {"rebuilding drive",
         [](Json& c) {
             // Entry n of the drive list is drive 8 + n, so this is drive 9, a member of the
             // mirror in group 0. The array limit alone would give 26; getting 28 shows which
             // check comes first.
             c["drives"][1]["state"] = "Rebuild";
             c["info"]["maxVdPerArray"] = 1;
         },
         28, 0},
        {"no free space", [](Json& c) { c["vds"][0]["spans"][0]["blocks"] = 1952448512; }, 26, 0},
    };
    for (const auto& c : cases) {
        startDefault(c.edit);
        u8 ok = 9;
        EXPECT_EQ(rm->canAddVdOnDiskGroup(group(0), &ok), c.result) << c.name;
        EXPECT_EQ(ok, 0) << c.name;
        EXPECT_EQ(rm->takeFwErrorCode(), c.exitCode) << c.name;
    }
}

// Drives 8 to 10 of 2000000 blocks, a RAID 1 over 8 and 9; drive 10 edited.
std::string mirrorAndSpare(const std::string& third, int level = 1) {
    // An empty third leaves drive 10 like the other two. Level 0 keeps the same drives and array,
    // so that case differs in redundancy alone.
    return enclosure() + ", \"drives\": [" + drives(8, 2) + ", " + drive(10, 2, third) +
           "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}], \"vds\": [{\"raidLevel\": " + std::to_string(level) +
           ", \"spans\": [{\"array\": 0, \"blocks\": 100}]}]";
}

TEST_F(RmChecks, DedicatedSpareFitsARedundantArray) {
    // An unsuitable drive is not an error: the call returns 0 in every case and the verdict is in
    // ok. The size limit is exact, since 1999999 is one block less than the 2000000 of the
    // members.
    const struct {
        const char* name;
        std::string third;
        int level;
        u8 ok;
    } cases[] = {
        {"same class, same size", "\"interface\": 2", 1, 1},
        {"larger", "\"coercedSize\": 3000000", 1, 1},
        {"smaller", "\"coercedSize\": 1999999", 1, 0},
        {"not unconfigured good", "\"state\": \"UBad\"", 1, 0},
        {"RAID 0 array", "", 0, 0},
    };
    for (const auto& c : cases) {
        startWith(mirrorAndSpare(c.third, c.level));
        u8 ok = 9;
        EXPECT_EQ(rm->canDedicateToArray(rm->getPd(10), array(0), &ok), 0) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
    }
}

TEST_F(RmChecks, SolidStateDriveSparesAHardDiskArrayOnlyWhereTheyMix) {
    startWith(mirrorAndSpare("\"media\": 1"));
    u8 ok = 9;
    EXPECT_EQ(rm->canDedicateToArray(rm->getPd(10), array(0), &ok), 0);
    // The expected value comes from the same manager's mix table, so this ties the spare check to
    // the table without fixing which way the table decides.
    EXPECT_EQ(ok, rm->getMixTable().getSsdHddMix());
}

// Two controllers with the same two drives, a SAS hard disk and a SAS solid-state drive, of which only
// one lets solid state join hard disks (information byte 1520 bit 6): each answers by its own rule,
// whichever is refreshed first.
TEST(DriveMixPerController, EachControllerMixesByItsOwnRules) {
    const std::string members =
        enclosure() + ", \"drives\": [" + drive(8, 0) + ", " + drive(9, 1, "\"media\": 1") + "]";
    for (const bool firstMixes : {true, false}) {
        SCOPED_TRACE(firstMixes ? "the first mixes" : "the second mixes");
        // 0x43 and 0x03 differ in 0x40 alone, which is bit 6, so the two controllers disagree on
        // just this one rule.
        const std::string mixing = "\"info\": {\"driveMix\": \"0x43\"}, ";
        const std::string strict = "\"info\": {\"driveMix\": \"0x03\"}, ";
        SimMachine sim{SimMachine::Blank{}};
        // The machine starts blank, so both controllers have to be written before discover() looks
        // for them.
        sim.writeText("{\"controllers\": [{" + (firstMixes ? mixing : strict) + members + "}, {" +
                      (firstMixes ? strict : mixing) + members + "}]}");
        const std::vector<Controller*> controllers = sim.discover();
        ASSERT_EQ(controllers.size(), 2u);
        // Both managers are refreshed before either is asked. If they shared one table, the later
        // refresh would decide for both and one of the two answers would be wrong.
        for (size_t i = 0; i < controllers.size(); ++i) {
            RaidManager* rm = RaidManager::getInstance(controllers[i]);
            ASSERT_NE(rm, nullptr);
            ASSERT_EQ(rm->refresh(), 0);
        }
        for (size_t i = 0; i < controllers.size(); ++i) {
            SCOPED_TRACE(i);
            RaidManager* rm = RaidManager::getInstance(controllers[i]);
            // With firstMixes true, index 0 gives 1 and index 1 gives 0; with it false, the two
            // swap.
            const u8 mixes = (i == 0) == firstMixes ? 1 : 0;
            EXPECT_EQ(rm->getMixTable().getSsdHddMix(), mixes);
            EXPECT_EQ(rm->canMixDrives(rm->getPd(8), rm->getPd(9)), mixes);
        }
    }
}

TEST_F(RmChecks, GlobalSpareCoversArraysItIsLargeEnoughFor) {
    startDefault();
    List<Spare*>* spares = nullptr;
    ASSERT_EQ(rm->getSpareList(&spares), 0);
    ASSERT_EQ(spares->size(), 1u);
    for (u32 i = 0; i < 2; ++i) {
        u8 ok = 9;
        EXPECT_EQ(rm->canSpareArray(spares->get(0), array(i), &ok), 0) << i;
        EXPECT_EQ(ok, 1) << i;
    }
    // Entry 5 is the spare, drive 13. The array needs 1952448512 blocks of a drive, so 1952448511
    // is the largest size that must be refused. The spare list is fetched again because the
    // restart replaced the manager.
    startDefault([](Json& c) { c["drives"][5]["coercedSize"] = 1952448511; });
    ASSERT_EQ(rm->getSpareList(&spares), 0);
    u8 ok = 9;
    EXPECT_EQ(rm->canSpareArray(spares->get(0), array(0), &ok), 0);
    EXPECT_EQ(ok, 0) << "one block short of the array";
}

TEST_F(RmChecks, CopybackFromAnOnlineDrive) {
    // As with dedicated spares, the call returns 0 and ok holds the answer. Sizes one block above
    // and below 2000000 mark the limit, and being a global spare does not rule a target out.
    const struct {
        const char* name;
        std::string third;
        std::string spares;
        u8 ok;
    } cases[] = {
        {"to an unconfigured-good drive", "", "", 1},
        {"to a larger drive", "\"coercedSize\": 2000001", "", 1},
        {"to a smaller drive", "\"coercedSize\": 1999999", "", 0},
        {"to a global spare", "", ", \"spares\": [{\"deviceId\": 10}]", 1},
        {"to a failed drive", "\"state\": \"UBad\"", "", 0},
    };
    for (const auto& c : cases) {
        // The spares text brings its own leading comma, because it is appended behind the last
        // member that mirrorAndSpare() writes.
        startWith(mirrorAndSpare(c.third) + c.spares);
        u8 ok = 9;
        EXPECT_EQ(rm->canCopyback(rm->getPd(8), rm->getPd(10), &ok), 0) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
    }
}

TEST_F(RmChecks, CopybackNeedsASourceInAnArray) {
    startWith(mirrorAndSpare(""));
    u8 ok = 9;
    // The roles are swapped here: drive 10 is in no array and drive 8 is a mirror member.
    EXPECT_EQ(rm->canCopyback(rm->getPd(10), rm->getPd(8), &ok), 0);
    EXPECT_EQ(ok, 0);
}

TEST_F(RmChecks, SpanListsDesignateAGroup) {
    startDefault();
    // Result 0 means that the lists are usable, not that a group was found: drives that are all
    // unconfigured give 0 with a null group. The order of drives within a span does not matter,
    // but a span must name every drive of its array.
    const struct {
        const char* name;
        std::vector<std::vector<u16>> spans;
        int result;
        int group; // -1: none
    } cases[] = {
        {"the mirror's drives", {{8, 9}}, 0, 0},
        {"in another order", {{9, 8}}, 0, 0},
        {"the parity group", {{12, 10, 11}}, 0, 1},
        {"unconfigured drives", {{14, 15}, {16, 17}}, 0, -1},
        {"configured with unconfigured", {{8, 14}}, 1, -1},
        {"unconfigured with configured", {{14, 8}}, 1, -1},
        {"spans of different widths", {{14, 15}, {16}}, 3, -1},
        {"part of an array", {{8}}, 5, -1},
        {"drives of two groups", {{8, 9}, {10, 11}}, 5, -1},
        {"an empty span", {{14, 15}, {}}, 7, -1},
        {"no span", {}, 7, -1},
        {"a null drive", {{8, 0xFFFF}}, 2, -1},
    };
    for (const auto& c : cases) {
        // This non-null marker is never dereferenced. It makes the null expected for unconfigured
        // drives prove that the call wrote it.
        DiskGroup* found = reinterpret_cast<DiskGroup*>(8);
        EXPECT_EQ(rm->findDiskGroupForSpans(spansOf(c.spans), &found), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(found, c.group < 0 ? nullptr : group(u32(c.group))) << c.name;
        }
    }
    DiskGroup* found = nullptr;
    EXPECT_EQ(rm->findDiskGroupForSpans(nullptr, &found), 6);
    ArrayList<ArrayList<PhysicalDevice*>*> withNull(4);
    // spansOf() cannot produce a null span, so the list is built here. A missing span gives 6 like
    // a missing list, while an empty span gives 7 and a null drive 2.
    withNull.add(nullptr);
    EXPECT_EQ(rm->findDiskGroupForSpans(&withNull, &found), 6);
}

// A RAID 10 over arrays of 8, 9 and 10, 11 of the given sizes, its drive using 1000 blocks of each.
std::string spannedMirror(int first, int second) {
    return enclosure() + ", \"drives\": [" + drives(8, 4) + "], \"arrays\": [{\"ref\": 0, \"size\": " +
           std::to_string(first) + ", \"drives\": [8, 9]}, {\"ref\": 1, \"size\": " + std::to_string(second) +
           ", \"drives\": [10, 11]}], \"vds\": [{\"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": "
           "1000}, {\"array\": 1, \"blocks\": 1000}]}]";
}

TEST_F(RmChecks, SpansMustCoverTheWholeGroupWithEqualFreeSpace) {
    startWith(spannedMirror(2000000, 2000000));
    DiskGroup* found = nullptr;
    EXPECT_EQ(rm->findDiskGroupForSpans(spansOf({{8, 9}, {10, 11}}), &found), 0);
    EXPECT_EQ(found, group(0));
    // One complete array of two is not enough. Naming it twice gives the right number of spans but
    // still leaves out drives 10 and 11, so counting spans would not catch it.
    EXPECT_EQ(rm->findDiskGroupForSpans(spansOf({{8, 9}}), &found), 10);
    EXPECT_EQ(rm->findDiskGroupForSpans(spansOf({{8, 9}, {8, 9}}), &found), 10);

    // Arrays of different sizes: the free extents differ.
    startWith(spannedMirror(2000000, 1500000));
    // The free extents are 2000000 - 1000 = 1999000 and 1500000 - 1000 = 1499000 blocks.
    EXPECT_EQ(rm->findDiskGroupForSpans(spansOf({{8, 9}, {10, 11}}), &found), 12);

    // No free space at all.
    startWith(spannedMirror(1000, 1000));
    // Here the extents are equal, 1000 - 1000 = 0 on both arrays, and the result is 11 instead of
    // 12.
    EXPECT_EQ(rm->findDiskGroupForSpans(spansOf({{8, 9}, {10, 11}}), &found), 11);
}

TEST_F(RmChecks, SpanOfADegradedArrayMayLackItsLostDrive) {
    startWith(enclosure() + ", \"drives\": [" + drives(8, 2) +
              "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 65535]}], \"vds\": [{\"raidLevel\": 1, \"state\": 2, "
              "\"spans\": [{\"array\": 0, \"blocks\": 1000}]}]");
    DiskGroup* found = nullptr;
    // 65535 in the array record stands for the lost member, so drive 8 alone names everything that
    // is left. The same span on a healthy mirror gives 5.
    EXPECT_EQ(rm->findDiskGroupForSpans(spansOf({{8}}), &found), 0);
    EXPECT_EQ(found, group(0));
}

} // namespace
