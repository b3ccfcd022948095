// Drive statistics replies (kOpDpmStatsRead, mailbox word 1 the statistics type): the statistics block,
// the longest commands (the long extended reply) and the response-time histogram.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kPdPerfTypeFull = 2;      // the extended reply is the long one
constexpr uint32_t kPdPerfTypeHistogram = 3; // response-time bins
constexpr uint32_t kPdPerfTypeAverages = 4;  // running averages and counters

constexpr uint32_t kLenPdPerfStats = 56;
constexpr uint32_t kLenPdPerfStatsExFull = 400;
constexpr uint32_t kLenPdPerfStatsEx = 40;
constexpr uint32_t kLenPdPerfHistogram = 152;

// The extended reply's length for a type.
constexpr uint32_t pdPerfStatsExLength(uint32_t type) {
    return type == kPdPerfTypeFull ? kLenPdPerfStatsExFull : kLenPdPerfStatsEx;
}

// Times are in counter units; the monitor's time base gives units per second.
struct PdPerfStatsBlock {
    uint32_t iops;
    uint32_t transferKbps;
    uint32_t responseTime;
    uint32_t queueDepth;
    uint64_t sectorsRead;
    uint64_t sectorsWritten;
    uint64_t sectorsWrittenFua;
    uint32_t readCommands;
    uint32_t writeCommands;
    uint32_t fuaWriteCommands;
    uint32_t flushCommands;
};

constexpr uint32_t kPdLongestCommands = 10;

struct PdLongestCommandEntry {
    uint8_t reserved0[12];
    uint32_t start;
    uint32_t end;
    uint32_t stamp; // top byte 0xFF: seconds since the controller started, else since 2000
    uint8_t cdb[16]; // the command descriptor block or ATA task file
};

constexpr uint32_t kPdHistogramBins = 38;

struct PdPerfHistogramBlock {
    uint32_t counts[kPdHistogramBins];
};

static_assert(sizeof(PdPerfStatsBlock) == kLenPdPerfStats, "statistics block is 56 bytes");
static_assert(offsetof(PdPerfStatsBlock, sectorsRead) == 16, "sectors read at 16");
static_assert(offsetof(PdPerfStatsBlock, flushCommands) == 52, "flush commands at 52");
static_assert(sizeof(PdLongestCommandEntry) * kPdLongestCommands == kLenPdPerfStatsExFull, "ten entries of 40 bytes");
static_assert(offsetof(PdLongestCommandEntry, cdb) == 24, "descriptor at 24");
static_assert(sizeof(PdPerfHistogramBlock) == kLenPdPerfHistogram, "histogram is 152 bytes");
