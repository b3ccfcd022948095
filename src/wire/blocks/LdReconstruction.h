// The reconstruction descriptor (kOpLdReconstructStart, to the firmware): RAID-level migration of one
// virtual drive, adding or removing drives, or growing it (operation 0 with a percentage).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

enum : uint8_t {
    kReconNoDrives = 0, // level change or expansion only
    kReconAddDrives = 1,
    kReconRemoveDrives = 2,
};
constexpr uint32_t kReconMaxDrives = 32;

struct ReconDriveEntry {
    uint16_t deviceId;
    uint16_t seqNum;
};

struct LdReconstructionBlock {
    uint32_t ldRef; // target id, sequence number << 16
    uint8_t operation;
    uint8_t newRaidLevel;
    uint8_t driveCount;
    uint8_t extra; // operation 0: percentage of the free space after the span; else 0
    ReconDriveEntry drives[kReconMaxDrives];
};
static_assert(sizeof(LdReconstructionBlock) == kLenLdReconstruction, "reconstruction descriptor is 136 bytes");
static_assert(offsetof(LdReconstructionBlock, drives) == 8, "drive entries");
