// Foreign configuration summary (DCMD 0x04060100): the number of foreign configurations first.
#pragma once

#include <cstddef>
#include <cstdint>

struct ForeignSummaryBlock {
    uint32_t count;
    uint8_t reserved4[192];
};

static_assert(sizeof(ForeignSummaryBlock) == 196, "foreign summary is 196 bytes");
