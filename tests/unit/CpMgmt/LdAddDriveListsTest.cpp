// The creation processor's drive lists: the parsed addresses resolved to the controller's drives, span by
// span, with the refusals for unequal spans, missing drives and shielded drives, and the SSD flags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CpMgmt/CmdPro/LdAddCp.h"
#include "CpMgmt/CpController.h"
#include "cmdline/TokenCodes.h"
#include "parsers/CfgAddParsedObject.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "support/SimHarness.h"

namespace {

// Builds the drive lists of a creation command on a simulated controller and compares the result
// code, the printed refusal, the resolved slots and the SSD flags. The spans of a case are written
// as enclosure and slot pairs, parsedWith turns them into a parsed object, and buildDriveLists
// resolves that against the unit made in SetUp. The processor keeps the lists and flags as its own
// state, so cases use a fresh one, and a separate test reuses one to see the old state dropped.
typedef std::vector<std::vector<std::pair<u16, u8>>> Spans;

// Exposes the SSD flags the creation steps read; runs nothing.
class InspectedLdAddCp : public LdAddCp {
public:
    int process(CpController*, ParsedObject*) override { return 0; }
    u8 allSsd() const { return allDrivesSsd; }
    u8 anySsd() const { return anyDriveSsd; }
};

// An empty spans value still passes a list with no entries, whereas withSpans set to false passes
// a null list.
CfgAddParsedObject* parsedWith(const Spans& spans, bool withSpans = true) {
    SpanList list(4);
    for (const auto& span : spans) {
        PdIdList* drives = new PdIdList(4);
        for (const auto& d : span) {
            drives->add(new PdIdListObject(d.first, d.second, -1, -1));
        }
        list.add(drives);
    }
    SizeList sizes(4);
    PdIdList spares(4);
    CfgAddParsedObject* po = new CfgAddParsedObject(TOKEN_ADPCFGADD, 1, 0, 0, 255, 255, 255, 255, 0xFFFF, &sizes,
                                                    withSpans ? &list : nullptr, &spares, 0, 25, 0, 255, 0);
    // The span lists are freed here while the parsed object lives on, so it must not depend on
    // them after its construction.
    for (u32 i = 0; i < list.size(); ++i) {
        deletePdIdList(list.get(i));
    }
    return po;
}

class LdAddDriveListsTest : public testsupport::SimTest {
protected:
    void SetUp() override {
        testsupport::SimTest::SetUp();
        useFixture("default-machine.json");
        // a shielded drive
        testsupport::Json state = readState();
        state["controllers"][0]["drives"][5]["state"] = 144;
        writeState(state);
        // Discovery follows the state change, so the controller is read with the drive at slot 5
        // already shielded.
        std::vector<Controller*> controllers = discoverControllers();
        ASSERT_FALSE(controllers.empty());
        controllers[0]->getControllerId()->setIndex(0);
        unit = new CpController(controllers[0], parsedWith({}));
        ASSERT_NE(RaidManager::getInstance(controllers[0]), nullptr);
    }
    // The unit goes before the managers, and the base's tear-down comes last, in reverse of the
    // set-up.
    void TearDown() override {
        delete unit;
        RaidManager::releaseAll();
        testsupport::SimTest::TearDown();
    }
    CpController* unit = nullptr;
};

TEST_F(LdAddDriveListsTest, ResolvesSpansOrRefuses) {
    // Stands for an enclosure left open in the command. It resolves to 252, the one the case's
    // other drive names.
    const u16 kAsked = 0xCCCC;
    // Stands for no enclosure at all, which the refusal prints as N/A.
    const u16 kNone = 0xFFFF;
    struct Case {
        const char* what;
        Spans spans;
        int result;
        std::string printed;
        std::vector<std::vector<int>> slots; // of the resolved drives
        // A list with one SSD and one other drive gives 0 and 1. With SSDs in the first span and
        // none in the last, anySsd stays 1 while allSsd ends at 0.
        u8 allSsd, anySsd;
    } cases[] = {
        {"two plain drives", {{{252, 6}, {252, 7}}}, 0, "", {{6, 7}}, 0, 0},
        {"two SSDs", {{{252, 8}, {252, 9}}}, 0, "", {{8, 9}}, 1, 1},
        {"one SSD of two", {{{252, 6}, {252, 8}}}, 0, "", {{6, 8}}, 0, 1},
        {"the last span decides all-SSD", {{{252, 8}, {252, 9}}, {{252, 6}, {252, 7}}}, 0, "", {{8, 9}, {6, 7}}, 0, 1},
        {"an asked enclosure", {{{kAsked, 6}, {252, 7}}}, 0, "", {{6, 7}}, 0, 0},
        {"spans of different sizes", {{{252, 6}, {252, 7}}, {{252, 8}}}, 9, "", {{6, 7}}, 0, 0},
        {"no drive at the slot", {{{252, 6}, {252, 20}}}, 12, "\nDevice at [252 : 20] is not Disk\n", {}, 0, 0},
        {"no enclosure", {{{kNone, 6}}}, 12, "\nDevice at [N/A : 6] is not Disk\n", {}, 0, 0},
        {"a shielded drive", {{{252, 6}, {252, 5}}}, -1,
         "Cannot create configuration with disks in Shielded state. \n", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CfgAddParsedObject> parsed(parsedWith(c.spans));
        InspectedLdAddCp cp;
        testing::internal::CaptureStdout();
        int result = cp.buildDriveLists(unit, parsed.get());
        EXPECT_EQ(c.printed, testing::internal::GetCapturedStdout());
        EXPECT_EQ(c.result, result);
        std::vector<std::vector<int>> slots;
        // A refused build can leave no lists at all, so the pointer is tested on each round before
        // the size.
        for (u32 s = 0; cp.getDriveLists() && s < cp.getDriveLists()->size(); ++s) {
            slots.push_back({});
            ArrayList<PhysicalDevice*>* drives = cp.getDriveLists()->get(s);
            for (u32 d = 0; d < drives->size(); ++d) {
                u8 slot = 0;
                drives->get(d)->getSlotNumber(&slot);
                slots.back().push_back(slot);
            }
        }
        // Slots and flags are compared for successful builds alone; after a refusal the code and
        // the text count.
        if (c.result == 0) {
            EXPECT_EQ(c.slots, slots);
            EXPECT_EQ(c.allSsd, cp.allSsd());
            EXPECT_EQ(c.anySsd, cp.anySsd());
        }
    }
}

// The first build has to succeed and set the flags, or there would be nothing to drop. The null
// span list then gives -1 and clears both the lists and the flags of the same processor.
TEST_F(LdAddDriveListsTest, NoSpansAndARebuildDropTheOldLists) {
    InspectedLdAddCp cp;
    std::unique_ptr<CfgAddParsedObject> ssds(parsedWith({{{252, 8}, {252, 9}}}));
    ASSERT_EQ(0, cp.buildDriveLists(unit, ssds.get()));
    ASSERT_EQ(1, cp.allSsd());
    std::unique_ptr<CfgAddParsedObject> none(parsedWith({}, false));
    EXPECT_EQ(-1, cp.buildDriveLists(unit, none.get()));
    EXPECT_EQ(nullptr, cp.getDriveLists());
    EXPECT_EQ(0, cp.allSsd());
    EXPECT_EQ(0, cp.anySsd());
}

} // namespace
