// Consistency-check schedule (read with kOpCcScheduleRead, written whole with kOpCcScheduleWrite).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

constexpr uint8_t kCcScheduleMaxExcluded = 74;
constexpr uint32_t kCcScheduleNoDelay = 0xFFFFFFFFu;

struct CcScheduleBlock {
    uint8_t mode;
    uint8_t reserved1[2];
    uint8_t excludedCount;
    uint16_t excluded[kCcScheduleMaxExcluded]; // target ids
    uint32_t nextStart;                        // seconds after 2000-01-01 00:00:00 local time
    uint32_t execDelay;                        // hours; 0xFFFFFFFF none
    uint8_t reserved160[8];
};

static_assert(sizeof(CcScheduleBlock) == kLenCcSchedule, "consistency-check schedule is 168 bytes");
static_assert(offsetof(CcScheduleBlock, excluded) == 4, "excluded ids at 4");
static_assert(offsetof(CcScheduleBlock, nextStart) == 152, "next start at 152");
static_assert(offsetof(CcScheduleBlock, execDelay) == 156, "delay at 156");
