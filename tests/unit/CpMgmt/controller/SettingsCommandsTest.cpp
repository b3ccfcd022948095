// The settings file command against the simulator: one whole write of the defaults, or none.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/controller/AdpSettingsCvnCp.h"
#include "CpMgmt/CpController.h"
#include "cmdline/TokenCodes.h"
#include "parsers/controller/AdpSettingsPo.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

namespace {

using testsupport::Json;

class SettingsCommandsTest : public testsupport::SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        useFixture("default-machine.json");
        Json doc = readState();
        doc["controllers"][0]["oem"]["mode"] = 8;
        writeState(doc);
    }

    // Runs -AdpSettings Read on a file of these lines: the result, with the printed text in *printed.
    // A fault given is added once the controllers are discovered.
    int applyFile(const std::string& lines, std::string* printed, const std::string& fault = "") {
        std::string path = dir.file("settings.txt");
        std::ofstream(path, std::ios::binary) << lines;
        std::vector<Controller*> controllers = discoverControllers();
        EXPECT_FALSE(controllers.empty());
        if (!fault.empty()) {
            Json doc = readState();
            doc["faults"] = Json::array({Json::parse(fault)});
            writeState(doc);
        }
        CpController unit(controllers[0],
                          new AdpSettingsPo(TOKEN_ADPSETTINGS, path, AdpSettingsPo::OPERATION_READ, 0));
        AdpSettingsCvnCp cp;
        clearTrace();
        testing::internal::CaptureStdout();
        int result = cp.process(&unit, unit.getParsedObject());
        *printed = testing::internal::GetCapturedStdout();
        return result;
    }
    Json defaults() { return readState()["controllers"][0]["mfcDefaults"]; }
};

} // namespace

TEST_F(SettingsCommandsTest, OneWholeWriteCarriesTheChangedFields) {
    std::string printed;
    EXPECT_EQ(applyFile("SASADDRESS= 50:06:05:b0:00:c7:4a:10\nFLUSHTIME=9\nNOSUCHKEY=1\n", &printed), 0);
    EXPECT_EQ(printed, "\nInvalid Key: NOSUCHKEY\n");
    EXPECT_EQ(count(kOpMfcDefaultsWrite), 1);
    EXPECT_EQ(lengths(kOpMfcDefaultsWrite), std::vector<unsigned>{kLenMfcDefaults});
    Json after = defaults();
    EXPECT_EQ(after["sasAddress"], 0x500605B000C74A10ull);
    EXPECT_EQ(after["flushTime"], 9);
    // The other fields come back as they were read (the default machine's defaults).
    EXPECT_EQ(after["defaultStripSize"], 7);
    EXPECT_EQ(after["defaultWritePolicy"], 1);
    EXPECT_EQ(after["uncertifiedHdd"], 1);
    EXPECT_EQ(after["backgroundRate"], 0);
}

TEST_F(SettingsCommandsTest, InvalidValueWritesNothing) {
    struct Case {
        const char* lines;
        const char* key;
    } cases[] = {
        {"FLUSHTIME=9\nBACKGROUNDRATE=101\nREADAHEAD=1\n", "BACKGROUNDRATE"},
        {"SASADDRESS=1:2:3:4:5:6:7:8:9\n", "SASADDRESS"},
        {"SPINDOWNTIME=29\n", "SPINDOWNTIME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Json before = defaults();
        std::string printed;
        EXPECT_EQ(applyFile(c.lines, &printed), 3);
        EXPECT_EQ(printed, std::string("\nFailed to Program the Adapter because of invalid value of key: ") +
                               c.key + ".\n");
        EXPECT_EQ(count(kOpMfcDefaultsWrite), 0);
        EXPECT_EQ(defaults(), before);
        RaidManager::releaseAll();
    }
}

// The tail of an over-long line is no line of its own: its invalid value is never seen.
TEST_F(SettingsCommandsTest, LongLineTailIsNotRead) {
    std::string printed;
    EXPECT_EQ(applyFile("FLUSHTIME=7" + std::string(260, ' ') + "BACKGROUNDRATE=101\n", &printed), 0);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(defaults()["flushTime"], 7);
}

// A failed read of either block ends the command with its status before the file is read.
TEST_F(SettingsCommandsTest, FailedReadEndsBeforeTheFile) {
    struct Case {
        u32 opcode;
        const char* printed;
    } cases[] = {
        {kOpMfcDefaultsRead, "\nFailed to get current setting on the adapter\n"},
        {kOpCtrlInfoRead, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        std::string printed;
        EXPECT_EQ(applyFile("BACKGROUNDRATE=101\n", &printed, testsupport::statusFault(c.opcode, 45)), 45);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(count(kOpMfcDefaultsWrite), 0);
        RaidManager::releaseAll();
    }
}
