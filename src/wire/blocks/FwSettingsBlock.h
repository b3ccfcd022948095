// Firmware settings texts (kOpFwSettingsRead): from byte 4, NUL-terminated "name=value" texts ended by an
// empty text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct FwSettingsBlock {
    uint8_t reserved0[4];
    char texts[kLenFwSettings - 4];
};

static_assert(sizeof(FwSettingsBlock) == kLenFwSettings, "settings texts block is 1024 bytes");
static_assert(offsetof(FwSettingsBlock, texts) == 4, "texts from 4");
