// The download prepare answered "another microcode update in progress": each syntax's texts for the
// waits and for giving up after the seventh answer, with the waits recorded instead of slept.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/firmware/DownloadDeviceFwCp.h"
#include "CpMgmt/CmdPro/firmware/PdFwDownloadCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxMachine.h"
#include "fwdata/firmware/DeviceFwDownload.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/firmware/PdFwDownloadParser.h"
#include "raid/RaidManager.h"
#include "wire/FwOpcodes.h"

namespace {

using testsupport::Json;

// Plants a fault in the simulated machine so that the download prepare answers with status 50,
// then lets the legacy and the object-syntax processor react to it in process. The seconds handed
// to DeviceFwDownload::defaultWait are collected, so seven waits cost no time and can be compared.
// The legacy tests compare the whole printed text, the object-syntax test one JSON row. The tests
// that give up also count the prepare commands in the trace.
const char kWait[] = "\nMicroCode Update is already in progress. Please wait...";
const char kGaveUp[] = "\nMicroCode Update is already in progress. try again later";

// Records the waits, and puts the sleeping one back afterwards.
struct RecordedWaits {
    // defaultWait is shared by the whole process, so the old function is copied before it is
    // replaced. The lambda holds this object's address: the object must stay where it is for as
    // long as the lambda is installed.
    RecordedWaits() : kept(DeviceFwDownload::defaultWait) {
        DeviceFwDownload::defaultWait = [this](u32 seconds) { seconds_.push_back(seconds); };
    }
    // Without this, a later test in the same process would call a lambda whose object is gone.
    ~RecordedWaits() { DeviceFwDownload::defaultWait = kept; }
    std::vector<u32> seconds_;
    std::function<void(u32)> kept;
};

// A repeat of -1 keeps the prepare failing however often it is sent; 2 fails the first two sends
// and lets the third through.
std::string busyFault(int repeat) {
    return testsupport::statusFault(kOpDeviceDescriptorWrite, 50, 1, repeat);
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

class LegacyBusyTest : public testsupport::SimTest {
protected:
    // The parser registers itself in its own file; making one links that file into this test.
    LegacyBusyTest() { delete PdFwDownloadParser::create(TOKEN_PDFWDOWNLOAD); }
    void TearDown() override {
        delete unit;
        testsupport::SimTest::TearDown();
    }
    // Returns the processor's status, or -2 when the setup failed, which neither test expects. The
    // early returns are needed because EXPECT does not stop and ASSERT cannot be used in a
    // function that returns a value.
    int run(const std::string& faults) {
        useFixture("default-machine.json");
        std::vector<Controller*> controllers = discoverControllers();
        EXPECT_FALSE(controllers.empty());
        if (controllers.empty()) {
            return -2;
        }
        controllers[0]->getControllerId()->setIndex(0);
        mergePatch({{"faults", Json::parse("[" + faults + "]")}});
        // Fifteen bytes, the 0xf of the flashing text. The temporary stream closes at the end of
        // the statement, so the file is complete before it is read.
        std::ofstream(dir.file("fw.bin"), std::ios::binary) << "drive firmware\n";
        fwtest::ParsedLine parsed("-PdFwDownload -PhysDrv[252:0] -f " + dir.file("fw.bin") + " -a0");
        EXPECT_NE(parsed.objects, nullptr);
        if (parsed.objects == nullptr || parsed.objects->size() != 1) {
            return -2;
        }
        // The unit lives until TearDown but the parsed line ends with this method, so the unit
        // gets a clone.
        unit = new CpController(controllers[0], parsed.objects->get(0)->clone());
        // Drops the commands that discovery sent, so the counts cover the processor alone.
        clearTrace();
        PdFwDownloadCp processor;
        testing::internal::CaptureStdout();
        const int result = processor.process(unit, unit->getParsedObject());
        printed = testing::internal::GetCapturedStdout();
        return result;
    }
    CpController* unit = nullptr;
    std::string printed;
    RecordedWaits waits;
};

TEST_F(LegacyBusyTest, WaitsThenGivesUpAfterTheSeventhAnswer) {
    // The seventh answer is still followed by a wait before the text for giving up, so there are
    // seven waits, seven prepares and no eighth try.
    EXPECT_EQ(run(busyFault(-1)), 50);
    EXPECT_EQ(printed, repeated(kWait, 7) + kGaveUp + "\n" +
                           "Firmware Download on Device at Enclosure - 252, Slot - 0 in Adapter 0 Failed \n");
    EXPECT_EQ(waits.seconds_, std::vector<u32>(7, kFwBusyWaitSeconds));
    EXPECT_EQ(count(kOpDeviceDescriptorWrite), 7);
}

TEST_F(LegacyBusyTest, WaitsUntilThePrepareIsTaken) {
    EXPECT_EQ(run(busyFault(2)), 0);
    EXPECT_EQ(printed, repeated(kWait, 2) + "\n" +
                           "Flashing firmware image size 0xf (0x0 0x0 0xf). Please wait...\n");
    EXPECT_EQ(waits.seconds_, std::vector<u32>(2, kFwBusyWaitSeconds));
}

class ObjectBusyTest : public cpmgmttest::ObjectSyntaxMachineTest {};

TEST_F(ObjectBusyTest, TheRowTellsToTryAgainLater) {
    RecordedWaits waits;
    mergePatch({{"faults", Json::parse("[" + busyFault(-1) + "]")}});
    std::ofstream(dir.file("fw.bin"), std::ios::binary) << "drive firmware\n";
    add(TOKEN_OBJ_ENCLOSURE, "252");
    add(TOKEN_OBJ_SLOT, "0");
    add(TOKEN_SOURCE_PATH, dir.file("fw.bin"));
    DownloadDeviceFwCp cp(0);
    testing::internal::CaptureStdout();
    const int status = cp.process(unit, &command);
    cp.writeResult(u32(status), ObCliRootCp::statusText);
    closeJsonFrame();
    const std::string out = testing::internal::GetCapturedStdout();
    // The device status 50 shows up in the row's ErrCd, while process itself returns 255; the
    // legacy processor returns the 50 directly.
    EXPECT_EQ(status, 255);
    EXPECT_NE(out.find("\"Drive\" : \"/c0/e252/s0\",\n\t\t\t\t\"Status\" : \"Failure\",\n"
                       "\t\t\t\t\"ErrCd\" : 50,\n"
                       "\t\t\t\t\"ErrMsg\" : \"MicroCode Update is already in progress. try again later\""),
              std::string::npos)
        << out;
    EXPECT_EQ(waits.seconds_, std::vector<u32>(7, kFwBusyWaitSeconds));
    EXPECT_EQ(count(kOpDeviceDescriptorWrite), 7);
}

} // namespace
