// The 64-byte firmware frames built by the command parameters: DCMD and driver command (code 5),
// SCSI to a virtual drive (3) or a drive (4), SATA (8). Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wire {

constexpr unsigned kFrameSize = 64;

enum : uint8_t {
    kFrameCmdLdScsi = 3,
    kFrameCmdPdScsi = 4,
    kFrameCmdDcmd = 5,
    kFrameCmdStp = 8,
};
constexpr uint8_t kFrameStatusPending = 0xFF;

struct DcmdFrame {
    uint8_t command; // 5
    uint8_t reserved0;
    uint8_t status; // 0xFF, never read back
    uint8_t reserved1[4];
    uint8_t sgeCount; // 1 for a DCMD, 0 for a driver command
    uint32_t frameAddress;
    uint8_t reserved2[4];
    uint16_t flags;
    uint16_t timeout;
    uint32_t dataLength;
    uint32_t opcode;
    uint32_t mbox[3];
    uint32_t sgeAddress;
    uint32_t sgeLength;
    uint8_t reserved3[16];
};
static_assert(sizeof(DcmdFrame) == kFrameSize, "DCMD frame is 64 bytes");
static_assert(offsetof(DcmdFrame, sgeCount) == 7, "DCMD SGE count");
static_assert(offsetof(DcmdFrame, frameAddress) == 8, "DCMD frame address");
static_assert(offsetof(DcmdFrame, flags) == 16, "DCMD flags");
static_assert(offsetof(DcmdFrame, dataLength) == 20, "DCMD data length");
static_assert(offsetof(DcmdFrame, opcode) == 24, "DCMD opcode");
static_assert(offsetof(DcmdFrame, mbox) == 28, "DCMD mailbox");
static_assert(offsetof(DcmdFrame, sgeAddress) == 40, "DCMD SGE address");
static_assert(offsetof(DcmdFrame, sgeLength) == 44, "DCMD SGE length");

struct DcdbFrame {
    uint8_t command; // 3 or 4
    uint8_t senseLength;
    uint8_t status; // 0xFF
    uint8_t scsiStatus;
    uint8_t targetId;
    uint8_t lun;
    uint8_t cdbLength;
    uint8_t sgeCount; // 1
    uint32_t frameAddress;
    uint8_t reserved0[4];
    uint16_t flags;
    uint16_t timeout; // 30
    uint32_t dataLength;
    uint32_t senseAddress;
    uint8_t reserved1[4];
    uint8_t cdb[16];
    uint32_t sgeAddress;
    uint32_t sgeLength;
    uint8_t reserved2[8];
};
static_assert(sizeof(DcdbFrame) == kFrameSize, "DCDB frame is 64 bytes");
static_assert(offsetof(DcdbFrame, targetId) == 4, "DCDB target id");
static_assert(offsetof(DcdbFrame, cdbLength) == 6, "DCDB CDB length");
static_assert(offsetof(DcdbFrame, flags) == 16, "DCDB flags");
static_assert(offsetof(DcdbFrame, senseAddress) == 24, "DCDB sense address");
static_assert(offsetof(DcdbFrame, cdb) == 32, "DCDB CDB");
static_assert(offsetof(DcdbFrame, sgeAddress) == 48, "DCDB SGE address");

struct StpFrame {
    uint8_t command; // 8
    uint8_t reserved0;
    uint8_t status; // 0xFF
    uint8_t reserved1;
    uint8_t targetId;
    uint8_t reserved2[2];
    uint8_t sgeCount; // 2
    uint32_t frameAddress;
    uint8_t reserved3[4];
    uint16_t flags;
    uint16_t timeout; // 30
    uint32_t dataLength;
    uint8_t fis[20];
    uint32_t passThruWord;
    uint32_t responseAddress;
    uint32_t fisLength;
    uint32_t dataAddress;
    uint32_t dataLength2;
};
static_assert(sizeof(StpFrame) == kFrameSize, "STP frame is 64 bytes");
static_assert(offsetof(StpFrame, fis) == 24, "STP FIS");
static_assert(offsetof(StpFrame, passThruWord) == 44, "STP pass-through word");
static_assert(offsetof(StpFrame, responseAddress) == 48, "STP response entry");
static_assert(offsetof(StpFrame, dataAddress) == 56, "STP data entry");

} // namespace wire
