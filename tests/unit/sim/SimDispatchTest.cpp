// Packet dispatch: discovery packets, DCMD frame check, pass-through, and the trace line.
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

#include "wire/blocks/OemRecord.h"

namespace testsupport {
namespace {

// Refused frames are what some of these cases look for.
class SimDispatch : public SimTest {
protected:
    SimDispatch() { checkRefusals = false; }
};

TEST_F(SimDispatch, ControllersAreListedInStateOrder) {
    writeState(machineWith({0x30, 0x10, 0x20}));
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(list.ids[0], 0x30u);
    EXPECT_EQ(list.ids[1], 0x10u);
    EXPECT_EQ(list.ids[2], 0x20u);
}

TEST_F(SimDispatch, MoreThanSixteenControllersReportTheFullCount) {
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < 18; ++i) {
        ids.push_back(100 + i);
    }
    writeState(machineWith(ids));
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(list.count, 18);
    EXPECT_EQ(list.ids[15], 115u);
}

TEST_F(SimDispatch, LibrarySwitches) {
    Json doc = machineWith({1, 2});
    doc["library"] = {{"noControllers", true}};
    writeState(doc);
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(list.count, 0);
    std::vector<uint8_t> buf(2048);
    EXPECT_EQ(send(wire::kPktTypeController, wire::kPktCmdCtrlInfo, 1, buf.data(), 2048), 0x800A);

    doc["library"] = {{"listStatus", 0x8005}};
    writeState(doc);
    EXPECT_EQ(listControllers(&list), 0x8005);

    doc["library"] = Json::object();
    doc["controllers"][1]["identityStatus"] = 0x2D;
    writeState(doc);
    EXPECT_EQ(send(wire::kPktTypeController, wire::kPktCmdCtrlInfo, 1, buf.data(), 2048), 0);
    EXPECT_EQ(send(wire::kPktTypeController, wire::kPktCmdCtrlInfo, 2, buf.data(), 2048), 0x2D);
}

TEST_F(SimDispatch, UnknownControllerAndUnknownOpcode) {
    writeState(machineWith({5}));
    uint8_t buf[64] = {};
    EXPECT_EQ(dcmd(6, kOpOemRecordRead, wire::kDirFromDevice, buf, 24), 0x800A);
    EXPECT_EQ(dcmd(5, 0x7F7F0000, wire::kDirFromDevice, buf, 64), 1);
    EXPECT_EQ(send(9, 9, 5, buf, sizeof buf), 1);
}

TEST_F(SimDispatch, IdentityPacketAndDcmdShareTheInformationBlock) {
    std::vector<uint8_t> byPacket(2048), byDcmd(2048, 0xAA);
    ASSERT_EQ(send(wire::kPktTypeController, wire::kPktCmdCtrlInfo, 0, byPacket.data(), 2048), 0);
    ASSERT_EQ(dcmd(0, kOpCtrlInfoRead, wire::kDirFromDevice, byDcmd.data(), 2048), 0);
    EXPECT_EQ(byPacket, byDcmd);
    EXPECT_EQ(byPacket[1532] | byPacket[1533] | byPacket[1534] | byPacket[1535], 0) << "compatibility words";
}

TEST_F(SimDispatch, PciLocation) {
    Json doc = machineWith({5});
    doc["controllers"][0]["pci"] = {{"bus", 7}, {"device", 3}, {"function", 1}};
    writeState(doc);
    wire::PciLocationBlock b{};
    ASSERT_EQ(send(wire::kPktTypeController, wire::kPktCmdPciInfo, 5, &b, sizeof b), 0);
    EXPECT_EQ(b.bus, 7u);
    EXPECT_EQ(b.device, 3);
    EXPECT_EQ(b.function, 1);
}

TEST_F(SimDispatch, OemRecordBlock) {
    Json doc = machineWith({5});
    doc["controllers"][0]["oem"] = {{"mode", 2}};
    writeState(doc);
    uint8_t rec[24];
    std::memset(rec, 0xAA, sizeof rec);
    ASSERT_EQ(dcmd(5, kOpOemRecordRead, wire::kDirFromDevice, rec, 24), 0);
    EXPECT_EQ(rec[0], 2);
    EXPECT_EQ(rec[1], 0);
    EXPECT_EQ(rec[2], 0);
    EXPECT_EQ(rec[3], 0);
}

struct FrameCase {
    const char* name;
    uint32_t opcode;
    uint8_t dir;
    uint32_t length;
    bool nullBuffer;
    int status;
    const char* reason; // in the REFUSED mark, or "" when accepted
};

TEST_F(SimDispatch, FrameCheck) {
    writeState(machineWith({5}));
    const FrameCase cases[] = {
        {"information block", kOpCtrlInfoRead, wire::kDirFromDevice, 2048, false, 0, ""},
        {"short information read", kOpCtrlInfoRead, wire::kDirFromDevice, 64, false, 3,
         "length-64-expected-2048"},
        {"information written", kOpCtrlInfoRead, wire::kDirToDevice, 2048, false, 3,
         "direction-T-expected-F"},
        {"OEM record, no data", kOpOemRecordRead, wire::kDirNone, 24, false, 3, "direction-N-expected-F"},
        {"null buffer", kOpOemRecordRead, wire::kDirFromDevice, 24, true, 3, "null-data-address"},
        {"bad direction code", kOpOemRecordRead, 7, 24, false, 3, "direction-code-7"},
    };
    for (const FrameCase& c : cases) {
        std::vector<uint8_t> buf(4096);
        EXPECT_EQ(dcmd(5, c.opcode, c.dir, c.nullBuffer ? nullptr : buf.data(), c.length), c.status)
            << c.name;
        std::string line = lastTrace();
        if (*c.reason) {
            EXPECT_NE(line.find(std::string("REFUSED=") + c.reason), std::string::npos)
                << c.name << ": " << line;
        } else {
            EXPECT_EQ(line.find("REFUSED"), std::string::npos) << c.name << ": " << line;
        }
    }
}

TEST_F(SimDispatch, LibraryPacketLengthsAreChecked) {
    writeState(machineWith({5}));
    uint8_t buf[4096] = {};
    EXPECT_EQ(send(wire::kPktTypeLibrary, wire::kPktCmdListControllers, 0, buf, 64), 3);
    EXPECT_NE(lastTrace().find("REFUSED=packet-length-64-expected-68"), std::string::npos);
    EXPECT_EQ(send(wire::kPktTypeController, wire::kPktCmdCtrlInfo, 5, nullptr, 2048), 3);
    EXPECT_NE(lastTrace().find("REFUSED=null-data-address"), std::string::npos);
}

TEST_F(SimDispatch, InitialisationLeavesTheBlockAlone) {
    uint8_t blk[68];
    std::memset(blk, 0x5A, sizeof blk);
    EXPECT_EQ(send(wire::kPktTypeLibrary, wire::kPktCmdInit, 0, blk, sizeof blk), 0);
    for (uint8_t b : blk) {
        ASSERT_EQ(b, 0x5A);
    }
}

TEST_F(SimDispatch, TraceLineFormat) {
    writeState(machineWith({0x10}));
    uint8_t rec[24];
    ASSERT_EQ(dcmd(0x10, kOpOemRecordRead, wire::kDirFromDevice, rec, 24, 0x04030201), 0);
    EXPECT_EQ(lastTrace(),
              "pkt=6/3 ctrl=0x00000010 op=0x010E8481 cw=0x00000000 mbox=010203040000000000000000 "
              "cdb=- tgt=0 len=24 dir=F status=0x0 scsi=-");
    wire::CtrlListBlock list;
    listControllers(&list);
    EXPECT_EQ(lastTrace(),
              "pkt=0/3 ctrl=0x00000000 op=- cw=- mbox=- cdb=- tgt=0 len=68 dir=F status=0x0 scsi=-");
    EXPECT_EQ(traceLines().size(), 2u);
}

TEST_F(SimDispatch, ScsiInquiryIsCutToTheDataLength) {
    // Default machine: drive 8 is a SAS disk in slot 0.
    std::vector<uint8_t> data(8);
    uint8_t scsiStatus = 0xFF;
    EXPECT_EQ(scsi(0, 8, {0x12, 0, 0, 0, 96, 0}, wire::kDirFromDevice, data, &scsiStatus), 0);
    EXPECT_EQ(scsiStatus, 0);
    EXPECT_EQ(data[0], 0x00);
    EXPECT_EQ(data[2], 0x06);
    EXPECT_EQ(lastTrace(), "pkt=6/0 ctrl=0x00000000 op=- cw=- mbox=- cdb=120000006000 tgt=8 len=8 dir=F "
                           "status=0x0 scsi=0x00");

    std::vector<uint8_t> full(96);
    EXPECT_EQ(scsi(0, 8, {0x12, 0, 0, 0, 96, 0}, wire::kDirFromDevice, full, &scsiStatus), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&full[8]), 8), "VOR     ");
    EXPECT_EQ(scsi(0, 252, {0x12, 0, 0, 0, 96, 0}, wire::kDirFromDevice, full, &scsiStatus), 0);
    EXPECT_EQ(full[0], 0x0D) << "the enclosure device answers as an enclosure";
}

