// The drives an object path names, in enclosure and slot order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CpMgmt/CpController.h"
#include "CpMgmt/ObCliRootCp.h"
#include "CpMgmt/ObjectSyntaxMachine.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/json/Output.h"
#include "parsers/PlainParsedObject.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"

namespace {

// Resolves object paths and selections against a simulated controller and checks which drives come
// back, in which order, and which refusals are printed. A test fills the fixture's command with
// add and addAll, and resolve passes it to the root processor, writes the closing envelope and
// returns the drives as number pairs. The selection tests skip resolve and ask the root processor
// about a view of the object list directly. Status text and detailed status rows are shared beyond
// one call, so a test that resolves repeatedly has to clear them. The last fixture changes the
// machine description itself to get a second enclosure.
PLAIN_PARSED_OBJECT(ResolverParsedObject);

class DriveResolverTest : public cpmgmttest::ObjectSyntaxMachineTest {
protected:
    // Resolves the path; returns the drives as (enclosure, slot) and what was printed.
    std::vector<std::pair<int, int>> resolve(int* result, std::string* printed) {
        // The 4 does not limit the result: a path for all enclosures and slots brings back twelve
        // drives.
        ArrayList<PhysicalDevice*> drives(4);
        // Capturing starts before the resolver, because a failing path makes it print an envelope
        // of its own.
        testing::internal::CaptureStdout();
        *result = root.resolveDrives(unit, &command, &drives);
        // The rows show in the envelope the dispatcher writes after the resolver, with the resolver's
        // status text when it recorded one.
        root.writeResult(1, ObCliRootCp::statusText.empty() ? std::string("rows") : ObCliRootCp::statusText);
        // The frame has to be closed while output is still captured, or its end would be missing
        // from the text.
        closeJsonFrame();
        *printed = testing::internal::GetCapturedStdout();
        // The pairs keep the order of the resolved list, so comparing vectors also checks the
        // sorting.
        std::vector<std::pair<int, int>> out;
        for (u32 i = 0; i < drives.size(); ++i) {
            u16 e = 0;
            u8 s = 0;
            drives.get(i)->getEnclDeviceId(&e);
            drives.get(i)->getSlotNumber(&s);
            out.push_back({e, s});
        }
        return out;
    }
    // Looks a virtual drive up by its position in the manager's list. The result is null when
    // there is no list or the index is past its end, so tests assert on it before use.
    VirtualDisk* vd(u32 index) {
        List<VirtualDisk*>* vds = nullptr;
        EXPECT_EQ(manager->getVdList(&vds), 0);
        return vds && index < vds->size() ? vds->get(index) : nullptr;
    }
    PhysicalDevice* pd(u16 deviceId) { return manager->getPd(deviceId); }

