// The bad-block table counts of virtual drives: one drive (kOpLdBadBlockCountsRead, LD ref) and the list
// of all drives by target id (kOpLdBadBlockListRead).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct LdBadBlockCountsBlock {
    uint64_t corrected;
    uint64_t uncorrected;
    uint8_t reserved16[16];
};

const uint32_t kLdBadBlockListRecords = 64;

struct LdBadBlockListBlock {
    uint32_t count; // virtual drives in the list
    uint32_t reserved4;
    LdBadBlockCountsBlock records[kLdBadBlockListRecords]; // by target id
};

static_assert(sizeof(LdBadBlockCountsBlock) == kLenLdBadBlockCounts, "bad-block counts are 32 bytes");
static_assert(sizeof(LdBadBlockListBlock) == kLenLdBadBlockList, "bad-block list is 2056 bytes");
static_assert(offsetof(LdBadBlockListBlock, records) == 8, "records from 8");
