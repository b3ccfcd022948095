// Phy table (kOpPhyTableRead): the controller's SAS phys, room for 16.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ctrl/wire/FwOpcodes.h"

struct PhyEntry {
    uint64_t sasAddress;
    uint8_t reserved8[3];
    uint8_t disabled; // 255 when the phy is disabled
    uint8_t reserved12[2];
    uint8_t linkSpeed; // bits 2-7: limit code (0 none, 1 1.5 Gb/s, 2 3 Gb/s, 4 6 Gb/s, 8 12 Gb/s)
    uint8_t reserved15;
};
static_assert(sizeof(PhyEntry) == 16, "phy entry is 16 bytes");
static_assert(offsetof(PhyEntry, disabled) == 11, "disabled byte at 11");
static_assert(offsetof(PhyEntry, linkSpeed) == 14, "link speed at 14");

constexpr uint8_t kPhyDisabled = 255;
constexpr unsigned kPhyLinkSpeedShift = 2;
constexpr unsigned kPhyRoom = 16;

struct PhyTableBlock {
    uint32_t count;
    uint8_t reserved4[4];
    PhyEntry phys[kPhyRoom];
};
static_assert(sizeof(PhyTableBlock) == kLenPhyTable, "phy table is 264 bytes");
static_assert(offsetof(PhyTableBlock, phys) == 8, "phys from 8");
