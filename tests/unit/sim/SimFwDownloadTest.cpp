// The simulator's firmware download: the prepare arms a device, WRITE BUFFER and ATA DOWNLOAD
// MICROCODE carry the file, a complete download counts and takes the new revision, and every command
// that does not fit the armed download answers CHECK CONDITION without changing the device.
#include <string>
#include <vector>

#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/FwDownloadBlocks.h"

using testsupport::Json;
using testsupport::SimMachine;

namespace {

constexpr uint16_t kSasDrive = 8;   // slot 0
constexpr uint16_t kSataDrive = 14; // slot 6
constexpr uint16_t kEnclosure = 252;
// The SCSI status byte for CHECK CONDITION. The refused commands below are expected to return it
// together with kFwStatusScsiError from the firmware.
constexpr uint8_t kCheckCondition = 2;

// Offset and length are stored as 24-bit fields of the CDB. The length is independent of the data
// that send passes along, which lets a case announce 1024 bytes and deliver 512.
std::vector<uint8_t> writeBuffer(uint8_t mode, uint32_t offset, uint32_t length) {
    std::vector<uint8_t> cdb(kWriteBufferCdbLength, 0);
    cdb[0] = kCdbWriteBuffer;
    cdb[kWbModeByte] = mode;
    putCdb24(&cdb[kWbOffsetByte], offset);
    putCdb24(&cdb[kWbLengthByte], length);
    return cdb;
}

// The count is in blocks of 512 bytes and is split into a low and a high byte: 128 blocks stand
// for 65536 bytes, and 300 blocks would be stored as 0x2C and 0x01.
std::vector<uint8_t> ataMicrocode(uint32_t blocks, uint8_t feature = kAtaMicrocodeSave) {
    return {kCdbAtaPassThru12, kAtaProtocolPioOut, kAtaTransferToDevice, feature, uint8_t(blocks),
            uint8_t(blocks >> 8), 0, 0, kAtaDevice, kAtaDownloadMicrocode, 0, 0};
}

// One command to the device: its CDB, data length and direction, and the answer expected.
struct Command {
    std::vector<uint8_t> cdb;
    uint32_t length;
    bool good;
    // Comes last with a default, so that the many commands sending data can leave it out; an
    // activation, which has no data, names kDirNone.
    uint8_t direction = wire::kDirToDevice;
};

// Starts from the default fixture and gives each drive of the first controller a pending revision,
// which a completed download is expected to take over. Enclosures get none. Each instance sets up
// its state anew, so cases do not inherit downloads from one another.
struct Machine : SimMachine {
    Machine() : SimMachine(Blank{}) {
        useFixture("default-machine.json");
        Json doc = readState();
        for (Json& d : doc["controllers"][0]["drives"]) {
            d["fwUpdate"] = {{"revision", "N3W1"}};
        }
        writeState(doc);
    }
    // Returns the firmware status unchecked, so the tests can also use it for refused prepares.
    // The count covers every command of the download, including a final activation.
    int prepare(uint16_t device, uint32_t size, uint8_t count) {
        FwDownloadPrepareBlock prepare{};
        prepare.commandCount = count;
        prepare.imageSize = size;
        return dcmd(0, kOpDeviceDescriptorWrite, wire::kDirToDevice, &prepare, sizeof prepare, device);
    }
    void send(uint16_t device, const Command& c) {
        std::vector<uint8_t> data(c.length, 0x5A);
        // Starts at a value that matches neither expected answer, so a status that was never
        // filled in fails the check.
        uint8_t scsiStatus = 0xFF;
        const int status = scsi(0, device, c.cdb, c.direction, data, &scsiStatus);
        EXPECT_EQ(status, c.good ? kFwStatusOk : kFwStatusScsiError);
        EXPECT_EQ(scsiStatus, c.good ? 0 : kCheckCondition);
    }
};

TEST(SimFwDownload, PrepareArmsTheNamedDevice) {
    Machine m;
    EXPECT_EQ(m.prepare(kSasDrive, 70000, 3), 0);
    EXPECT_EQ(m.device(kSasDrive)["fwDownload"],
              Json::parse(R"({"size": 70000, "commands": 3, "received": 0, "deferred": false})"));
    EXPECT_EQ(m.prepare(kEnclosure, 512, 1), 0);
    EXPECT_EQ(m.device(kEnclosure)["fwDownload"]["size"], 512);
    // No device has the number 7 in this machine, which is reported differently from bad arguments
    // on an existing device.
    EXPECT_EQ(m.prepare(7, 512, 1), kFwStatusNoDevice);
    // A size or a command count of zero is refused, and the last check shows that neither attempt
    // left the drive armed.
    EXPECT_EQ(m.prepare(kSataDrive, 0, 1), kFwStatusInvalidArgs);
    EXPECT_EQ(m.prepare(kSataDrive, 512, 0), kFwStatusInvalidArgs);
    EXPECT_FALSE(m.device(kSataDrive).contains("fwDownload"));
}

TEST(SimFwDownload, CompleteDownloadsCountAndTakeTheNewRevision) {
    struct Case {
        const char* name;
        uint16_t device;
        uint32_t size;
        std::vector<Command> commands; // the last completes the download
    };
    // The chunks add up exactly to the announced size: 32768 + 32768 + 4464 = 70000 and 32768 +
    // 7232 = 40000. The deferred download is not complete at that point and needs the activation
    // as its third command. In the third case, the whole-file transfer completes the download
    // although 32768 bytes had already arrived in chunks.
    const std::vector<Case> cases = {
        {"chunks in mode 7", kSasDrive, 70000,
         {{writeBuffer(kWriteBufferChunk, 0, 32768), 32768, true},
          {writeBuffer(kWriteBufferChunk, 32768, 32768), 32768, true},
          {writeBuffer(kWriteBufferChunk, 65536, 4464), 4464, true}}},
        {"deferred chunks, then the activation", kEnclosure, 40000,
         {{writeBuffer(kWriteBufferDeferred, 0, 32768), 32768, true},
          {writeBuffer(kWriteBufferDeferred, 32768, 7232), 7232, true},
          {writeBuffer(kWriteBufferActivate, 0, 0), 0, true, wire::kDirNone}}},
        {"the whole file after a partial chunked start", kSasDrive, 40000,
         {{writeBuffer(kWriteBufferChunk, 0, 32768), 32768, true},
          {writeBuffer(kWriteBufferWhole, 0, 40000), 40000, true}}},
        {"ATA to a SATA drive", kSataDrive, 65536, {{ataMicrocode(128), 65536, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        ASSERT_EQ(m.prepare(c.device, c.size, uint8_t(c.commands.size())), 0);
        for (size_t i = 0; i < c.commands.size(); ++i) {
            m.send(c.device, c.commands[i]);
            const Json d = m.device(c.device);
            const bool last = i + 1 == c.commands.size();
            // The download record must survive until the last command and vanish with it, and the
            // counter must rise only then. For the deferred case this means that the device is
            // still armed after all its data has arrived.
            EXPECT_EQ(d.contains("fwDownload"), !last) << "after command " << i;
            EXPECT_EQ(d.value("fwDownloads", 0), last ? 1 : 0) << "after command " << i;
        }
        // The enclosure is left out because Machine sets a new revision only for drives.
        if (c.device != kEnclosure) {
            EXPECT_EQ(m.device(c.device)["inquiry"]["revision"], "N3W1");
        }
    }
}

TEST(SimFwDownload, CommandsOutsideTheArmedDownloadAnswerCheckCondition) {
    struct Case {
        const char* name;
        uint16_t device;
        bool arm;
        std::vector<Command> before; // accepted first
        Command refused;
    };
    // Each refused command breaks the rule its name gives. For example, 40001 bytes exceed the
    // armed 40000 by one, and two ATA blocks announce 1024 bytes while 512 are sent. The case with
    // another feature carries all 78 blocks, so its size is not what gets it refused.
    const std::vector<Case> cases = {
        {"not armed", kSasDrive, false, {}, {writeBuffer(kWriteBufferChunk, 0, 512), 512, false}},
        {"a gap before the chunk", kSasDrive, true, {}, {writeBuffer(kWriteBufferChunk, 512, 512), 512, false}},
        {"a chunk sent twice", kSasDrive, true, {{writeBuffer(kWriteBufferChunk, 0, 512), 512, true}},
         {writeBuffer(kWriteBufferChunk, 0, 512), 512, false}},
        {"a length other than the data's", kSasDrive, true, {},
         {writeBuffer(kWriteBufferChunk, 0, 1024), 512, false}},
        {"past the announced size", kSasDrive, true, {},
         {writeBuffer(kWriteBufferChunk, 0, 40001), 40001, false}},
        {"an empty chunk", kSasDrive, true, {}, {writeBuffer(kWriteBufferChunk, 0, 0), 0, false, wire::kDirNone}},
        {"data from the device", kSasDrive, true, {},
         {writeBuffer(kWriteBufferChunk, 0, 512), 512, false, wire::kDirFromDevice}},
        {"a whole transfer of part of the file", kSasDrive, true, {},
         {writeBuffer(kWriteBufferWhole, 0, 512), 512, false}},
        {"modes mixed", kSasDrive, true, {{writeBuffer(kWriteBufferDeferred, 0, 512), 512, true}},
         {writeBuffer(kWriteBufferChunk, 512, 512), 512, false}},
        {"activation without deferred chunks", kSasDrive, true,
         {{writeBuffer(kWriteBufferChunk, 0, 512), 512, true}},
         {writeBuffer(kWriteBufferActivate, 0, 0), 0, false, wire::kDirNone}},
        {"activation before the last deferred chunk", kSasDrive, true,
         {{writeBuffer(kWriteBufferDeferred, 0, 512), 512, true}},
         {writeBuffer(kWriteBufferActivate, 0, 0), 0, false, wire::kDirNone}},
        {"an unknown mode", kSasDrive, true, {}, {writeBuffer(0x02, 0, 512), 512, false}},
        {"ATA to a SAS drive", kSasDrive, true, {}, {ataMicrocode(78), 39936, false}},
        {"ATA blocks other than the data", kSataDrive, true, {}, {ataMicrocode(2), 512, false}},
        {"ATA of part of the file", kSataDrive, true, {}, {ataMicrocode(1), 512, false}},
        {"ATA with another feature", kSataDrive, true, {}, {ataMicrocode(78, 0x03), 39936, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        if (c.arm) {
            // The SATA drive is armed with 39936 bytes, which is exactly 78 blocks of 512, so that
            // an ATA command can describe the whole file. The SAS drive gets 40000 bytes.
            ASSERT_EQ(m.prepare(c.device, 39936 + (c.device == kSataDrive ? 0 : 64), 2), 0);
        }
        for (const Command& accepted : c.before) {
            m.send(c.device, accepted);
        }
        // Taken after the accepted commands, so their progress belongs to the baseline. The
        // comparison covers the whole device, including the bytes received so far and the armed
        // download itself.
        const Json before = m.device(c.device);
        m.send(c.device, c.refused);
        EXPECT_EQ(m.device(c.device), before) << "a refused command changes nothing";
    }
}

} // namespace
