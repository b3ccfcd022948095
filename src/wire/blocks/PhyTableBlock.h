// Phy table (kOpPhyTableRead): the controller's SAS phys, room for 16.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct PhyEntry {
    uint64_t sasAddress;
    uint8_t phyIdentifier;
    uint8_t reserved9[2];
    uint8_t disabled; // 255 when the phy is disabled
    // Attached device: bits 0-2 type (1 end device, 2 edge expander, 3 fanout expander), bit 3 SATA
    // device, 4 SMP, 5 STP, 6 SSP initiator, 7 SMP target.
    uint8_t deviceBits;
    uint8_t targetBits; // bit 0 STP target, bit 1 SSP target
    uint8_t linkSpeed;  // bits 2-7: rate code (0 none, 1 1.5 Gb/s, 2 3 Gb/s, 4 6 Gb/s, 8 12 Gb/s)
    uint8_t reserved15;
};
static_assert(sizeof(PhyEntry) == 16, "phy entry is 16 bytes");
static_assert(offsetof(PhyEntry, phyIdentifier) == 8, "phy identifier at 8");
static_assert(offsetof(PhyEntry, disabled) == 11, "disabled byte at 11");
static_assert(offsetof(PhyEntry, deviceBits) == 12, "device bits at 12");
static_assert(offsetof(PhyEntry, targetBits) == 13, "target bits at 13");
static_assert(offsetof(PhyEntry, linkSpeed) == 14, "link speed at 14");

constexpr uint8_t kPhyDisabled = 255;
constexpr unsigned kPhyLinkSpeedShift = 2;
constexpr unsigned kPhyRoom = 16;

// The rate codes of the phy record and of the link-speed set command (kOpPhySpeedSet).
enum : uint8_t { kPhyRateNoLimit = 0, kPhyRate1G5 = 1, kPhyRate3G = 2, kPhyRate6G = 4, kPhyRate12G = 8 };
constexpr bool isPhyRateCode(unsigned code) {
    return code == kPhyRateNoLimit || code == kPhyRate1G5 || code == kPhyRate3G || code == kPhyRate6G ||
           code == kPhyRate12G;
}

struct PhyTableBlock {
    uint32_t count;
    uint8_t reserved4[4];
    PhyEntry phys[kPhyRoom];
};
static_assert(sizeof(PhyTableBlock) == kLenPhyTable, "phy table is 264 bytes");
static_assert(offsetof(PhyTableBlock, phys) == 8, "phys from 8");
