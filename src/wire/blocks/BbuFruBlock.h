// Battery manufacturing block (kOpBbuFruRead): the battery and TMM FRU texts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct BbuFruBlock {
    char batteryFru[8]; // a text whose first byte is 0 is absent
    char tmmFru[24];
};

static_assert(sizeof(BbuFruBlock) == kLenBbuFru, "battery FRU block is 32 bytes");
static_assert(offsetof(BbuFruBlock, tmmFru) == 8, "TMM FRU at 8");