    ObCliRootCp root;
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// One found drive is enough for result 0. Slot 3 comes back as a drive, while slot 20 leaves a row
// in the detailed status.
TEST_F(DriveResolverTest, SlotsOfOneEnclosureWithAMissingOne) {
    add(TOKEN_OBJ_ENCLOSURE, "252");
    add(TOKEN_OBJ_SLOT, "3");
    add(TOKEN_OBJ_SLOT, "20");
    int result = 9;
    std::string out;
    EXPECT_EQ(resolve(&result, &out), (std::vector<std::pair<int, int>>{{252, 3}}));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(has(out, "\"Drive\" : \"/c0/e252/s20\"")) << out;
    EXPECT_TRUE(has(out, "\"ErrMsg\" : \"Drive not found\"")) << out;
    EXPECT_TRUE(has(out, "\"ErrCd\" : 1001")) << out;
    // The closing quote in the pattern ends the slot number, so a longer one such as s30 would not
    // match.
    EXPECT_FALSE(has(out, "/c0/e252/s3\"")) << out;
}

// With the enclosure unknown there are no slots to walk through, so a single row stands for the
// whole path with sALL as its slot. No drive is left, which makes the result -1.
TEST_F(DriveResolverTest, UnknownEnclosureWithAllSlots) {
    add(TOKEN_OBJ_ENCLOSURE, "9");
    addAll(TOKEN_OBJ_SLOT);
    int result = 0;
    std::string out;
    EXPECT_TRUE(resolve(&result, &out).empty());
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(out, "\"Drive\" : \"/c0/e9/sALL\"")) << out;
    EXPECT_TRUE(has(out, "\"ErrMsg\" : \"Enclosure 9 not found\"")) << out;
    EXPECT_TRUE(has(out, "\"Description\" : \"No drive found!\"")) << out;
    // The resolver's own envelope is the only one.
    EXPECT_FALSE(has(out, "\"rows\"")) << out;
}

TEST_F(DriveResolverTest, AllEnclosuresAndSlotsInOrder) {
    addAll(TOKEN_OBJ_ENCLOSURE);
    addAll(TOKEN_OBJ_SLOT);
    int result = 9;
    std::string out;
    std::vector<std::pair<int, int>> drives = resolve(&result, &out);
    EXPECT_EQ(result, 0);
    // This has to stop the test on a wrong count, since the loop below indexes twelve entries.
    ASSERT_EQ(drives.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(drives[i], std::make_pair(252, i));
    }
}

// An empty list is not a failure here. Nothing that the path names by number is missing, so the
// result is 0 and there is no status row, unlike the unknown enclosure above.
TEST_F(DriveResolverTest, PathWithoutEnclosureFindsNoEnclosedDrive) {
    addNoEnclosure();
    addAll(TOKEN_OBJ_SLOT);
    int result = 9;
    std::string out;
    EXPECT_TRUE(resolve(&result, &out).empty());
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(has(out, "Detailed Status")) << out;
}

TEST_F(DriveResolverTest, NumbersThatDoNotFitTheirFieldAddressNothing) {
    // Slot 256 would be slot 0 as a byte, enclosure 65788 would be 252 in 16 bits.
    add(TOKEN_OBJ_ENCLOSURE, "252");
    // Two enclosures and one slot give two addresses, and each gets its own row: for 252 the drive
    // is missing, for 65788 the enclosure itself.
    add(TOKEN_OBJ_ENCLOSURE, "65788");
    add(TOKEN_OBJ_SLOT, "256");
    int result = 0;
    std::string out;
    EXPECT_TRUE(resolve(&result, &out).empty());
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(out, "\"Drive\" : \"/c0/e252/s256\"")) << out;
    EXPECT_TRUE(has(out, "\"Drive\" : \"/c0/e65788/s256\"")) << out;
    EXPECT_TRUE(has(out, "\"ErrMsg\" : \"Enclosure 65788 not found\"")) << out;
    EXPECT_TRUE(has(out, "No drive found!")) << out;
}

// The numbers behind the grammar's marks, typed, are an enclosure or a slot like any other.
TEST_F(DriveResolverTest, TypedMarkNumbersNameTheirOwnObject) {
    struct Case {
        const char* enclosure;
        const char* slot; // null: sall
        const char* drive;
        const char* message;
    } cases[] = {
        {"581", nullptr, "/c0/e581/sALL", "Enclosure 581 not found"},
        {"65535", "0", "/c0/e65535/s0", "Enclosure 65535 not found"},
        {"52428", "0", "/c0/e52428/s0", "Enclosure 52428 not found"},
        {"65534", "0", "/c0/e65534/s0", "Enclosure 65534 not found"},
        {"252", "581", "/c0/e252/s581", "Drive not found"},
    };
    // The fixture's command and the two status stores live across the cases. Without clearing
    // them, the path would grow with each case and rows of an earlier case could satisfy the
    // checks of a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drive);
        command.getObjectList()->clear();
        sharedDetailedStatus()->Clear();
        ObCliRootCp::statusText.clear();
        add(TOKEN_OBJ_ENCLOSURE, c.enclosure);
        if (c.slot) {
            add(TOKEN_OBJ_SLOT, c.slot);
        } else {
            addAll(TOKEN_OBJ_SLOT);
        }
        int result = 0;
        std::string out;
        EXPECT_TRUE(resolve(&result, &out).empty());
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(has(out, std::string("\"Drive\" : \"") + c.drive + "\"")) << out;
        EXPECT_TRUE(has(out, std::string("\"ErrMsg\" : \"") + c.message + "\"")) << out;
    }
}

