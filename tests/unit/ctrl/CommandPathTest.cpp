// Firmware commands through Controller::sendCommand, the provider and the simulator library.
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

#include <cstdio>
#include <cstring>

#include "ctrl/ArdlibHb2DpParams.h"
#include "ctrl/ControllerKinds.h"
#include "ctrl/DataProvider.h"
#include "ctrl/DcdbZedDpParams.h"
#include "ctrl/DcmdZedDpParams.h"
#include "ctrl/DriverZedDPParams.h"
#include "ctrl/StpZedDpParams.h"

namespace testsupport {
namespace {

// Each test loads a state with one controller, discovers it and sends parameter objects through
// sendCommand. Most then check two things: the status that came back and the trace line the
// simulator library wrote for the packet.
class CommandPath : public SimTest {
protected:
    // One controller (library id 4) with the given extra state members.
    Controller* oneController(const std::string& machineExtra = "") {
        // The extra members land beside the controller list at machine level, which is where the
        // tests put their "faults" array. Library id 4 is the value that later shows in the trace
        // as ctrl 0x00000004.
        useState(machineJson(controllerJson(4), machineExtra));
        std::vector<Controller*> ctrls = discoverControllers();
        // Fatal ASSERT macros only compile in functions returning void, so the failure is recorded
        // here and null is returned. A caller has to check the pointer with ASSERT_NE before using
        // it.
        if (ctrls.size() != 1) {
            ADD_FAILURE() << "expected one controller";
            return nullptr;
        }
        return ctrls[0];
    }

    // The reply goes to the shared buffer, so a second call overwrites what the first one
    // returned. A requested length of 0 leaves the length to the opcode's table row.
    int dcmd(Controller* c, u32 opcode, u32 mbox0 = 0, u32 requested = 0) {
        DcmdZedDpParams p(opcode, mbox0, 0, 0, buffer, requested);
        return c->sendCommand(&p);
    }

    // Bytes 3 and 4 of an INQUIRY CDB are the allocation length, high byte first: 0 and 96 ask for
    // 96 bytes, the same number given as the data length. The final 2 asks for data from the
    // device and is traced as direction F.
    int inquiry(Controller* c, u8 target, u8 evpd = 0, u8 page = 0) {
        const u8 cdb[6] = {0x12, evpd, page, 0, 96, 0};
        DcdbZedDpParams p(4, target, 0, 6, cdb, 96, buffer, 2);
        return c->sendCommand(&p);
    }

