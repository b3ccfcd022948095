// The program's firmware download commands, -PdFwDownload and /cx[/ex][/sx] download, run against
// the simulator with files of several chunks: the prepare, the device commands and the texts of each.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::Json;
using testsupport::SimMachine;

namespace {

// Runs the built arcocli as a child process for each row of a table and checks what it sent to the
// drive and what it printed. Program prepares a directory with the simulator's state, the trace
// and the firmware image; the child gets the first two through its environment. Afterwards the
// trace yields the prepare and the drive commands, and the state file the download counter. Each
// case makes a new Program, so no fault or count carries over.
const std::string kChunk0 = "3B070000000000800000";
// A WRITE BUFFER command: opcode 3B, mode, buffer id, three offset bytes, three length bytes,
// control. Here offset and length are both 0x8000. The 70000 bytes of the image are 0x11170, so
// the third chunk starts at 0x10000 and holds the remaining 0x1170.
const std::string kChunk1 = "3B070000800000800000";
const std::string kChunk2 = "3B070001000000117000";
const std::string kWhole = "3B050000000001117000000000000000";

struct Program : SimMachine {
    // The faults are the inside of a JSON array, so several can be joined with commas. They must
    // be in the state file before run, since the child reads them from there.
    explicit Program(const std::string& faults) : SimMachine(Blank{}) {
        useFixture("default-machine.json");
        Json doc = readState();
        if (!faults.empty()) {
            doc["faults"] = Json::parse("[" + faults + "]");
        }
        writeState(doc);
    }
    void image(const std::string& name, size_t size) {
        std::ofstream(dir.file(name), std::ios::binary) << std::string(size, 'F');
    }
    // Splits at white space only, so a line cannot carry an argument that contains a blank.
    testsupport::ChildResult run(const std::string& line) {
        std::vector<std::string> args{testsupport::buildDir() + "/arcocli"};
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            args.push_back(word);
        }
        return testsupport::runProgram(args, dir.path(),
                                       {"ARDSIM_STATE=" + statePath, "ARDSIM_TRACE=" + tracePath});
    }
    // Keeps the trace order and drops everything but 3B and A1 commands, so other traffic to the
    // drives does not disturb the comparison.
    std::vector<std::string> cdbs() const {
        std::vector<std::string> out;
        for (const testsupport::TraceLine& line : trace()) {
            if (line.at("pkt") == "6/0" && (line.at("cdb").rfind("3B", 0) == 0 || line.at("cdb").rfind("A1", 0) == 0)) {
                out.push_back(line.at("cdb"));
            }
        }
        return out;
    }
    // Reads the state file again, as the child has changed it since; a drive without the counter
    // gives 0.
    u32 downloads(int drive) { return readState()["controllers"][0]["drives"][drive].value("fwDownloads", 0u); }
};

// The length and the bytes are separate because they can differ. The bytes are numbers 6 to 8 of
// the command, counted from 0: the A1 command has 00 00 A0 there, so its text shows 0xa0 beside a
// length of 0x10000.
std::string flashing(const char* length, const char* bytes) {
    return std::string("Flashing firmware image size ") + length + " (" + bytes + "). Please wait...\n";
}

TEST(FwDownloadCommands, DownloadsOfSeveralChunks) {
    struct Case {
        const char* line;
        std::string faults;
        const char* file;
        size_t size;
        int drive; // the drive whose downloads the simulator counted, or -1
        std::vector<std::string> cdbs;
        std::vector<std::string> texts; // in the output, in order
    };
    // Opcode 59 is 0x3B, so the second chunk ends in a check condition. The expected commands are
    // then chunk 0, the failed chunk 1 and the whole file in one command.
    const std::string checkConditionOnSecond =
        "{\"type\": 6, \"command\": 0, \"opcode\": 59, \"nth\": 2, \"scsiStatus\": 2, \"status\": 45}";
    const std::vector<Case> cases = {
        {"/c0/e252/s0 download src=fw.bin J", "", "fw.bin", 70000, 0, {kChunk0, kChunk1, kChunk2},
         {"\"Description\" : \"Firmware Download Succeeded.\""}},
        {"-PdFwDownload -PhysDrv[252:0] -f fw.bin -a0", "", "fw.bin", 70000, 0, {kChunk0, kChunk1, kChunk2},
         {flashing("0x8000", "0x0 0x80 0x0"), flashing("0x8000", "0x0 0x80 0x0"),
          flashing("0x1170", "0x0 0x11 0x70")}},
        {"-PdFwDownload -PhysDrv[252:0] -f fw.bin -Mode 5 -a0", "", "fw.bin", 70000, 0, {kWhole},
         {flashing("0x11170", "0x1 0x11 0x70")}},
        {"/c0/e252 download src=fw.bin forceactivate", "", "fw.bin", 70000, -1,
         {"3B0E0000000000800000", "3B0E0000800000800000", "3B0E0001000000117000", "3B0F0000000000000000"},
         {"Description = Firmware Download Succeeded."}},
        {"-PdFwDownload -ForceActivate -EncdevId[252] -f fw.bin -a0", "", "fw.bin", 70000, -1,
         {"3B0E0000000000800000", "3B0E0000800000800000", "3B0E0001000000117000", "3B0F0000000000000000"},
         {flashing("0x1170", "0x0 0x11 0x70"), flashing("0x0", "0x0 0x0 0x0")}},
        {"/c0/e252/s6 download src=fw64.bin J", "", "fw64.bin", 65536, 6, {"A10AC60780000000A0920000"},
         {"Firmware Download Succeeded."}},
        {"-PdFwDownload -PhysDrv[252:6] -f fw64.bin -a0", "", "fw64.bin", 65536, 6, {"A10AC60780000000A0920000"},
         {flashing("0x10000", "0x0 0x0 0xa0")}},
        {"/c0/e252/s0 download src=fw.bin J", checkConditionOnSecond, "fw.bin", 70000, 0,
         {kChunk0, kChunk1, kWhole}, {"Firmware Download Succeeded."}},
        {"-PdFwDownload -PhysDrv[252:0] -f fw.bin -a0", checkConditionOnSecond, "fw.bin", 70000, 0,
         {kChunk0, kChunk1, kWhole}, {"Check condition", flashing("0x11170", "0x1 0x11 0x70")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + (c.faults.empty() ? "" : " with " + c.faults));
        Program p(c.faults);
        p.image(c.file, c.size);
        testsupport::ChildResult result = p.run(c.line);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.out;
        // One prepare covers the whole download, however many chunks follow and even when it
        // starts over with the whole file.
        EXPECT_EQ(p.fields(kOpDeviceDescriptorWrite, "mbox").size(), 1u);
        EXPECT_EQ(p.cdbs(), c.cdbs);
        // Each text is searched for behind the previous one, so two equal flashing lines must
        // really be printed twice. A missing text leaves the position alone, and the later ones
        // are still checked.
        size_t at = 0;
        for (const std::string& text : c.texts) {
            size_t found = result.out.find(text, at);
            EXPECT_NE(found, std::string::npos) << text << " in\n" << result.out;
            at = found == std::string::npos ? at : found + text.size();
        }
        // Several chunks, or a second attempt with the whole file, still count as one download.
        if (c.drive >= 0) {
            EXPECT_EQ(p.downloads(c.drive), 1u);
        }
    }
}

} // namespace
