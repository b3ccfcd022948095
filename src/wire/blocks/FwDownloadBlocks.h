// Drive and enclosure firmware download: the announcement to the controller (kOpDeviceDescriptorWrite,
// mailbox word 0 the device id) and the device commands that carry the file through the SCSI
// pass-through, WRITE BUFFER or ATA PASS-THROUGH(12) with DOWNLOAD MICROCODE.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct FwDownloadPrepareBlock {
    uint8_t commandCount; // download commands that follow
    uint8_t reserved1[3];
    uint32_t imageSize;
    uint8_t reserved8[32];
};

static_assert(sizeof(FwDownloadPrepareBlock) == kLenFwDownloadPrepare, "download prepare is 40 bytes");
static_assert(offsetof(FwDownloadPrepareBlock, imageSize) == 4, "image size at 4");

// The prepare's answer while another microcode update runs: wait and announce again.
constexpr int kFwStatusUpdateInProgress = 0x32;

// WRITE BUFFER modes (CDB byte 1).
enum : uint8_t {
    kWriteBufferWhole = 0x05,    // download and save, the whole file at offset 0
    kWriteBufferChunk = 0x07,    // download with offsets and save
    kWriteBufferDeferred = 0x0E, // download with offsets, save, activate later
    kWriteBufferActivate = 0x0F, // activate the deferred microcode, no data
};

constexpr uint32_t kFwChunkLength = 32768;
// The CDB carries offsets and lengths in 24 bits.
constexpr uint32_t kFwMaxImageSize = 0xFFFFFF;
constexpr uint8_t kWriteBufferCdbLength = 10;
constexpr uint8_t kWriteBufferWholeCdbLength = 16;
constexpr uint8_t kAtaPassThruCdbLength = 12;
// WRITE BUFFER: mode, buffer id, offset and length bytes.
enum : uint8_t { kWbModeByte = 1, kWbBufferIdByte = 2, kWbOffsetByte = 3, kWbLengthByte = 6 };

// ATA PASS-THROUGH(12) of DOWNLOAD MICROCODE: PIO data-out, length in 512-byte blocks in bytes 4 (low)
// and 5 (high), feature 7 (download and save), device 0xA0, command in byte 9.
constexpr uint32_t kAtaBlockLength = 512;
constexpr uint8_t kAtaProtocolPioOut = 0x0A;
constexpr uint8_t kAtaTransferToDevice = 0xC6;
constexpr uint8_t kAtaMicrocodeSave = 0x07;
constexpr uint8_t kAtaDevice = 0xA0;
enum : uint8_t { kAtaFeatureByte = 3, kAtaBlocksLowByte = 4, kAtaBlocksHighByte = 5, kAtaCommandByte = 9 };

inline void putCdb24(uint8_t* at, uint32_t value) {
    at[0] = uint8_t(value >> 16);
    at[1] = uint8_t(value >> 8);
    at[2] = uint8_t(value);
}

inline uint32_t cdb24(const uint8_t* at) {
    return uint32_t(at[0]) << 16 | uint32_t(at[1]) << 8 | at[2];
}