    // Not initialised by the fixture, so a test that must tell reply bytes from untouched ones
    // fills it first, with 0 or 0xAA.
    u8 buffer[8192];
};

TEST_F(CommandPath, DcmdDescriptorReachesTheLibrary) {
    Controller* c = oneController();
    ASSERT_NE(c, nullptr);
    memset(buffer, 0, sizeof buffer);
    // The twelve mailbox bytes all differ, so a swapped word or byte would show. Stored low byte
    // first, 0x04030201 becomes 01 02 03 04, and the three words trace as 01 to 0C in order. The
    // last argument, 0x55, is the command word and is traced as cw.
    DcmdZedDpParams p(kOpCtrlInfoRead, 0x04030201, 0x08070605, 0x0C0B0A09, buffer, 0, 0, 0x55);
    EXPECT_EQ(c->sendCommand(&p), 0);
    TraceLine l = lastPacket();
    EXPECT_EQ(l["pkt"], "6/3");
    EXPECT_EQ(l["ctrl"], "0x00000004");
    EXPECT_EQ(l["op"], "0x01010000");
    EXPECT_EQ(l["cw"], "0x00000055");
    EXPECT_EQ(l["mbox"], "0102030405060708090A0B0C");
    // The caller asked for 0 bytes; 2048 comes from the fixed row of this opcode.
    EXPECT_EQ(l["len"], "2048");
    EXPECT_EQ(l["dir"], "F");
    EXPECT_EQ(l["status"], "0x0");
    // The reply is in the caller's buffer (PCI vendor id at 0); the mailbox words are the caller's.
    EXPECT_EQ(buffer[0] | buffer[1] << 8, 0x1000);
    EXPECT_EQ(p.getMbox0(), 0x04030201u);
    EXPECT_EQ(p.getMbox2(), 0x0C0B0A09u);
}

// The prv member picks the private table's parameter class. The len and dir members are the
// strings expected in the trace: F is data from the controller, T data to it, B both ways and N
// none.
struct RuleCase {
    bool prv;
    u32 opcode;
    u32 requested;
    const char* len;
    const char* dir;
};

// Fixed rows, caller rows with and without a default, no-data rows and the private table.
const RuleCase kRules[] = {
    {false, kOpCtrlPropsRead, 4096, "64", "F"}, {false, kOpTermLogRead, 0, "1024", "F"},
    {false, kOpTermLogRead, 4096, "4096", "F"}, {false, kOpMfgDataRead, 0, "0", "F"},
    {false, kOpMfgDataWrite, 40, "40", "T"},   {false, kOpDiagnosticStart, 0, "204800", "N"},
    {false, kOpPdEraseStart, 8, "0", "T"},      {false, kOpConfigClear, 0, "0", "N"},
    {false, kOpSnapshotRequest, 0, "72", "B"},      {false, 0x7F000000, 16, "65535", "F"},
    {true, kOpOemRecordRead, 0, "24", "F"},     {true, kOpPrvOemRecordWrite, 0, "24", "T"},
};

TEST_F(CommandPath, LengthAndDirectionRulesReachTheLibrary) {
    Controller* c = oneController();
    ASSERT_NE(c, nullptr);
    // Large enough for the longest row, the 204800 bytes of kOpDiagnosticStart, and static so that
    // it does not take that much stack.
    static u8 big[204800];
    for (const RuleCase& r : kRules) {
        SCOPED_TRACE(testing::Message() << std::hex << "opcode 0x" << r.opcode);
        int status;
        if (r.prv) {
            DcmdZedDpPrvParams p(r.opcode, 0, 0, 0, big, r.requested);
            status = c->sendCommand(&p);
        } else {
            DcmdZedDpParams p(r.opcode, 0, 0, 0, big, r.requested);
            status = c->sendCommand(&p);
        }
        TraceLine l = lastPacket();
        // "0x" and eight hex digits: the opcode is traced at full width, whereas the status below
        // has no padding.
        EXPECT_EQ(l["op"].size(), 10u);
        EXPECT_EQ(l["len"], r.len);
        EXPECT_EQ(l["dir"], r.dir);
        char traced[16];
        // The table gives no expected status, because what matters here is length and direction.
        // The check only asks that the trace and sendCommand agree, so the status is formatted the
        // way the trace writes it.
        snprintf(traced, sizeof traced, "0x%X", unsigned(status));
        EXPECT_EQ(l["status"], traced);
    }
}

TEST_F(CommandPath, StatusesPassThroughInSixteenBits) {
    Controller* c =
        oneController("\"faults\": [{\"opcode\": \"0x01010000\", \"status\": \"0x1002D\", \"repeat\": -1}]");
    ASSERT_NE(c, nullptr);
    // The fault answers 0x1002D; sendCommand keeps the low 16 bits, 0x002D.
    EXPECT_EQ(dcmd(c, kOpCtrlInfoRead), 0x2D);
    // The provider still holds the unreduced status. It has to be read before the next command,
    // which replaces it.
    EXPECT_EQ(ArdlibZedDp::getInstance()->getLastStatus(), 0x1002Du);
    // Kinds 0 and -1 both lead to the one ArdlibZedDp object.
    EXPECT_EQ(DataProvider::getInstance(0), DataProvider::getInstance(-1));
    EXPECT_EQ(DataProvider::getInstance(0), ArdlibZedDp::getInstance());
    EXPECT_EQ(dcmd(c, 0x7F000000), 1); // no such opcode in the firmware

    // This controller was not discovered, so it gets its provider by hand. The state has no
    // controller with library id 99, and the library's 0x800A already fits in 16 bits and comes
    // back unchanged.
    ArCtrlId stranger(99, 0);
    VorSasHwrController other(&stranger);
    other.addDataProvider(DataProvider::getInstance(-1));
    DcmdZedDpParams p(kOpCtrlPropsRead, 0, 0, 0, buffer, 0);
    EXPECT_EQ(other.sendCommand(&p), 0x800A);

    // A library packet is kind 4, which the controller's provider does not support, so the answer
    // is -1 and not a library status.
    ArdlibHb2DpParams packet(buffer);
    EXPECT_EQ(c->sendCommand(&packet), -1);
}

TEST_F(CommandPath, DriverCommandDescriptor) {
    Controller* c = oneController();
    ASSERT_NE(c, nullptr);
    // The request for 4 bytes is ignored, since the driver row fixes the length at 112. The
    // command word 0xF0010000 is filled in without the caller passing it. Only the trace is
    // checked, not the returned status.
    DriverZedDPParams p(kOpDrvPciLocationRead, 0, 0, 0, buffer, 4);
    c->sendCommand(&p);
    TraceLine l = lastPacket();
    EXPECT_EQ(l["pkt"], "6/3");
    EXPECT_EQ(l["op"], "0xF0010200");
    EXPECT_EQ(l["cw"], "0xF0010000");
    EXPECT_EQ(l["len"], "112");
    EXPECT_EQ(l["dir"], "F");
}

TEST_F(CommandPath, ScsiInquiryToADrive) {
    Controller* c = oneController();
    ASSERT_NE(c, nullptr);
    memset(buffer, 0xAA, sizeof buffer);
    // Output is captured because a SCSI status other than good prints a line; a good one must
    // print nothing.
    testing::internal::CaptureStdout();
    EXPECT_EQ(inquiry(c, 8), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Standard INQUIRY data carry the vendor identification from byte 8 on.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 8), 3), "VOR");
    TraceLine l = lastPacket();
    EXPECT_EQ(l["pkt"], "6/0");
    EXPECT_EQ(l["tgt"], "8");
    // The six CDB bytes as sent; 0x60 is the allocation length of 96.
    EXPECT_EQ(l["cdb"], "120000006000");
    EXPECT_EQ(l["len"], "96");
    EXPECT_EQ(l["dir"], "F");
    EXPECT_EQ(l["scsi"], "0x00");

