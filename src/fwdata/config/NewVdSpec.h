// What the builds of a new virtual drive take besides a plan: the size of a drive made on the rows of a
// template drive, and the descriptor of a drive made on drives named by enclosure and slot.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class EnclSlotId;
class VdIdZed;

struct ZedNewVdSize {
    u8 piSetting;
    u8 ssdCache;
    u64 requested; // blocks; 0 = the whole drives
    u64 largest;   // blocks
};

struct ZedNewVdSpec {
    u8 raidLevel; // code 0, 1, 5 or 6
    u8 stripExponent;
    u8 readPolicy;      // 0 read ahead, 1 adaptive, other none
    u8 writeThrough;    // non-zero: write through
    u8 directIo;        // non-zero: direct I/O
    u8 cacheWhenBbuBad; // 1: write cache also with a bad battery
    u8 powerSavingPolicy;
    u8 encryptionType;
    u32 piSetting; // low byte stored
    u8 ssdCache;
    u64 startBlock;
    u64 size;                       // user-data blocks
    ArrayList<EnclSlotId*>* drives; // not owned
    VdIdZed* newVdId;               // out: set after a good write, owned by the caller
};
