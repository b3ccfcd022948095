// Library notes printed beside the output: standard output, or standard error under a JSON document.
#include "support/SimHarness.h"

#include <cstring>

#include "core/json/Output.h"
#include "ctrl/DcdbZedDpParams.h"
#include "wire/LibPacket.h"

namespace testsupport {
namespace {

struct NoteCase {
    u32 mode;
    bool onStdout;
};

void PrintTo(const NoteCase& c, std::ostream* os) {
    *os << (c.mode == OUTPUT_MODE_JSON ? "json" : "text");
}

class StrayText : public SimTest, public testing::WithParamInterface<NoteCase> {
protected:
    void TearDown() override {
        setOutputMode(OUTPUT_MODE_TEXT);
        SimTest::TearDown();
    }

    // Discovery with two failing identity reads, a PCI read of an invalid controller, a SCSI status.
    std::string runNotes() {
        useState(machineJson(controllerJson(1, "\"pciStatus\": \"0x800A\"") + "," +
                                 controllerJson(2, "\"identityStatus\": \"0x800A\"") + "," +
                                 controllerJson(3, "\"identityStatus\": \"0x22\""),
                             "\"faults\": [{\"type\": 6, \"command\": 0, \"target\": 8, \"scsiStatus\": \"0x08\"}]"));
        std::vector<Controller*> ctrls = discoverControllers();
        if (ctrls.size() != 1) {
            ADD_FAILURE() << "expected one controller";
            return "";
        }
        wire::PciLocationBlock pci;
        EXPECT_EQ(ctrls[0]->getPciInfo(&pci), 0x0A);
        const u8 cdb[6] = {0x12, 0, 0, 0, 96, 0};
        u8 buffer[96];
        DcdbZedDpParams inquiry(4, 8, 0, 6, cdb, sizeof buffer, buffer, 2);
        EXPECT_EQ(ctrls[0]->sendCommand(&inquiry), 0);
        // "Invalid controller" has no line end of its own: the next note starts a line.
        return "Invalid controller\nGetCtrlInfo : ProcessLibCommand failed; retCode = 0x22\n"
               "Invalid controller\nReturned SCSI status for the command : Busy\n";
    }
};

TEST_P(StrayText, NotesFollowTheOutputMode) {
    setOutputMode(GetParam().mode);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::string notes = runNotes();
    std::string err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, GetParam().onStdout ? notes : "");
    EXPECT_EQ(err, GetParam().onStdout ? "" : notes);
}

INSTANTIATE_TEST_SUITE_P(Modes, StrayText,
                         testing::Values(NoteCase{OUTPUT_MODE_TEXT, true}, NoteCase{OUTPUT_MODE_JSON, false}));

} // namespace
} // namespace testsupport
