// Controller time (kOpCtrlTimeRead).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct CtrlTimeBlock {
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t reserved7;
};

static_assert(sizeof(CtrlTimeBlock) == kLenCtrlTime, "controller time is 8 bytes");
static_assert(offsetof(CtrlTimeBlock, month) == 2, "month at 2");
static_assert(offsetof(CtrlTimeBlock, second) == 6, "second at 6");