TEST_F(SimDispatch, ScsiInquiryCarriesAVendorPartNumber) {
    Json doc = machineWith({0});
    doc["controllers"][0]["drives"] = Json::array(
        {{{"deviceId", 8}, {"slot", 0}, {"inquiry", {{"vendor", "PARTCO"}, {"partNumber", "45W1234"}}}},
         {{"deviceId", 9}, {"slot", 1}, {"inquiry", {{"vendor", "PARTCO"}}}}});
    writeState(doc);
    std::vector<uint8_t> data(256);
    uint8_t scsiStatus = 0xFF;
    EXPECT_EQ(scsi(0, 8, {0x12, 0, 0, 0, 0xFF, 0}, wire::kDirFromDevice, data, &scsiStatus), 0);
    EXPECT_EQ(scsiStatus, 0);
    EXPECT_EQ(data[4], 251) << "the additional length covers the 256 bytes";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&data[114]), 12), "45W1234     ");
    EXPECT_EQ(data[126], 0);
    // Without a part number the standard data stays 96 bytes.
    EXPECT_EQ(scsi(0, 9, {0x12, 0, 0, 0, 0xFF, 0}, wire::kDirFromDevice, data, &scsiStatus), 0);
    EXPECT_EQ(data[4], 91);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&data[114]), 12), std::string(12, '\0'));
}

