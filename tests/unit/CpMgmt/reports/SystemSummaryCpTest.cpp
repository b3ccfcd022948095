// -ShowSummary against the simulator: the console and file forms, the controller status word, the
// battery section, the file's creation and appending across the controllers of a run, and the
// failures that end the summary.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/reports/ShowSummaryCp.h"
#include "CpMgmt/CpController.h"
#include "cmdline/TokenCodes.h"
#include "parsers/reports/ShowSummaryPo.h"
#include "raid/RaidManager.h"
#include "support/SimHarness.h"

namespace {

// Runs -ShowSummary against simulated controllers and checks the returned status, the console text
// and the file it writes. open() loads a fixture, edits it, finds the controllers and refreshes
// their managers, and only then sets faults; run() makes one controller's summary, on the console
// for an empty name and otherwise in that file. open() must come first, since run() picks from the
// list it fills. A file run that succeeds leaves the console empty, so captured text there is an
// error message.
bool has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// The search goes on one character after each hit, so overlapping hits count too: aa is in aaa
// twice.
size_t countOf(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

class SystemSummaryCpTest : public testsupport::SimTest {
protected:
    // The fixture's controllers numbered from 0 (the first one edited first), refreshed as the command loop
    // does; the faults are set afterwards, so that they hit the summary's own reads.
    void open(const std::string& fixture, const std::string& faults = "",
              const std::function<void(testsupport::Json&)>& edit = nullptr) {
        // Loops call open() once for each case, so what the former one held is let go before the
        // fixture changes.
        release();
        useFixture(fixture);
        if (edit) {
            // The edit must be in the state before the controllers are discovered and refreshed,
            // or the summary could show values from before it.
            testsupport::Json doc = readState();
            edit(doc["controllers"][0]);
            writeState(doc);
        }
        controllers = discoverControllers();
        // A failed ASSERT leaves open() only, not the test that called it; at() in run() then
        // throws instead of reading past the list.
        ASSERT_FALSE(controllers.empty());
        for (size_t i = 0; i < controllers.size(); ++i) {
            controllers[i]->getControllerId()->setIndex(u8(i));
            ASSERT_NE(RaidManager::getInstance(controllers[i]), nullptr);
            RaidManager::getInstance(controllers[i])->refresh();
        }
        if (!faults.empty()) {
            // The brackets make a JSON list of what the caller wrote, so several faults can be
            // given, separated by commas.
            mergePatch({{"faults", testsupport::Json::parse("[" + faults + "]")}});
        }
    }
    // The summary of one controller: its result and what reached the console.
    int run(u8 adapter, const std::string& file, std::string* printed) {
        // An empty name sets the flag behind it to 0 and selects the console form; a name sets it
        // to 1.
        CpController unit(controllers.at(adapter),
                          new ShowSummaryPo(TOKEN_SHOWSUMMARY, file, file.empty() ? 0 : 1, adapter));
        ShowSummaryCp cp;
        testing::internal::CaptureStdout();
        const int result = cp.process(&unit, unit.getParsedObject());
        *printed = testing::internal::GetCapturedStdout();
        return result;
    }
    std::vector<Controller*> controllers;
};

const char kStatusLine[] = "                 Status            : ";

} // namespace

// The console form carries blanks that the file form lacks: "Target Id 0 ,VD name" here and
// "Target Id 0,VD name" there, and likewise after the RAID level and the slot.
TEST_F(SystemSummaryCpTest, ConsoleFormPiecesTheNumbersWithTheirBlank) {
    open("default-machine.json");
    std::string out;
    ASSERT_EQ(0, run(0, "", &out));
    EXPECT_EQ(0u, out.find("System\n\tOperating System:  ")) << out;
    EXPECT_TRUE(has(out, "\tCLI Version: 1.02.08\n\nHardware\n        Controller\n")) << out;
    EXPECT_TRUE(has(out, "                 ProductName       : VOR SAS3 RAID 8P(Bus 2, Dev 0)\n")) << out;
    EXPECT_TRUE(has(out, std::string(kStatusLine) + "Optimal\n        BBU\n")) << out;
    EXPECT_TRUE(has(out, "Connector          : Port 0 - 3<Unknown><Encl Pos 1 >: Slot 0 \n")) << out;
    EXPECT_TRUE(has(out, "                Virtual drive      : Target Id 0 ,VD name System\n")) << out;
    EXPECT_TRUE(has(out, "                RAID Level         : 1 \n")) << out;
    // No driver on this machine: no driver line at all.
    EXPECT_FALSE(has(out, "Driver Version")) << out;
}

TEST_F(SystemSummaryCpTest, ControllerStatusWordAndBatterySection) {
    using testsupport::Json;
    // The edit returned here keeps only the pointer, which is enough because the states passed in
    // are string literals.
    auto driveState = [](const char* state) {
        return [state](Json& c) { c["drives"][6]["state"] = state; };
    };
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        const char* status;
        // Separate from the status word: without a battery the section is missing, yet the status
        // stays Optimal.
        bool battery;
    } cases[] = {
        {"default machine", nullptr, "Optimal", true},
        {"no battery", [](Json& c) { c["battery"]["present"] = false; }, "Optimal", false},
        {"battery asking for a learn cycle", [](Json& c) { c["battery"]["fwStatus"] = 32; }, "Need Attention", true},
        {"failed drive", driveState("Failed"), "Need Attention", true},
        {"unconfigured bad drive", driveState("UBad"), "Need Attention", true},
        {"offline drive", driveState("Offline"), "Need Attention", true},
        {"hot spare", driveState("HotSpare"), "Optimal", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("default-machine.json", "", c.edit);
        std::string out;
        ASSERT_EQ(0, run(0, "", &out));
        // The line end makes this a match of the whole status; a longer one that begins the same
        // would fail.
        EXPECT_TRUE(has(out, std::string(kStatusLine) + c.status + "\n")) << out;
        EXPECT_EQ(c.battery, has(out, "        BBU\n")) << out;
        EXPECT_EQ(c.battery, has(out, "BBU Type")) << out;
    }
}

TEST_F(SystemSummaryCpTest, FileOfARunIsCreatedByTheFirstControllerAndAppendedByTheNext) {
    open("legacy-two-controllers.json");
    ASSERT_EQ(2u, controllers.size());
    const std::string name = dir.file("summary.txt");
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the first run, and its absence afterwards proves that the file was started anew.
    std::ofstream(name) << "left over from before\n";
    std::string out;
    ASSERT_EQ(0, run(0, name, &out));
    EXPECT_EQ("", out);
    // Same name, next controller: its part goes after the first, which is why two System heads are
    // counted below.
    ASSERT_EQ(0, run(1, name, &out));
    EXPECT_EQ("", out);
    const std::string text = testsupport::readFile(name);
    EXPECT_FALSE(has(text, "left over")) << text;
    EXPECT_EQ(0u, text.find("System\n")) << text;
    EXPECT_EQ(2u, countOf(text, "System\n\tOperating System:")) << text;
    EXPECT_TRUE(has(text, "(Bus 2, Dev 0)\n")) << text;
    EXPECT_TRUE(has(text, "(Bus 3, Dev 0)\n")) << text;
    EXPECT_EQ(1u, countOf(text, "                Virtual drive      : Target Id 0,VD name System\n")) << text;
    // The second controller has no virtual drive (no storage head in the file) and no connector table:
    // its drives name no connector.
    EXPECT_EQ(1u, countOf(text, "Storage\n")) << text;
    EXPECT_TRUE(has(text, "                Connector          : <Unknown> : Slot 1\n")) << text;
    EXPECT_TRUE(has(text, "\tCLI Version: 1.02.08\n\nHardware\n        Controller\n")) << text;
    EXPECT_TRUE(has(text, std::string(kStatusLine) + "Optimal\n        BBU\n")) << text;
    EXPECT_TRUE(has(text, "<Encl Pos 1>: Slot 0\n")) << text;
    EXPECT_TRUE(has(text, "                RAID Level         : 1\n")) << text;
}

// The status of the failed request comes back as the command's own result, 45 or 3, and its
// message is all that reaches the console.
TEST_F(SystemSummaryCpTest, FailuresEndTheSummaryWithTheirMessageAndCloseTheFile) {
    struct Case {
        const char* what;
        const char* faults;
        int result;
        const char* message;
    } cases[] = {
        {"controller information", R"({"opcode": "0x01010000", "repeat": -1, "status": 45})", 45,
         "Adapter #0: Failed to Perform AdpAll information Operation.\n"},
        {"manufacturing defaults", R"({"opcode": "0x010E0201", "repeat": -1, "status": 3})", 3,
         "Adapter #0: Failed to Perform AdpAll information Operation.\n"},
        {"battery status", R"({"opcode": "0x05010000", "repeat": -1, "status": 45})", 45,
         "Failed to get BBU Information\n"},
        {"enclosure list", R"({"opcode": "0x09010000", "repeat": -1, "status": 45})", 45,
         "Failed to get Enclosure List...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("default-machine.json", c.faults);
        // A name of its own for each case, so the text found below cannot come from an earlier
        // one.
        const std::string name = dir.file(std::string("failed-") + c.what + ".txt");
        std::string out;
        EXPECT_EQ(c.result, run(0, name, &out));
        EXPECT_EQ(c.message, out);
        // What was written before the failure reached the file: it was closed.
        EXPECT_EQ(0u, testsupport::readFile(name).find("System\n\tOperating System:"));
    }
}

TEST_F(SystemSummaryCpTest, UnopenableFileIsRefusedBeforeAnyRead) {
    open("default-machine.json");
    // open() itself talks to the controllers, so the trace is emptied here; what the last check
    // finds could then only come from the summary.
    clearTrace();
    std::string out;
    EXPECT_EQ(-1, run(0, dir.file("no-such-folder/summary.txt"), &out));
    EXPECT_EQ("Failed to open the file\n", out);
    EXPECT_TRUE(traceLines().empty());
}

// The console puts two operations next to each other with nothing between, while the file breaks
// the line after the first; hence the two texts for vd-progress.
TEST_F(SystemSummaryCpTest, OperationsInProgressOnTheConsoleAndInTheFile) {
    struct Case {
        const char* fixture;
        const char* console;
        const char* file;
    } cases[] = {
        {"pd-rebuilding.json", "                Operation In Progress : Rebuild\n",
         "                Operation In Progress : Rebuild\n"},
        {"vd-progress.json", "                Operation In Progress : Consistency CheckReconstruction\n",
         "                Operation In Progress : Consistency Check\nReconstruction\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        open(c.fixture);
        std::string out;
        ASSERT_EQ(0, run(0, "", &out));
        EXPECT_EQ(1u, countOf(out, c.console)) << out;
        const std::string name = dir.file(std::string("ops-") + c.fixture + ".txt");
        ASSERT_EQ(0, run(0, name, &out));
        const std::string text = testsupport::readFile(name);
        EXPECT_EQ(1u, countOf(text, c.file)) << text;
    }
}