    EXPECT_EQ(inquiry(c, 99), 0x0C); // no such device
}

TEST_F(CommandPath, ScsiStatusPrintsItsLine) {
    // Both faults match the same INQUIRY to target 8. The first fires once, on the first match,
    // and the second has "nth" 2 and fires on the second. The order of the cases below therefore
    // has to follow the faults.
    Controller* c =
        oneController("\"faults\": [{\"type\": 6, \"command\": 0, \"opcode\": \"0x12\", \"target\": 8, "
                      "\"scsiStatus\": \"0x08\"}, {\"type\": 6, \"command\": 0, \"opcode\": \"0x12\", "
                      "\"target\": 8, \"nth\": 2, \"scsiStatus\": \"0x42\"}]");
    ASSERT_NE(c, nullptr);
    // The third case uses no fault: by then both are spent, and the simulator itself answers the
    // request for page 0x55 with a check condition. The middle case shows how a status without a
    // name is printed.
    struct {
        u8 evpd, page;
        const char* line;
    } cases[] = {
        {0, 0, "Returned SCSI status for the command : Busy\n"},
        {0, 0, "Returned SCSI status for the command : 0x42 (Not Defined)\n"},
        {1, 0x55, "Returned SCSI status for the command : Check condition\n"},
    };
    for (const auto& k : cases) {
        testing::internal::CaptureStdout();
        // The command went through as far as the library is concerned, so sendCommand answers 0
        // even though the device reported a bad SCSI status. The printed line is what tells them
        // apart.
        EXPECT_EQ(inquiry(c, 8, k.evpd, k.page), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), k.line);
    }
}

