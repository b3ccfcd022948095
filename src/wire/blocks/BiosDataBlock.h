// BIOS data block: read with kOpBiosDataRead, written with kOpBiosDataWrite after the checksum is set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct BiosDataBlock {
    // Firmware reference of the boot virtual drive or device id of the boot drive; 0xFF none.
    uint16_t bootDevice;
    uint8_t biosDisabled;    // 0 enabled
    uint8_t continueOnError; // 0 the BIOS stops on error
    uint8_t reserved4[4];
    uint8_t bootIsPd; // 1 physical drive, 0 virtual drive
    uint8_t keyMgmtAgentFlags;
    uint8_t autoSelectBootVd;
    uint8_t reserved11[52];
    uint8_t checksum; // all 64 bytes add up to 0 modulo 256
};

static_assert(sizeof(BiosDataBlock) == kLenBiosData, "BIOS data block is 64 bytes");
static_assert(offsetof(BiosDataBlock, bootIsPd) == 8, "boot device kind at 8");
static_assert(offsetof(BiosDataBlock, autoSelectBootVd) == 10, "automatic boot selection at 10");
static_assert(offsetof(BiosDataBlock, checksum) == 63, "checksum at 63");

// The checksum byte that makes all 64 bytes of the block add up to 0 modulo 256.
inline uint8_t biosDataChecksum(const BiosDataBlock& b) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&b);
    uint8_t sum = 0;
    for (size_t i = 0; i < offsetof(BiosDataBlock, checksum); ++i) {
        sum = static_cast<uint8_t>(sum + p[i]);
    }
    return static_cast<uint8_t>(0u - sum);
}
