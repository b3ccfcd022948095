// Drive statistics replies (kOpDpmStatsRead, mailbox word 1 the statistics type). Only their lengths
// are fixed here; the fields belong to whoever reads them.
#pragma once

#include <cstdint>

constexpr uint32_t kPdPerfTypeFull = 2;      // the extended reply is the long one
constexpr uint32_t kPdPerfTypeHistogram = 3; // response-time bins

constexpr uint32_t kLenPdPerfStats = 56;
constexpr uint32_t kLenPdPerfStatsExFull = 400;
constexpr uint32_t kLenPdPerfStatsEx = 40;
constexpr uint32_t kLenPdPerfHistogram = 152;

// The extended reply's length for a type.
constexpr uint32_t pdPerfStatsExLength(uint32_t type) {
    return type == kPdPerfTypeFull ? kLenPdPerfStatsExFull : kLenPdPerfStatsEx;
}
