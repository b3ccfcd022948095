// Foreign configuration summary (kOpForeignSummaryRead): the number of foreign configurations first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct ForeignSummaryBlock {
    uint32_t count;
    uint8_t reserved4[192];
};

static_assert(sizeof(ForeignSummaryBlock) == kLenForeignSummary, "foreign summary is 196 bytes");
