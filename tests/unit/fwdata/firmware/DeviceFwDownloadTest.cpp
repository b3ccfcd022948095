// The firmware download engine against the simulator: the device commands of each kind of download
// (the simulator checks offsets, lengths and the total, and counts a complete download), the refusals
// before any prepare, the prepare's answers and its retries, and the failures on the way.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "fwdata/firmware/DeviceFwDownload.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::Json;
using testsupport::SimMachine;

namespace {

// Ids from the default machine that Machine loads. The drives and the enclosure are told apart
// here because the SATA drive takes another command and the enclosure is used for the deferred
// activation.
constexpr u16 kSasDrive = 8;   // slot 0
constexpr u16 kSataDrive = 14; // slot 6
constexpr u16 kEnclosure = 252;
constexpr u8 kSas = 2;

// Counts what the engine reports and keeps the length of each command it is about to send,
// including the 0 of an activation. The onSend hook lets a test change something in the middle of
// a download.
class Recorder : public FwDownloadObserver {
public:
    void prepareBusy() override { ++busy; }
    void prepared() override { ++taken; }
    void sending(u32 length, const u8*) override {
        lengths.push_back(length);
        if (onSend) {
            onSend();
        }
    }
    int busy = 0;
    int taken = 0;
    std::vector<u32> lengths;
    std::function<void()> onSend;
};

// A simulated machine prepared for one download. The faults are merged in after the discovery, so
// that they strike the download and not the discovery's own commands, and the trace is cleared
// last so that the counts start at zero.
struct Machine : SimMachine {
    explicit Machine(const std::string& faults = "") : SimMachine(Blank{}) {
        useFixture("default-machine.json");
        discover();
        if (!faults.empty()) {
            // The text may hold one fault or several with commas between them, and the brackets
            // make it the array the state expects.
            mergePatch({{"faults", Json::parse("[" + faults + "]")}});
        }
        clearTrace();
    }
    std::string image(u32 size, const std::string& name = "fw.bin") {
        const std::string path = dir.file(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (u32 i = 0; i < size; ++i) {
            // The bytes follow a pattern and are not all alike. The stream is closed when the
            // function returns, so the file is complete by the time a caller opens it.
            out.put(char(i * 7));
        }
        return path;
    }
    FwDownloadResult run(const FwDownloadPlan& plan, const FwDownloadDevice& device) {
        DeviceFwDownload download(controller(), plan, &recorder);
        // Replaces the real waiting: the seconds asked for are written down and the test goes on
        // at once.
        download.wait = [this](u32 seconds) { waits.push_back(seconds); };
        return download.run(device);
    }
    // The CDBs sent to devices, in order.
    std::vector<std::string> cdbs() const {
        std::vector<std::string> out;
        for (const testsupport::TraceLine& line : trace()) {
            // The trace also holds the controller's own commands. This packet value picks out the
            // SCSI commands to devices, the same type 6 and command 0 that scsiFault names.
            if (line.at("pkt") == "6/0") {
                out.push_back(line.at("cdb"));
            }
        }
        return out;
    }
    Recorder recorder;
    std::vector<u32> waits;
};

// Sets the fields that most cases vary and leaves wholeFallback as the plan type has it, so a test
// that depends on it sets it itself.
FwDownloadPlan planFor(const std::string& file, u8 mode = kFwModeChunked, bool force = false) {
    FwDownloadPlan plan;
    plan.fileName = file;
    plan.mode = mode;
    plan.forceActivate = force;
    return plan;
}

// A nonzero bridgeKind does two jobs: it marks the file as one for a bridge, and it becomes the
// buffer id of the commands.
FwDownloadDevice deviceOf(u16 id, u8 interfaceType = kSas, u8 bridgeKind = 0) {
    FwDownloadDevice device;
    device.deviceId = id;
    device.interfaceType = interfaceType;
    device.bridge = bridgeKind != 0;
    device.bufferId = bridgeKind;
    return device;
}

// Makes device commands fail from the nth on, for repeat of them, or for all that follow when
// repeat is -1. Opcode 59 is 0x3B, WRITE BUFFER, so the ATA command of a SATA drive is not hit.
// SCSI status 2 is a check condition.
std::string scsiFault(int nth, int repeat = 1) {
    return "{\"type\": 6, \"command\": 0, \"opcode\": 59, \"nth\": " + std::to_string(nth) +
           ", \"repeat\": " + std::to_string(repeat) + ", \"scsiStatus\": 2, \"status\": 45}";
}

TEST(DeviceFwDownload, EachKindOfDownloadSendsItsCommands) {
    struct Case {
        const char* name;
        u32 size;
        FwDownloadDevice device;
        u8 mode;
        bool force;
        std::vector<std::string> cdbs;
        std::vector<u32> lengths;
    };
    // In the 10-byte commands, byte 1 is the mode, byte 2 the buffer id, bytes 3 to 5 the offset
    // and bytes 6 to 8 the length, high byte first. 70000 bytes leave 70000 - 65536 = 4464 or
    // 0x1170 at offset 0x010000. The activation is a command of its own with no data. For the SATA
    // drive, 65536 / 512 = 128 blocks, the 80 in byte 4.
    const std::vector<Case> cases = {
        {"chunks of 32 KiB and the rest", 70000, deviceOf(kSasDrive), kFwModeChunked, false,
         {"3B070000000000800000", "3B070000800000800000", "3B070001000000117000"}, {32768, 32768, 4464}},
        {"deferred chunks and the activation", 70000, deviceOf(kEnclosure), kFwModeChunked, true,
         {"3B0E0000000000800000", "3B0E0000800000800000", "3B0E0001000000117000", "3B0F0000000000000000"},
         {32768, 32768, 4464, 0}},
        {"the whole file in mode 5", 70000, deviceOf(kSasDrive), kFwModeWhole, false,
         {"3B050000000001117000000000000000"}, {70000}},
        {"a SATA drive gets the file in one ATA command", 65536, deviceOf(kSataDrive, kFwInterfaceSata),
         kFwModeChunked, false, {"A10AC60780000000A0920000"}, {65536}},
        {"a bridge file's kind is the buffer id", 40000, deviceOf(kSasDrive, kSas, 0xEF), kFwModeChunked, false,
         {"3B07EF00000000800000", "3B07EF008000001C4000"}, {32768, 7232}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        FwDownloadResult result = m.run(planFor(m.image(c.size), c.mode, c.force), c.device);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.step, FwDownloadStep::Done);
        // The prepare names the device in its first mailbox word, and the other eight bytes are
        // zero.
        EXPECT_EQ(m.fields(kOpDeviceDescriptorWrite, "mbox"),
                  std::vector<std::string>{testsupport::valuePatch(0, c.device.deviceId, 4).hex +
                                           std::string(16, '0')});
        EXPECT_EQ(m.count(kOpCtrlInfoRead), 1);
        EXPECT_EQ(m.cdbs(), c.cdbs);
        EXPECT_EQ(m.recorder.lengths, c.lengths);
        EXPECT_EQ(m.recorder.taken, 1);
        // The simulator counts a download whose offsets, lengths and total fit the announced size.
        EXPECT_EQ(m.device(c.device.deviceId).value("fwDownloads", 0), 1);
    }
}

TEST(DeviceFwDownload, ThePrepareAnnouncesTheCommandsAndTheSize) {
    struct Case {
        bool force;
        int commands;
    };
    // 70000 bytes make three chunks, and the deferred activation adds a fourth command. The
    // announced number has to include it, since the simulator holds the download against what was
    // announced.
    for (const Case& c : {Case{false, 3}, Case{true, 4}}) {
        // Every device command fails, so the announcement stays armed in the state.
        Machine m(scsiFault(1, -1));
        FwDownloadPlan plan = planFor(m.image(70000), kFwModeChunked, c.force);
        EXPECT_EQ(m.run(plan, deviceOf(kEnclosure)).status, kFwStatusScsiError);
        EXPECT_EQ(m.device(kEnclosure)["fwDownload"]["commands"], c.commands);
        EXPECT_EQ(m.device(kEnclosure)["fwDownload"]["size"], 70000);
    }
}

TEST(DeviceFwDownload, CommandCounts) {
    struct Case {
        u32 size;
        u8 mode;
        bool force;
        u8 interfaceType;
        int status;
        u32 count;
    };
    // The number of commands must not exceed 255. Without activation that allows 255 chunks of
    // 32768 bytes, and with it 254 chunks and one more command, so a single byte beyond either
    // size is refused. Sent whole, a file needs one command and ignores the activation, but its
    // size has to stay below 0x1000000. For SATA it also has to fill whole 512-byte blocks, which
    // 1000 bytes do not.
    const Case cases[] = {
        {70000, kFwModeChunked, false, kSas, 0, 3},
        {70000, kFwModeChunked, true, kSas, 0, 4},
        {65536, kFwModeChunked, false, kSas, 0, 2},
        {70000, kFwModeWhole, true, kSas, 0, 1},
        {65536, kFwModeChunked, true, kFwInterfaceSata, 0, 1},
        {255 * 32768, kFwModeChunked, false, kSas, 0, 255},
        {255 * 32768 + 1, kFwModeChunked, false, kSas, -1, 0},
        {254 * 32768, kFwModeChunked, true, kSas, 0, 255},
        {254 * 32768 + 1, kFwModeChunked, true, kSas, -1, 0},
        {0xFFFFFF, kFwModeWhole, false, kSas, 0, 1},
        {0x1000000, kFwModeWhole, false, kSas, -1, 0},
        {0x1000000, kFwModeChunked, false, kFwInterfaceSata, -1, 0},
        {0, kFwModeWhole, false, kSas, -1, 0},
        {1000, kFwModeChunked, false, kFwInterfaceSata, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        u32 count = 0;
        EXPECT_EQ(DeviceFwDownload::commandCount(c.size, c.mode, c.force, c.interfaceType, &count), c.status);
        // The count is compared only after a success, because a refusal promises nothing about it.
        if (c.status == 0) {
            EXPECT_EQ(count, c.count);
        }
    }
}

TEST(DeviceFwDownload, RefusalsBeforeAnyPrepare) {
    struct Case {
        const char* name;
        long size; // -1: no file
        FwDownloadDevice device;
        bool force;
        FwDownloadStep step;
    };
    // The step tells the refusals apart, as each of them answers -1. Device id 300 does not fit in
    // one byte, whose largest value is 255. The two sizes over the command limit are one byte past
    // what commandCount still accepts.
    const std::vector<Case> cases = {
        {"a device id the one-byte target cannot name", 512, deviceOf(300), false, FwDownloadStep::DeviceId},
        {"no file", -1, deviceOf(kSasDrive), false, FwDownloadStep::FileOpen},
        {"an empty file", 0, deviceOf(kSasDrive), false, FwDownloadStep::FileSize},
        {"16 MiB", 0x1000000, deviceOf(kSasDrive), false, FwDownloadStep::FileSize},
        {"over 255 chunks", 255 * 32768 + 1, deviceOf(kSasDrive), false, FwDownloadStep::FileSize},
        {"over 255 commands with the activation", 254 * 32768 + 1, deviceOf(kEnclosure), true,
         FwDownloadStep::FileSize},
        {"an ATA file of part of a block", 1000, deviceOf(kSataDrive, kFwInterfaceSata), false,
         FwDownloadStep::FileSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        std::string file = m.dir.file("absent.bin");
        if (c.size >= 0) {
            file = m.image(0);
            // An empty file is stretched to the size wanted, which spares writing up to 16 MiB
            // byte by byte. The contents do not matter, since the download is refused before any
            // of it is sent. A size of -1 keeps the path that does not exist.
            ASSERT_EQ(truncate(file.c_str(), c.size), 0);
        }
        FwDownloadResult result = m.run(planFor(file, kFwModeChunked, c.force), c.device);
        EXPECT_EQ(result.status, -1);
        EXPECT_EQ(result.step, c.step);
        // Not even the controller information may be asked for before these checks have passed.
        EXPECT_EQ(m.packets(), 0) << "nothing is sent";
    }
    Machine m;
    // Opening a directory for reading can succeed on Linux, so the engine has to turn it down at
    // the open step and not at the size.
    FwDownloadResult folder = m.run(planFor(m.dir.path()), deviceOf(kSasDrive));
    EXPECT_EQ(folder.step, FwDownloadStep::FileOpen) << "a folder is no file";
}

TEST(DeviceFwDownload, PrepareAnswers) {
    struct Case {
        const char* name;
        std::string fault;
        int status;
        FwDownloadStep step;
        int prepares;
        int waits;
    };
    // Status 50 is the one answer that is tried again. Two busy answers cost two waits, and the
    // third prepare is taken. When it never ends, seven prepares are sent and each is followed by
    // a wait, the last one too. Answers 12 and 32 are passed on as they are, while an unexpected
    // one such as 0x99 becomes -1.
    const std::vector<Case> cases = {
        {"invalid device", testsupport::statusFault(kOpDeviceDescriptorWrite, 12), 12,
         FwDownloadStep::PrepareAnswer, 1, 0},
        {"memory", testsupport::statusFault(kOpDeviceDescriptorWrite, 32), 32, FwDownloadStep::PrepareAnswer, 1, 0},
        {"any other answer", testsupport::statusFault(kOpDeviceDescriptorWrite, 0x99), -1,
         FwDownloadStep::PrepareFailed, 1, 0},
        {"busy twice, then taken", testsupport::statusFault(kOpDeviceDescriptorWrite, 50, 1, 2), 0,
         FwDownloadStep::Done, 3, 2},
        {"busy every time", testsupport::statusFault(kOpDeviceDescriptorWrite, 50, 1, -1), 50,
         FwDownloadStep::PrepareBusy, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.fault);
        FwDownloadResult result = m.run(planFor(m.image(40000)), deviceOf(kSasDrive));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(m.count(kOpDeviceDescriptorWrite), c.prepares);
        EXPECT_EQ(m.waits, std::vector<u32>(size_t(c.waits), kFwBusyWaitSeconds));
        EXPECT_EQ(m.recorder.busy, c.waits);
        // True in both directions: a download that succeeds must have sent device commands, and
        // one whose prepare was refused must have sent none.
        EXPECT_EQ(m.cdbs().empty(), c.status != 0) << "no device command after a refused prepare";
    }
}

TEST(DeviceFwDownload, FailuresOnTheWay) {
    struct Case {
        const char* name;
        std::string fault;
        FwDownloadDevice device;
        bool force;
        bool fallback;
        int status;
        FwDownloadStep step;
        std::vector<std::string> cdbs;
        int downloads;
    };
    // For a file of 50000 bytes the second chunk holds 50000 - 32768 = 17232 bytes or 0x4350, and
    // the whole file is 0xC350.
    const std::string chunk0 = "3B070000000000800000", chunk1 = "3B070000800000435000";
    const std::string whole = "3B050000000000C35000000000000000";
    // A check condition on a chunk leads to one more try with the whole file in mode 5, from its
    // first byte. A fault on the second command alone lets that third one pass, and the download
    // counts as 1. With repeat -1 it fails as well, and no further try follows. Deferred chunks
    // are not tried again, even with the fallback on.
    const std::vector<Case> cases = {
        {"controller information", testsupport::statusFault(kOpCtrlInfoRead, 3), deviceOf(kSasDrive), false, true,
         3, FwDownloadStep::ControllerInfo, {}, 0},
        {"check condition mid-way: the whole file once more", scsiFault(2), deviceOf(kSasDrive), false, true, 0,
         FwDownloadStep::Done, {chunk0, chunk1, whole}, 1},
        {"check condition mid-way without the second try", scsiFault(2), deviceOf(kSasDrive), false, false, 45,
         FwDownloadStep::Transfer, {chunk0, chunk1}, 0},
        {"the second try fails too", scsiFault(2, -1), deviceOf(kSasDrive), false, true, 45,
         FwDownloadStep::Transfer, {chunk0, chunk1, whole}, 0},
        {"deferred activation gets no second try", scsiFault(2), deviceOf(kEnclosure), true, true, 45,
         FwDownloadStep::Transfer, {"3B0E0000000000800000", "3B0E0000800000435000"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.fault);
        FwDownloadPlan plan = planFor(m.image(50000), kFwModeChunked, c.force);
        // Set for each case so that the outcome does not rest on the default of the plan.
        plan.wholeFallback = c.fallback;
        FwDownloadResult result = m.run(plan, c.device);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(m.cdbs(), c.cdbs);
        EXPECT_EQ(m.device(c.device.deviceId).value("fwDownloads", 0), c.downloads);
    }
}

TEST(DeviceFwDownload, AFileThatShrinksEndsTheDownload) {
    for (bool fallback : {false, true}) {
        SCOPED_TRACE(fallback);
        Machine m;
        const std::string file = m.image(70000);
        // The file is cut to 100 bytes when the first chunk is about to go out. That chunk is
        // still sent, and the next read, at offset 32768, then lies past the end and gives
        // nothing.
        m.recorder.onSend = [&] { ASSERT_EQ(truncate(file.c_str(), 100), 0); };
        FwDownloadPlan plan = planFor(file);
        plan.wholeFallback = fallback;
        FwDownloadResult result = m.run(plan, deviceOf(kSasDrive));
        EXPECT_EQ(result.status, -1);
        EXPECT_EQ(result.step, FwDownloadStep::FileRead);
        // Holds with the fallback on as well: a file that cannot be read is no check condition, so
        // the whole file is not tried.
        EXPECT_EQ(m.cdbs().size(), 1u) << "nothing is sent after the read that gave no byte";
    }
}

} // namespace
