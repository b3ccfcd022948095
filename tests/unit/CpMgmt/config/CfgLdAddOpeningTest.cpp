// The creation processor before it looks at any configuration: the opening checks and the drive lists,
// the parsed addresses resolved span by span, with the refusals and the SSD flags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CpMgmt/CmdPro/config/CfgLdAddCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/config/CfgAddLines.h"
#include "cmdline/TokenCodes.h"
#include "parsers/config/CfgAddParsedObject.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "support/SimHarness.h"

namespace {

// Exposes the SSD flags the creation steps read; runs nothing.
class InspectedCfgLdAddCp : public CfgLdAddCp {
public:
    // The tests call buildDriveLists and openCreation directly, so the full creation never has to
    // run.
    int process(CpController*, ParsedObject*) override { return 0; }
    u8 allSsd() const { return allDrivesSsd; }
    u8 anySsd() const { return anyDriveSsd; }
};

// Holds a controller unit on a simulated machine. SetUp opens it with both settings at 0, and a
// test that needs other values calls open again, which replaces the unit.
class CfgLdAddOpeningTest : public testsupport::SimTest {
protected:
    void SetUp() override {
        testsupport::SimTest::SetUp();
        open(0, 0);
    }
    // The default machine with a shielded drive (252:5), the OEM mode and capability byte 1956.
    void open(u32 oemMode, u32 caps1956) {
        delete unit;
        // Cleared at once because the ASSERT checks below can leave this method early; TearDown
        // would otherwise delete the same unit a second time.
        unit = nullptr;
        // Drops the managers of an earlier open, so that the getInstance call at the end belongs
        // to the controller discovered from the new state.
        RaidManager::releaseAll();
        // Starts again from the fixture, so changes made by an earlier open are gone. The edited
        // state must be written before discoverControllers runs, since the controllers are found
        // from it.
        useFixture("default-machine.json");
        testsupport::Json state = readState();
        state["controllers"][0]["drives"][5]["state"] = 144;
        state["controllers"][0]["oem"]["mode"] = oemMode;
        state["controllers"][0]["info"]["caps1956"] = caps1956;
        writeState(state);
        std::vector<Controller*> controllers = discoverControllers();
        ASSERT_FALSE(controllers.empty());
        // The messages that the tests expect name adapter 0.
        controllers[0]->getControllerId()->setIndex(0);
        // The parsed line given here has no spans and only completes the unit; the tests pass
        // their own parsed objects to the calls they check.
        unit = new CpController(controllers[0], parsedWith({}));
        ASSERT_NE(RaidManager::getInstance(controllers[0]), nullptr);
    }
    void TearDown() override {
        // The unit goes before the base class takes down the simulation it was built on.
        delete unit;
        testsupport::SimTest::TearDown();
    }
    CpController* unit = nullptr;
};

// Each kind of refusal has its own result: 9 for spans of different sizes, 12 for a slot without a
// drive and -1 for a shielded drive. The first of these prints nothing. An enclosure of 0xFFFF
// appears as N/A in the message.
TEST_F(CfgLdAddOpeningTest, ResolvesSpansOrRefuses) {
    // With this value in place of an enclosure number the drive is found by its slot, so slot 6
    // resolves to the same drive as 252:6.
    const u16 kAsked = kEnclosureAsked;
    const u16 kNone = 0xFFFF;
    struct Case {
        const char* what;
        Spans spans;
        int result;
        std::string printed;
        std::vector<std::vector<int>> slots; // of the resolved drives
        // The two flags are built differently: anySsd stays set once a span holds an SSD, while
        // allSsd follows the last span. SSDs in 8 and 9 followed by plain drives in 6 and 7
        // therefore give 0 and 1.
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
        InspectedCfgLdAddCp cp;
        testing::internal::CaptureStdout();
        int result = cp.buildDriveLists(unit, parsed.get());
        // Fetched right after the call, before other checks can print; gtest also allows only one
        // capture of stdout at a time, so each row has to end its own.
        EXPECT_EQ(c.printed, testing::internal::GetCapturedStdout());
        EXPECT_EQ(c.result, result);
        std::vector<std::vector<int>> slots;
        // The lists can be null after a refusal, so the pointer is checked before each use of the
        // size.
        for (u32 s = 0; cp.getDriveLists() && s < cp.getDriveLists()->size(); ++s) {
            slots.push_back({});
            ArrayList<PhysicalDevice*>* drives = cp.getDriveLists()->get(s);
            for (u32 d = 0; d < drives->size(); ++d) {
                u8 slot = 0;
                drives->get(d)->getSlotNumber(&slot);
                slots.back().push_back(slot);
            }
        }
        // After a refusal the lists and flags are not compared; only the result and the message
        // count.
        if (c.result == 0) {
            EXPECT_EQ(c.slots, slots);
            EXPECT_EQ(c.allSsd, cp.allSsd());
            EXPECT_EQ(c.anySsd, cp.anySsd());
        }
    }
}

TEST_F(CfgLdAddOpeningTest, NoSpansAndARebuildDropTheOldLists) {
    InspectedCfgLdAddCp cp;
    std::unique_ptr<CfgAddParsedObject> ssds(parsedWith({{{252, 8}, {252, 9}}}));
    ASSERT_EQ(0, cp.buildDriveLists(unit, ssds.get()));
    // Makes sure the flag was really set, so that the 0 expected below shows a reset and not just
    // the starting value.
    ASSERT_EQ(1, cp.allSsd());
    // Passing false gives the parsed object a null span list, not an empty one. The same processor
    // is used again to show that nothing of the first build remains.
    std::unique_ptr<CfgAddParsedObject> none(parsedWith({}, false));
    EXPECT_EQ(-1, cp.buildDriveLists(unit, none.get()));
    EXPECT_EQ(nullptr, cp.getDriveLists());
    EXPECT_EQ(0, cp.allSsd());
    EXPECT_EQ(0, cp.anySsd());
}

// The rows change one thing at a time against a line that passes. Encryption 3 is accepted only
// with OEM mode 2, and 1 only without it. Power saving 2 is refused when both drives are SSDs but
// passes as soon as one of them is a plain drive.
TEST_F(CfgLdAddOpeningTest, OpeningChecksBeforeAnyConfigurationIsRead) {
    const Spans two = {{{252, 6}, {252, 7}}};
    const Spans twoSpans = {{{252, 6}, {252, 7}}, {{252, 8}, {252, 9}}};
    const Spans ssds = {{{252, 8}, {252, 9}}};
    struct Case {
        const char* what;
        u32 oemMode, caps1956;
        Spans spans;
        // Filled in the order of its fields: level, encryption, PI, number of sizes, power saving.
        // {1, 0, 0, 0, 2} is thus level 1 with power saving 2, and fields left out keep their
        // defaults, such as 25 for power saving.
        Settings settings;
        int result;
        std::string printed;
    } cases[] = {
        {"plain drives", 0, 0, two, Settings(), 0, ""},
        {"secure outside the drive mode", 0, 0, two, {1, 3}, -1, "Invalid input\n"},
        {"drive encryption in the drive mode", 2, 0, two, {1, 1}, -1, "Invalid input\n"},
        {"controller encryption in the drive mode", 2, 0, two, {1, 2}, -1, "Invalid input\n"},
        {"secure in the drive mode", 2, 0, two, {1, 3}, 0, ""},
        {"drive encryption outside it", 0, 0, two, {1, 1}, 0, ""},
        {"PI unsupported", 0, 0, two, {1, 0, 1}, -1, "Adapter Doesn't support PI\n"},
        {"PI supported", 0, 1, two, {1, 0, 1}, 0, ""},
        {"a spanned level on one array", 0, 0, two, {10}, 30,
         "\nAt least two arrays must be specified to configure spanned VD.\n"},
        {"a spanned level on two arrays with sizes", 0, 0, twoSpans, {10, 0, 0, 2}, 0, ""},
        {"a missing drive", 0, 0, {{{252, 6}, {252, 20}}}, Settings(), 12,
         "\nDevice at [252 : 20] is not Disk\n\nAdapter 0: Configure Adapter Failed\n"},
        {"maximum power saving on SSDs only", 0, 0, ssds, {1, 0, 0, 0, 2}, -1,
         "Invalid power savings level input.\n"},
        {"maximum without caching on SSDs only", 0, 0, ssds, {1, 0, 0, 0, 6}, -1,
         "Invalid power savings level input.\n"},
        {"maximum power saving with a plain drive", 0, 0, {{{252, 6}, {252, 8}}}, {1, 0, 0, 0, 2}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // OEM mode and capability byte are part of the simulated state, so the machine is built
        // anew for each row.
        open(c.oemMode, c.caps1956);
        std::unique_ptr<CfgAddParsedObject> parsed(parsedWith(c.spans, true, c.settings));
        InspectedCfgLdAddCp cp;
        CfgAddParsedObject* opened = nullptr;
        testing::internal::CaptureStdout();
        // Resolves the drives as well, so a missing one gives the message and result 12 of
        // buildDriveLists, followed by a line for the adapter.
        int result = cp.openCreation(unit, parsed.get(), &opened);
        EXPECT_EQ(c.printed, testing::internal::GetCapturedStdout());
        EXPECT_EQ(c.result, result);
        // The typed object is handed back in the refused rows too, so a caller has to go by the
        // result and not by this pointer.
        EXPECT_EQ(parsed.get(), opened);
    }
}

// A null parsed object is answered with the message of a failed cast and -1, and the output
// pointer ends up null.
TEST_F(CfgLdAddOpeningTest, OpeningWithoutTheParsedObjectSaysSo) {
    InspectedCfgLdAddCp cp;
    CfgAddParsedObject* opened = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1, cp.openCreation(unit, nullptr, &opened));
    EXPECT_EQ("Adapter #0: Dynamic cast failed on CfgAddParsedObject *.\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(nullptr, opened);
}

} // namespace
