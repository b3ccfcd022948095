// The configuration reports where a read fails: -CfgDsply, -CfgVelotierDsply, -CfgFreeSpaceinfo and
// -LdPdInfo stop at the failing read with its message and status; the free-space and drive-group shows
// refuse a run without a configuration manager and the SSD-cache forms the grammar lets through.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/config/CfgDsplyCp.h"
#include "CpMgmt/CmdPro/config/FreeSpaceInfoCp.h"
#include "CpMgmt/CmdPro/config/ShowDgCp.h"
#include "CpMgmt/CmdPro/config/ShowFreeSpaceCp.h"
#include "CpMgmt/CmdPro/vds/LdPdInfoCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxMachine.h"
#include "cmdline/ObclSubCommands.h"
#include "cmdline/TokenCodes.h"
#include "parsers/config/CfgDsplyParsedObject.h"
#include "parsers/config/FreeSpaceInfoParsedObject.h"
#include "parsers/vds/LdPdInfoParsedObject.h"
#include "raid/RaidManager.h"
#include "support/SimHarness.h"

namespace {

// Comparison starts at 0, so a text shorter than the head is simply unequal and cannot throw.
bool startsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

// The size test must come first: for a shorter text the unsigned subtraction would wrap and
// compare() would throw std::out_of_range.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Controller 0 of a fixture, the faults set after discovery so that they hit the report's own reads.
class ConfigReportsTest : public testsupport::SimTest {
protected:
    // An ASSERT that fails in here ends open() only, not the test that called it. The faults go in
    // last, after discovery and after the manager exists, so that neither step can run into them.
    void open(const std::string& fixture, const std::string& faults) {
        useFixture(fixture);
        std::vector<Controller*> controllers = discoverControllers();
        ASSERT_FALSE(controllers.empty());
        controllers[0]->getControllerId()->setIndex(0);
        controller = controllers[0];
        ASSERT_NE(RaidManager::getInstance(controller), nullptr);
        // The argument is the inside of a JSON array: one fault object, or several with commas
        // between them. An empty text gives "[]", a run without faults.
        mergePatch({{"faults", testsupport::Json::parse("[" + faults + "]")}});
    }
    // The processor's result and what it printed.
    template <class Cp> int run(ParsedObject* parsed, std::string* printed) {
        // Needs open() first, because the controller is taken from the fixture. The processor gets
        // the parsed object back from the unit, and *printed is overwritten, so one string can
        // serve several runs.
        CpController unit(controller, parsed);
        Cp cp;
        testing::internal::CaptureStdout();
        // The result is kept until the capture has ended. gtest allows one stdout capture at a
        // time, so the processor call must stay between the two capture calls.
        const int result = cp.process(&unit, unit.getParsedObject());
        *printed = testing::internal::GetCapturedStdout();
        return result;
    }
    Controller* controller = nullptr;
};

// The repeat of -1 has to outlast one match: the free-space and drive reports run one after the
// other on a single open() and both expect the failure.
const char kInfoFails[] = R"({"opcode": "0x01010000", "repeat": -1, "status": 45})";
const char kConfigFails[] = R"({"opcode": "0x04010000", "repeat": -1, "status": 45})";
const char kRule[] = "==============================================================================\n";
const char kNoRefresh[] = "\nAdapter #0: Failed to initialize RM\n";

} // namespace

