// Drive progress record (kOpPdProgressRead): running and suspended drive operations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"
#include "wire/blocks/ProgressValue.h"

enum PdProgressBit : uint32_t {
    kPdOpRebuild = 1u << 0,
    kPdOpPatrolRead = 1u << 1,
    kPdOpClear = 1u << 2,
    kPdOpCopyback = 1u << 3,
    kPdOpErase = 1u << 4,
};

struct PdProgressBlock {
    uint32_t active;          // PdProgressBit
    uint16_t rebuildProgress; // rebuild or copyback, 65535 = 100 %
    uint16_t rebuildElapsed;  // seconds
    uint8_t reserved8[4];
    uint16_t clearProgress; // clear or erase
    uint16_t clearElapsed;
    uint32_t suspended; // PdProgressBit
    uint8_t reserved20[12];
};

static_assert(sizeof(PdProgressBlock) == kLenPdProgress, "drive progress record is 32 bytes");
static_assert(offsetof(PdProgressBlock, clearProgress) == 12, "clear progress at 12");
static_assert(offsetof(PdProgressBlock, suspended) == 16, "suspended at 16");