// The two questions differ: allSelectedVdsExist fails as soon as one reference has no drive, here
// 3, while isVdSelected looks for the given drive in the selection and ignores the other
// references.
TEST_F(DriveResolverTest, VirtualDriveSelections) {
    ASSERT_NE(vd(0), nullptr);
    ASSERT_NE(vd(1), nullptr);
    add(TOKEN_OBJ_VD, "1");
    add(TOKEN_OBJ_VD, "3");
    ObjectListView view(command.getObjectList());
    EXPECT_FALSE(root.allSelectedVdsExist(&view));
    EXPECT_TRUE(root.isVdSelected(vd(1), &view));
    EXPECT_FALSE(root.isVdSelected(vd(0), &view));

    CmdObject existing;
    // The list receives addresses of local objects, so these keys must outlive the calls that read
    // the view.
    KeyValue zero(TOKEN_OBJ_VD, "0");
    KeyValue one(TOKEN_OBJ_VD, "1");
    existing.getObjectList()->push_back(&zero);
    existing.getObjectList()->push_back(&one);
    ObjectListView both(existing.getObjectList());
    EXPECT_TRUE(root.allSelectedVdsExist(&both));
    // Reference 256 is not virtual drive 0.
    CmdObject wide;
    KeyValue big(TOKEN_OBJ_VD, "256");
    wide.getObjectList()->push_back(&big);
    ObjectListView wideView(wide.getObjectList());
    EXPECT_FALSE(root.allSelectedVdsExist(&wideView));
    EXPECT_FALSE(root.isVdSelected(vd(0), &wideView));
}

// Group numbers 0 and 2 are selected. A group is compared by number, whereas drives and virtual
// drives are judged by the group they belong to.
TEST_F(DriveResolverTest, DriveGroupSelections) {
    add(TOKEN_OBJ_DG, "0");
    add(TOKEN_OBJ_DG, "2");
    ObjectListView view(command.getObjectList());
    EXPECT_TRUE(root.isDgSelected(2, &view));
    EXPECT_FALSE(root.isDgSelected(1, &view));
    ASSERT_NE(pd(8), nullptr);
    EXPECT_TRUE(root.isDriveInSelectedDgs(pd(8), &view));
    EXPECT_FALSE(root.isDriveInSelectedDgs(pd(10), &view));
    EXPECT_TRUE(root.isVdInSelectedDgs(vd(0), &view));
    EXPECT_FALSE(root.isVdInSelectedDgs(vd(1), &view));

    CmdObject all;
    // The mark makes this entry mean every group. The text 581 alone would be an ordinary number,
    // as the typed cases for enclosures and slots show.
    KeyValue every(TOKEN_OBJ_DG, "581", ObjectMark::ALL);
    all.getObjectList()->push_back(&every);
    ObjectListView allView(all.getObjectList());
    EXPECT_TRUE(root.isVdInSelectedDgs(vd(1), &allView));
    EXPECT_TRUE(root.isDriveInSelectedDgs(pd(10), &allView));
    // Selecting every group still does not take in drive 14, so the mark is not a match for just
    // any drive.
    EXPECT_FALSE(root.isDriveInSelectedDgs(pd(14), &allView));
}