// Which read fails decides the result. A failed controller information read becomes -1 with its
// own message, while a failed configuration read hands its status 45 through. Both display tokens
// must behave alike.
TEST_F(ConfigReportsTest, ConfigurationDisplayStopsAtTheFailingRead) {
    struct Case {
        const char* what;
        u16 token;
        const char* faults;
        int result;
        // With a null tail the output must equal this text exactly. Otherwise it need only begin
        // with it, since the header printed between head and tail is not spelled out.
        const char* head; // the whole output when tail is null
        const char* tail;
    } cases[] = {
        {"controller information", TOKEN_ADPCFGDISP, kInfoFails, -1,
         "Adapter #0: Failed to Perform get/print controller properties Operation.\n", nullptr},
        {"controller information, Velotier display", TOKEN_VELOTIERDSPLY, kInfoFails, -1,
         "Adapter #0: Failed to Perform get/print controller properties Operation.\n", nullptr},
        {"configuration after the header", TOKEN_ADPCFGDISP, kConfigFails, 45, kRule, kNoRefresh},
        {"configuration after the header, Velotier display", TOKEN_VELOTIERDSPLY, kConfigFails, 45, kRule,
         kNoRefresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("default-machine.json", c.faults);
        std::string printed;
        EXPECT_EQ(run<CfgDsplyCp>(new CfgDsplyParsedObject(c.token, 0), &printed), c.result);
        if (c.tail == nullptr) {
            EXPECT_EQ(printed, c.head);
        } else {
            EXPECT_TRUE(startsWith(printed, c.head)) << printed;
            EXPECT_TRUE(endsWith(printed, c.tail)) << printed;
            // Head and tail leave the middle unchecked; this shows that no drive group was listed
            // before the stop.
            EXPECT_EQ(printed.find("DISK GROUP"), std::string::npos) << printed;
        }
        // The next case opens the fixture again with other faults and must get a new manager, not
        // the one created for this case.
        RaidManager::releaseAll();
    }
}

// A wrong parsed object is refused before anything is read.
TEST_F(ConfigReportsTest, WrongParsedObjectIsACastFailure) {
    // No faults here, so the -1 can only come from the type of the parsed object.
    open("default-machine.json", "");
    std::string printed;
    EXPECT_EQ(run<CfgDsplyCp>(new LdPdInfoParsedObject(TOKEN_LDPDINFO, 0), &printed), -1);
    EXPECT_EQ(printed, "Adapter #0: Dynamic cast failed on CfgDsplyParsedObject *.\n");
    EXPECT_EQ(run<FreeSpaceInfoCp>(new LdPdInfoParsedObject(TOKEN_LDPDINFO, 0), &printed), -1);
    EXPECT_EQ(printed, "Adapter #0: Dynamic cast failed on FreeSpaceInfoParsedObject *.\n");
    // The opcode is the one in kInfoFails. An empty list means that neither processor sent a
    // controller information read before refusing.
    EXPECT_TRUE(packetsOf(0x01010000).empty());
}

TEST_F(ConfigReportsTest, FreeSpaceAndDriveReportsStopWhenTheConfigurationCannotBeRead) {
    open("default-machine.json", kConfigFails);
    std::string printed;
    // Here the failure text is the whole output: unlike the configuration display, these two
    // reports print no header before the read that fails.
    EXPECT_EQ(run<FreeSpaceInfoCp>(new FreeSpaceInfoParsedObject(TOKEN_ADPFREESPACEINFO, 0), &printed), 45);
    EXPECT_EQ(printed, kNoRefresh);
    EXPECT_EQ(run<LdPdInfoCp>(new LdPdInfoParsedObject(TOKEN_LDPDINFO, 0), &printed), 45);
    EXPECT_EQ(printed, kNoRefresh);
}

// Without a controller there is no configuration manager: status 255 with the command's failure text.
TEST_F(ConfigReportsTest, ShowsWithoutManagerFail) {
    initWriters();
    CmdObject command;
    // The parsed object only fills the constructor's parameter; the shows below are handed the
    // command object instead.
    CpController unit(nullptr, new CfgDsplyParsedObject(TOKEN_ADPCFGDISP, 0));
    // Status code and text are static and shared by the commands. Without the reset before each
    // show, the text of an earlier one could satisfy the check.
    ObCliRootCp::statusCode = 0;
    ObCliRootCp::statusText.clear();
    ShowFreeSpaceCp freeSpace(TOKEN_CPID_SHOW_FREESPACE);
    EXPECT_EQ(freeSpace.process(&unit, &command), 255);
    EXPECT_EQ(ObCliRootCp::statusText, "Show Freespace Failed");
    ObCliRootCp::statusCode = 0;
    ObCliRootCp::statusText.clear();
    ShowDgCp groups(TOKEN_CPID_SHOW_DG);
    EXPECT_EQ(groups.process(&unit, &command), 255);
    EXPECT_EQ(ObCliRootCp::statusText, "Show Diskgroup Failed");
    // A null command ends in the same 255 as a run without a manager.
    EXPECT_EQ(groups.process(&unit, nullptr), 255);
    // The statics outlive this test, so they are put back for the tests that follow in the
    // process.
    ObCliRootCp::statusCode = 0;
    ObCliRootCp::statusText.clear();
}

namespace {

// Adds nothing of its own; the separate name gives these cases the object-syntax fixture, with its
// unit, command and add(), in place of the report fixture above.
class DriveGroupShowTest : public cpmgmttest::ObjectSyntaxMachineTest {};

} // namespace

// cc|velotier only for /dall and never with all: refused before any report is built.
TEST_F(DriveGroupShowTest, SsdCacheFormsOutsideDallAreRefused) {
    struct Case {
        const char* what;
        const char* group;
        // The mark, not the number, makes a group "all": /dall and /d581 both carry 581, yet with
        // the same cc object the first succeeds and the second is refused with 255.
        ObjectMark mark;                                  // ALL: dall
        std::vector<std::pair<u16, std::string>> objects; // after the drive group
        int result;
    } cases[] = {
        {"/d0 show cc", "0", ObjectMark::NONE, {{TOKEN_VELOTIER, "cc"}}, 255},
        {"/dall show all cc", "581", ObjectMark::ALL, {{TOKEN_ALL, "276"}, {TOKEN_VELOTIER, "cc"}}, 255},
        {"/dall show cc", "581", ObjectMark::ALL, {{TOKEN_VELOTIER, "cc"}}, 0},
        {"/d581 show cc", "581", ObjectMark::NONE, {{TOKEN_VELOTIER, "cc"}}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one command object, so the objects of the previous line have to go
        // before the new ones are added.
        command.getObjectList()->clear();
        add(TOKEN_OBJ_DG, c.group, c.mark);
        for (const auto& o : c.objects) {
            add(o.first, o.second);
        }
        // The response data is shared as well. It must start empty, or the last check of the loop
        // would see the output of an earlier case.
        sharedResponseData()->Clear();
        ObCliRootCp::statusCode = 0;
        ObCliRootCp::statusText.clear();
        ShowDgCp cp(TOKEN_CPID_SHOW_DG);
        EXPECT_EQ(cp.process(unit, &command), c.result);
        EXPECT_EQ(ObCliRootCp::statusText, c.result ? "Show Diskgroup Failed" : "Show Diskgroup Succeeded");
        // A refusal must leave no partial report behind, and the accepted form must have written
        // one.
        EXPECT_EQ(sharedResponseData()->Empty(), c.result != 0);
    }
}