TEST_F(SimDispatch, ScsiErrors) {
    std::vector<uint8_t> data(96);
    uint8_t scsiStatus = 0;
    EXPECT_EQ(scsi(0, 77, {0x12, 0, 0, 0, 96, 0}, wire::kDirFromDevice, data, &scsiStatus), 0x0C);
    EXPECT_EQ(scsi(0, 8, {0xC7, 0, 0, 0, 0, 0}, wire::kDirFromDevice, data, &scsiStatus), 1);
    EXPECT_EQ(scsi(0, 8, {0x12, 1, 0x83, 0, 96, 0}, wire::kDirFromDevice, data, &scsiStatus), 0);
    EXPECT_EQ(scsiStatus, 2) << "an unknown page is a check condition";
    // The packet's target and the header's disagree.
    std::vector<uint8_t> blk(sizeof(wire::ScsiPassThruBlock));
    wire::ScsiPassThruBlock h{};
    h.targetId = 8;
    h.one = 1;
    h.cdbLength = 6;
    std::memcpy(blk.data(), &h, sizeof h);
    EXPECT_EQ(send(wire::kPktTypeFirmware, wire::kPktCmdScsi, 0, blk.data(), uint32_t(blk.size()), 9), 3);
    EXPECT_NE(lastTrace().find("REFUSED=target-differs-from-packet"), std::string::npos);
}

int sata(uint16_t target, uint32_t fisLength, uint32_t dataLength, wire::SataPassThruBlock* b,
         const std::function<int(void*, uint32_t)>& send) {
    std::memset(b, 0, sizeof *b);
    b->targetId = uint8_t(target);
    b->two = 2;
    b->ten = 10;
    b->commandFis[0] = wire::kFisTypeRegH2D;
    b->commandFis[1] = wire::kFisCommandBit;
    b->commandFis[2] = kAtaIdentifyDevice;
    b->responseFisLength = fisLength;
    b->dataLength = dataLength;
    return send(b, sizeof *b);
}

TEST_F(SimDispatch, SataIdentifyFollowsTheResponseFis) {
    auto sender = [this](void* p, uint32_t n) {
        return send(wire::kPktTypeFirmware, wire::kPktCmdSata, 0, p, n);
    };
    wire::SataPassThruBlock b;
    // Default machine: drive 14 is a SATA hard disk.
    ASSERT_EQ(sata(14, 20, 512, &b, sender), 0);
    EXPECT_EQ(b.reply[0], 0x34);
    const uint8_t* id = b.reply + 20;
    EXPECT_EQ(id[0] | id[1] << 8, 0x0040);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(id + 54), 8), "DH0200 A") << "model bytes swapped";
    EXPECT_EQ(sata(8, 20, 512, &b, sender), 0x26) << "a SAS drive";
    EXPECT_EQ(sata(99, 20, 512, &b, sender), 0x0C);
    EXPECT_EQ(sata(14, 20, 520, &b, sender), 3);
    EXPECT_NE(lastTrace().find("REFUSED=reply-does-not-fit"), std::string::npos);
}

} // namespace
} // namespace testsupport