// Data sent to the device still come back: the caller's buffer receives the block's data area.
TEST_F(CommandPath, ScsiDataAreaIsCopiedBackWhateverTheDirection) {
    Controller* c = oneController("\"faults\": [{\"type\": 6, \"command\": 0, \"opcode\": 0, "
                                  "\"patch\": [{\"offset\": 1, \"bytes\": \"C0DE\"}]}]");
    ASSERT_NE(c, nullptr);
    // Six zero bytes are TEST UNIT READY, which matches the fault's opcode 0. The fault overwrites
    // two bytes from offset 1 in the data area, so finding C0 DE in the caller's array proves the
    // copy back, although the final argument 1 marks the data as going to the device.
    const u8 tur[6] = {0, 0, 0, 0, 0, 0};
    u8 data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    DcdbZedDpParams p(4, 8, 0, 6, tur, sizeof data, data, 1);
    EXPECT_EQ(c->sendCommand(&p), 0);
    const u8 expected[8] = {1, 0xC0, 0xDE, 4, 5, 6, 7, 8};
    EXPECT_EQ(memcmp(data, expected, sizeof data), 0);
    EXPECT_EQ(lastPacket()["dir"], "T");
}

TEST_F(CommandPath, VirtualDriveScsiFrameNeverReachesTheLibrary) {
    Controller* c = oneController();
    ASSERT_NE(c, nullptr);
    // The trace length is taken before the call, because discovery has already written lines of
    // its own.
    size_t before = trace().size();
    // Operation code 0x35 is SYNCHRONIZE CACHE (10); the other nine bytes are zero. The frame
    // command is 3 here, where the drive tests pass 4, and it is answered with 0xFFFF without a
    // packet being sent.
    const u8 cdb[10] = {0x35};
    DcdbZedDpParams p(3, 0, 0, 10, cdb, 0, nullptr, 0);
    EXPECT_EQ(c->sendCommand(&p), 0xFFFF);
    EXPECT_EQ(trace().size(), before);
}

// IDENTIFY DEVICE goes out whatever FIS the parameters carry; the data follow the response FIS.
TEST_F(CommandPath, SataPassThroughReturnsTheDataAfterTheResponseFis) {
    Controller* c = oneController();
    ASSERT_NE(c, nullptr);
    // The third byte is the ATA command, here 0x25. The trace below shows 0xEC, IDENTIFY DEVICE,
    // in its place, with the first two bytes unchanged.
    const u8 fis[20] = {0x27, 0x80, 0x25};
    // No FIS bytes, a short FIS and the full 20 bytes must all give the same packet.
    for (u32 fisLength : {0u, 5u, 20u}) {
        SCOPED_TRACE(fisLength);
        memset(buffer, 0xAA, sizeof buffer);
        StpZedDpParams p(8, 14, 0, fis, fisLength, 0, 512, buffer, 2, 0);
        EXPECT_EQ(c->sendCommand(&p), 0);
        EXPECT_EQ(buffer[0], 0x40); // general configuration word
        EXPECT_EQ(buffer[1], 0x00);
        // The model number starts at word 27 of the IDENTIFY data, which is byte 54.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 54), 4), "ASAT"); // byte-swapped "SATA"
        // The first byte past the 512 is untouched, so the response FIS was neither copied in
        // front of the data nor added to its length.
        EXPECT_EQ(buffer[512], 0xAA);
        TraceLine l = lastPacket();
        EXPECT_EQ(l["pkt"], "6/2");
        EXPECT_EQ(l["cdb"], "2780EC");
        EXPECT_EQ(l["tgt"], "14");
        EXPECT_EQ(l["len"], "512");
    }
    memset(buffer, 0xAA, sizeof buffer);
    // For a target that does not exist, the status comes back and nothing is copied, so the 0xAA
    // fill stays.
    StpZedDpParams missing(8, 99, 0, fis, 20, 0, 512, buffer, 2, 0);
    EXPECT_EQ(c->sendCommand(&missing), 0x0C);
    EXPECT_EQ(buffer[0], 0xAA);
}

