// Fault injection: matching, occurrence counting across runs, statuses, SCSI statuses and patches.
#include "sim_registry.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {
namespace {

class SimFault : public SimTest {
protected:
    void withFaults(const char* faults) {
        Json doc = machineWith({5});
        doc["faults"] = Json::parse(faults);
        writeState(doc);
    }
    int oem() {
        uint8_t rec[24];
        return dcmd(5, kOpOemRecordRead, wire::kDirFromDevice, rec, 24);
    }
};

TEST_F(SimFault, BusyTwiceThenSucceed) {
    withFaults(R"([{"type": 6, "command": 3, "opcode": "0x010E8481", "repeat": 2, "status": 45}])");
    EXPECT_EQ(oem(), 45);
    EXPECT_EQ(oem(), 45);
    EXPECT_EQ(oem(), 0);
    auto lines = traceLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(" FAULT=0"), std::string::npos);
    EXPECT_EQ(lines[2].find("FAULT"), std::string::npos);
    Json f = readState()["faults"][0];
    EXPECT_EQ(f["seen"], 3);
    EXPECT_EQ(f["fired"], 2);
}

TEST_F(SimFault, NthOccurrenceAndAlways) {
    withFaults(R"([{"opcode": "0x010E8481", "nth": 2, "repeat": -1, "status": 12}])");
    EXPECT_EQ(oem(), 0);
    EXPECT_EQ(oem(), 12);
    EXPECT_EQ(oem(), 12);
    EXPECT_EQ(oem(), 12);
}

TEST_F(SimFault, CountsHoldAcrossRuns) {
    withFaults(R"([{"opcode": "0x010E8481", "status": 45}])");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(oem() == 45 ? 0 : 1);
    }
    int ws = 0;
    waitpid(child, &ws, 0);
    ASSERT_TRUE(WIFEXITED(ws));
    EXPECT_EQ(WEXITSTATUS(ws), 0) << "the other run got the fault";
    EXPECT_EQ(oem(), 0) << "once means once across runs";
}

TEST_F(SimFault, MailboxBytesSelectTheCommand) {
    withFaults(R"([{"opcode": "0x010E8481", "mbox": {"0": 5, "2": 1}, "repeat": -1, "status": 12}])");
    uint8_t rec[24];
    EXPECT_EQ(dcmd(5, kOpOemRecordRead, wire::kDirFromDevice, rec, 24, 0x00010005), 12);
    EXPECT_EQ(dcmd(5, kOpOemRecordRead, wire::kDirFromDevice, rec, 24, 0x00010006), 0);
    EXPECT_EQ(dcmd(5, kOpOemRecordRead, wire::kDirFromDevice, rec, 24, 0x00000005), 0);
}

TEST_F(SimFault, ControllerAndTypeSelectThePacket) {
    Json doc = machineWith({5, 6});
    doc["faults"] =
        Json::parse(R"([{"type": 1, "command": 0, "controller": 6, "repeat": -1, "status": 32778}])");
    writeState(doc);
    std::vector<uint8_t> buf(2048);
    EXPECT_EQ(send(wire::kPktTypeController, wire::kPktCmdCtrlInfo, 5, buf.data(), 2048), 0);
    EXPECT_EQ(send(wire::kPktTypeController, wire::kPktCmdCtrlInfo, 6, buf.data(), 2048), 0x800A);
}

TEST_F(SimFault, PatchCorruptsTheReply) {
    Json doc = machineWith({5, 6});
    doc["faults"] =
        Json::parse(R"([{"type": 0, "command": 3, "patch": [{"offset": 0, "value": 40, "width": 2},
                                                                         {"offset": 8, "bytes": "ff ff"}]}])");
    writeState(doc);
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(list.count, 40);
    EXPECT_EQ(list.ids[0], 5u);
    EXPECT_EQ(list.ids[1], 0xFFFF);
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(list.count, 2);
}

TEST_F(SimFault, PatchNeverWritesPastTheData) {
    withFaults(R"([{"opcode": "0x010E8481", "patch": [{"offset": 22, "bytes": "01020304"}]}])");
    uint8_t rec[28];
    std::memset(rec, 0xEE, sizeof rec);
    ASSERT_EQ(dcmd(5, kOpOemRecordRead, wire::kDirFromDevice, rec, 24), 0);
    EXPECT_EQ(rec[22], 1);
    EXPECT_EQ(rec[23], 2);
    EXPECT_EQ(rec[24], 0xEE);
}

