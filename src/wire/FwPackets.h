// Data blocks of the firmware packets (type 6): the firmware command descriptor (command 3), the SCSI
// pass-through block (command 0) and the SATA pass-through block (command 2).
#pragma once

#include <cstddef>
#include <cstdint>

namespace wire {

// Data direction, as carried by descriptors and pass-through headers: (frame flags >> 3) & 3.
enum : uint8_t {
    kDirNone = 0,
    kDirToDevice = 1,
    kDirFromDevice = 2,
    kDirBoth = 3,
};

// Frame flags word: bit 0 always set, direction in bits 3 and 4.
enum : uint16_t {
    kFlagsNone = 0x01,
    kFlagsTo = 0x09,
    kFlagsFrom = 0x11,
    kFlagsBoth = 0x19,
};
inline constexpr uint8_t directionOfFlags(uint16_t flags) {
    return (flags >> 3) & 3;
}
inline constexpr uint16_t flagsOfDirection(uint8_t dir) {
    return uint16_t(1 | (dir & 3) << 3);
}

// Data block of packet 6/3: a DCMD or a driver command.
struct FwCmdBlock {
    uint32_t dataLength;
    uint32_t opcode;
    uint32_t commandWord;
    uint8_t direction;
    uint8_t reserved[3];
    uint32_t mbox[3];
    uint32_t dataAddress; // the caller's buffer
};
static_assert(sizeof(FwCmdBlock) == 32, "firmware command descriptor is 32 bytes");
static_assert(offsetof(FwCmdBlock, opcode) == 4, "descriptor opcode");
static_assert(offsetof(FwCmdBlock, commandWord) == 8, "descriptor command word");
static_assert(offsetof(FwCmdBlock, direction) == 12, "descriptor direction");
static_assert(offsetof(FwCmdBlock, mbox) == 16, "descriptor mailbox");
static_assert(offsetof(FwCmdBlock, dataAddress) == 28, "descriptor data address");

// Data block of packet 6/0: this header, then dataLength bytes of data.
constexpr unsigned kMaxCdbLength = 16;
struct ScsiPassThruBlock {
    uint16_t targetId;
    uint8_t one; // always 1
    uint8_t lun;
    uint8_t direction;
    uint8_t reserved0[3];
    uint16_t timeout;
    uint8_t scsiStatus; // written by the library
    uint8_t cdbLength;
    uint8_t cdb[kMaxCdbLength];
    uint8_t reserved1[32];
    uint32_t dataLength;
};
static_assert(sizeof(ScsiPassThruBlock) == 64, "SCSI pass-through header is 64 bytes");
static_assert(offsetof(ScsiPassThruBlock, lun) == 3, "SCSI LUN");
static_assert(offsetof(ScsiPassThruBlock, direction) == 4, "SCSI direction");
static_assert(offsetof(ScsiPassThruBlock, timeout) == 8, "SCSI timeout");
static_assert(offsetof(ScsiPassThruBlock, scsiStatus) == 10, "SCSI status");
static_assert(offsetof(ScsiPassThruBlock, cdbLength) == 11, "SCSI CDB length");
static_assert(offsetof(ScsiPassThruBlock, cdb) == 12, "SCSI CDB");
static_assert(offsetof(ScsiPassThruBlock, dataLength) == 60, "SCSI data length");
constexpr uint32_t kScsiDataOffset = sizeof(ScsiPassThruBlock);

// Data block of packet 6/2.
constexpr unsigned kFisLength = 20;
constexpr unsigned kSataReplyAreaLength = 532;
enum : uint8_t {
    kFisTypeRegH2D = 0x27,
    kFisCommandBit = 0x80,
};
struct SataPassThruBlock {
    uint8_t targetId;
    uint8_t two;  // always 2
    uint16_t ten; // always 10
    uint32_t passThruWord;
    uint8_t commandFis[kFisLength]; // register host-to-device FIS: 0x27, 0x80, command, ...
    uint8_t reserved[4];
    uint32_t responseFisLength; // at most 20
    uint32_t dataLength;
    uint8_t reply[kSataReplyAreaLength]; // response FIS, then the data
};
static_assert(sizeof(SataPassThruBlock) == 572, "SATA pass-through block is 572 bytes");
static_assert(offsetof(SataPassThruBlock, passThruWord) == 4, "SATA pass-through word");
static_assert(offsetof(SataPassThruBlock, commandFis) == 8, "SATA command FIS");
static_assert(offsetof(SataPassThruBlock, responseFisLength) == 32, "SATA response FIS length");
static_assert(offsetof(SataPassThruBlock, dataLength) == 36, "SATA data length");
static_assert(offsetof(SataPassThruBlock, reply) == 40, "SATA reply area");

} // namespace wire