// A fault answering a status, a count of matches ("busy twice, then succeed"), the n-th occurrence and
// a mailbox byte.
TEST_F(CommandPath, FaultInjectionByCountOccurrenceAndMailbox) {
    Controller* c = oneController(
        "\"faults\": [{\"opcode\": \"0x01020100\", \"status\": \"0x0E\", \"repeat\": 2},"
        " {\"opcode\": \"0x010E8481\", \"nth\": 2, \"status\": \"0x2D\"},"
        " {\"opcode\": \"0x01010000\", \"mbox\": {\"0\": 5}, \"status\": \"0x0C\", \"repeat\": -1}]");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(dcmd(c, kOpCtrlPropsRead), 0x0E);
    // The trace line has a FAULT member only when a fault fired for that packet.
    EXPECT_EQ(lastPacket().count("FAULT"), 1u);
    EXPECT_EQ(dcmd(c, kOpCtrlPropsRead), 0x0E);
    EXPECT_EQ(dcmd(c, kOpCtrlPropsRead), 0);
    EXPECT_EQ(lastPacket().count("FAULT"), 0u);

    // With "nth" 2 the first and third reads succeed and just the second fails.
    EXPECT_EQ(dcmd(c, kOpOemRecordRead), 0);
    EXPECT_EQ(dcmd(c, kOpOemRecordRead), 0x2D);
    EXPECT_EQ(dcmd(c, kOpOemRecordRead), 0);

    // Mailbox word 5 is stored low byte first, so byte 0 is 5 and the fault matches; 6 does not.
    // With "repeat" -1 the fault is not used up and fires again on the third call.
    EXPECT_EQ(dcmd(c, kOpCtrlInfoRead, 5), 0x0C);
    EXPECT_EQ(dcmd(c, kOpCtrlInfoRead, 6), 0);
    EXPECT_EQ(dcmd(c, kOpCtrlInfoRead, 5), 0x0C);
    // The counts live in the state file.
    EXPECT_NE(readFile(statePath).find("\"fired\""), std::string::npos);
}

TEST_F(CommandPath, FaultPatchesTheReply) {
    Controller* c = oneController("\"faults\": [{\"opcode\": \"0x01010000\", "
                                  "\"patch\": [{\"offset\": 0, \"value\": \"0xBEEF\", \"width\": 2}]}]");
    ASSERT_NE(c, nullptr);
    // The fault has a patch but no status, so the command still succeeds. It fires once: the first
    // read gives 0xBEEF, low byte first, and the second the real 0x1000.
    EXPECT_EQ(dcmd(c, kOpCtrlInfoRead), 0);
    EXPECT_EQ(buffer[0] | buffer[1] << 8, 0xBEEF);
    EXPECT_EQ(dcmd(c, kOpCtrlInfoRead), 0);
    EXPECT_EQ(buffer[0] | buffer[1] << 8, 0x1000);
}

// Members the simulator does not know survive a write-back, and a second write-back changes nothing but
// what the command changed (the properties sequence number).
TEST_F(CommandPath, StateSurvivesAWriteBackUnchanged) {
    // One unknown member sits inside the controller and the other at machine level, so both levels
    // of the file are covered.
    useState(machineJson(controllerJson(4, "\"custom\": {\"keep\": [1, 2, 3]}"), "\"zzUnknown\": \"stays\""));
    std::vector<Controller*> ctrls = discoverControllers();
    ASSERT_EQ(ctrls.size(), 1u);
    std::string files[2];
    for (std::string& file : files) {
        // The row for reading the properties is fixed at 64 bytes, exactly this array.
        u8 props[64];
        DcmdZedDpParams get(kOpCtrlPropsRead, 0, 0, 0, props, 0);
        ASSERT_EQ(ctrls[0]->sendCommand(&get), 0);
        // Writing back the very bytes just read leaves the sequence number as the only change. It
        // is 2 after the first pass and 3 after the second.
        DcmdZedDpParams set(kOpCtrlPropsWrite, 0, 0, 0, props, 0);
        ASSERT_EQ(ctrls[0]->sendCommand(&set), 0);
        file = readFile(statePath);
    }
    EXPECT_NE(files[0].find("\"zzUnknown\":\"stays\""), std::string::npos) << files[0];
    EXPECT_NE(files[0].find("\"custom\""), std::string::npos);
    size_t at = files[1].find("\"seqNum\":3");
    ASSERT_NE(at, std::string::npos) << files[1];
    // The text "seqNum":3 is 10 characters long with its quotes. Setting it back to 2 makes the
    // two files comparable byte for byte.
    files[1].replace(at, 10, "\"seqNum\":2");
    EXPECT_EQ(files[1], files[0]);
}

} // namespace
} // namespace testsupport