TEST_F(SimFault, ScsiStatusForPassThrough) {
    // Default machine (no state file yet): drive 8 exists.
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    Json doc = readState();
    doc["faults"] = Json::parse(R"([{"type": 6, "command": 0, "opcode": 18, "target": 8, "scsiStatus": 8}])");
    writeState(doc);
    std::vector<uint8_t> data(96);
    uint8_t scsiStatus = 0;
    EXPECT_EQ(scsi(0, 8, {0x12, 0, 0, 0, 96, 0}, wire::kDirFromDevice, data, &scsiStatus), 0);
    EXPECT_EQ(scsiStatus, 8);
    EXPECT_NE(lastTrace().find("scsi=0x08 FAULT=0"), std::string::npos) << lastTrace();
    EXPECT_EQ(scsi(0, 8, {0x12, 0, 0, 0, 96, 0}, wire::kDirFromDevice, data, &scsiStatus), 0);
    EXPECT_EQ(scsiStatus, 0);
}

// An opcode member as a number, C-notation text or a row name of the opcode table; other texts are
// unknown names, other kinds no opcode.
TEST(FaultOpcode, MemberValues) {
    using sim::OpcodeRead;
    struct Row {
        const char* member;
        OpcodeRead read;
        uint64_t opcode;
    };
    const Row rows[] = {
        {"17728641", OpcodeRead::Opcode, kOpOemRecordRead},
        {R"("0x010E8481")", OpcodeRead::Opcode, kOpOemRecordRead},
        {"18", OpcodeRead::Opcode, 0x12},
        {R"("kOpCtrlPropsRead")", OpcodeRead::Opcode, kOpCtrlPropsRead},
        {R"("kOpOemRecordRead")", OpcodeRead::Opcode, kOpOemRecordRead},
        {R"("kOpCtrlInfoRead")", OpcodeRead::Opcode, 0x01010000},
        {R"("kOpctrlPropsRead")", OpcodeRead::UnknownName, 0},
        {R"("kOpCtrlPropsRead ")", OpcodeRead::UnknownName, 0},
        {R"("OpCtrlPropsRead")", OpcodeRead::UnknownName, 0},
        {R"("kCdbInquiry")", OpcodeRead::UnknownName, 0},
        {R"("0xZZ")", OpcodeRead::UnknownName, 0},
        {R"("")", OpcodeRead::UnknownName, 0},
        {"null", OpcodeRead::NotOpcode, 0},
        {"[1]", OpcodeRead::NotOpcode, 0},
        {R"({"name": "kOpCtrlPropsRead"})", OpcodeRead::NotOpcode, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.member);
        uint64_t got = 0;
        EXPECT_EQ(sim::readOpcode(Json::parse(r.member), &got), r.read);
        if (r.read == OpcodeRead::Opcode) {
            EXPECT_EQ(got, r.opcode);
        }
    }
}

TEST_F(SimFault, NamedOpcodeFires) {
    withFaults(R"([{"opcode": "kOpOemRecordRead", "repeat": -1, "status": 12}])");
    EXPECT_EQ(oem(), 12);
    EXPECT_NE(lastTrace().find(" FAULT=0"), std::string::npos) << lastTrace();
}

// A name the table lacks refuses every packet, before any fault counts, and names the fault.
TEST_F(SimFault, UnknownOpcodeNameRefusesThePacket) {
    checkRefusals = false;
    withFaults(R"([{"opcode": "0x010E8481", "status": 45}, {"opcode": "kOpOemRecordRaed", "status": 12}])");
    EXPECT_EQ(oem(), 3);
    EXPECT_NE(lastTrace().find(" REFUSED=fault-1-unknown-opcode-kOpOemRecordRaed"), std::string::npos)
        << lastTrace();
    wire::CtrlListBlock list;
    EXPECT_EQ(listControllers(&list), 3);
    Json faults = readState()["faults"];
    EXPECT_FALSE(faults[0].contains("seen"));
    EXPECT_FALSE(faults[0].contains("fired"));

    withFaults(R"([{"opcode": "kOp Oem", "status": 12}])");
    EXPECT_EQ(oem(), 3);
    EXPECT_NE(lastTrace().find(" REFUSED=fault-0-unknown-opcode-kOp?Oem"), std::string::npos) << lastTrace();
}

} // namespace
} // namespace testsupport
