// Patrol-read properties (read with kOpPatrolPropsRead, written whole with kOpPatrolPropsWrite) and the
// status of a controller task (kOpPatrolStatusRead for patrol read, kOpCcStatusRead for the scheduled
// consistency check).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct PatrolReadBlock {
    uint8_t mode;
    uint8_t maxConcurrentPd; // drives read at the same time
    uint8_t includeAllSsds;  // 1 every SSD, 0 only SSDs in arrays that mix SSDs and hard drives
    uint8_t reserved3[193];
    uint32_t nextStart; // seconds after 2000-01-01 00:00:00 local time
    uint32_t execDelay; // delay between runs, seconds as the reports read it
    uint8_t reserved204[4];
};

static_assert(sizeof(PatrolReadBlock) == kLenPatrolProps, "patrol-read properties are 208 bytes");
static_assert(offsetof(PatrolReadBlock, includeAllSsds) == 2, "SSDs included at 2");
static_assert(offsetof(PatrolReadBlock, nextStart) == 196, "next start at 196");
static_assert(offsetof(PatrolReadBlock, execDelay) == 200, "delay at 200");

constexpr uint8_t kTaskStateActive = 2;
constexpr uint8_t kTaskStateUnread = 3; // what the tool reports when the status cannot be read

struct TaskStatusBlock {
    uint32_t iterations; // completed runs
    uint8_t state;
    uint8_t done; // drives (or virtual drives) done in the current run
    uint8_t reserved6[10];
};

static_assert(sizeof(TaskStatusBlock) == kLenTaskStatus, "task status is 16 bytes");
static_assert(offsetof(TaskStatusBlock, state) == 4, "state at 4");
static_assert(offsetof(TaskStatusBlock, done) == 5, "done at 5");
