// Manufacturing defaults (kOpMfcDefaultsRead): the SAS address and the defaults a new virtual drive gets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ctrl/wire/FwOpcodes.h"

struct MfcDefaultsBlock {
    uint64_t sasAddress;
    uint8_t reserved8[2];
    uint8_t defaultStripSize; // strip-size code
    uint8_t reserved11;
    uint8_t defaultWritePolicy;
    uint8_t defaultReadPolicy;
    uint8_t defaultCacheWhenBbuBad;
    uint8_t defaultCachedIo;
    uint8_t reserved16[33];
    uint8_t uncertifiedHdd;
    uint8_t treatR1EAsR10; // not 0: a single-span RAID 1E counts as RAID 10
    uint8_t reserved51[4];
    uint8_t powerSavingOption;
    uint8_t reserved56[8];
    uint8_t flags64; // bit 1 automatic enhanced import, bit 4 join mirror disabled
    uint8_t reserved65[7];
};

static_assert(sizeof(MfcDefaultsBlock) == kLenMfcDefaults, "manufacturing defaults block is 72 bytes");
static_assert(offsetof(MfcDefaultsBlock, defaultStripSize) == 10, "default strip size at 10");
static_assert(offsetof(MfcDefaultsBlock, defaultWritePolicy) == 12, "default write policy at 12");
static_assert(offsetof(MfcDefaultsBlock, uncertifiedHdd) == 49, "uncertified drives at 49");
static_assert(offsetof(MfcDefaultsBlock, treatR1EAsR10) == 50, "RAID 1E as RAID 10 at 50");
static_assert(offsetof(MfcDefaultsBlock, powerSavingOption) == 55, "power saving option at 55");
static_assert(offsetof(MfcDefaultsBlock, flags64) == 64, "flags at 64");