// A list is refused when one of its drives is absent, and wide numbers are not cut down to fit:
// 256 stays different from slot 0, 65788 from enclosure 252. A list without drives has nothing
// missing and passes.
TEST_F(DriveResolverTest, DriveListsOfANewVirtualDrive) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> drives; // slot, enclosure
        bool exist;
    } cases[] = {
        {"two present", {{"0", "252"}, {"1", "252"}}, true},
        {"slot 20 absent", {{"0", "252"}, {"20", "252"}}, false},
        {"slot 256 is not slot 0", {{"256", "252"}}, false},
        {"enclosure 65788 is not 252", {{"0", "65788"}}, false},
        {"slot 581 is one slot, not every one", {{"581", "252"}}, false},
        {"enclosure 52428 is a number, not a question", {{"0", "52428"}}, false},
        {"no drive list", {}, true},
    };
    for (const Case& c : cases) {
        CmdObject list;
        std::vector<KeyValue*> owned;
        // A drive is entered as two neighbouring keys, the slot under the drive token first and
        // its enclosure second. The test keeps ownership through the vector, because the list
        // holds bare pointers.
        for (auto& d : c.drives) {
            owned.push_back(new KeyValue(TOKEN_OBJ_PD, d.first));
            list.getObjectList()->push_back(owned.back());
            owned.push_back(new KeyValue(TOKEN_OBJ_ENCLOSURE, d.second));
            list.getObjectList()->push_back(owned.back());
        }
        ObjectListView view(list.getObjectList());
        EXPECT_EQ(root.allSelectedDrivesExist(&view), c.exist) << c.name;
        for (KeyValue* k : owned) {
            delete k;
        }
    }
}

// Only the asked value is replaced, here by 252. A concrete number such as 8 passes through
// unchanged with result 0.
TEST_F(DriveResolverTest, EnclosureAskedResolvesToTheOnlyOne) {
    u16 id = kEnclosureAsked;
    EXPECT_EQ(CommandProcessor::resolveEnclosureId(unit, &id), 0);
    EXPECT_EQ(id, 252);
    id = 8;
    EXPECT_EQ(CommandProcessor::resolveEnclosureId(unit, &id), 0);
    EXPECT_EQ(id, 8);
}

// The comparison takes pointers to the list entries, and two null entries count as equal.
TEST(DriveOrderTest, EnclosureThenSlot) {
    PhysicalDevice* none = nullptr;
    EXPECT_EQ(compareDrivesByEnclosureSlot(&none, &none), 0);
}

namespace {

class EnclosureAskedTest : public testsupport::SimTest {
protected:
    void SetUp() override { initWriters(); }
    // Resolves "?" on controller 0 of the default machine with its enclosure list changed.
    int resolveAsked(const std::string& enclosures, u16* id, std::string* printed) {
        std::string state =
            testsupport::readFile(std::string(ARCO_SOURCE_DIR) + "/tests/e2e/fixtures/default-machine.json");
        size_t at = state.find("\"enclosures\": [");
        EXPECT_NE(at, std::string::npos);
        // The search text is 15 characters long, so the addition lands just behind the opening
        // bracket and before the existing enclosure. That is why the caller's text ends with a
        // comma.
        state.insert(at + 15, enclosures);
        useState(state);
        std::vector<Controller*> controllers = discoverControllers();
        EXPECT_FALSE(controllers.empty());
        CpController unit(controllers[0], new ResolverParsedObject(TOKEN_SHOW, 0));
        // Capturing begins after discovery, so the text holds what the resolving prints and
        // nothing earlier.
        testing::internal::CaptureStdout();
        int result = CommandProcessor::resolveEnclosureId(&unit, id);
        *printed = testing::internal::GetCapturedStdout();
        // Managers are kept outside this call and belong to the changed machine, so they are
        // released before another test uses a different one.
        RaidManager::releaseAll();
        return result;
    }
};

} // namespace

// With 253 added beside the existing enclosure there is no single answer. The call returns 1 and
// leaves the asked value in place, so a caller has to check the result before using the id.
TEST_F(EnclosureAskedTest, SeveralEnclosuresLeaveItUnresolved) {
    u16 id = kEnclosureAsked;
    std::string out;
    EXPECT_EQ(resolveAsked("{\"deviceId\": 253, \"index\": 1, \"slots\": 4}, ", &id, &out), 1);
    EXPECT_EQ(id, kEnclosureAsked);
    EXPECT_EQ(out, "Enclosure ID could not be resolved. \nMultiple enclosures detected.\n");
}
