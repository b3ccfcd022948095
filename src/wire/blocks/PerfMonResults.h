// The performance monitor's results block (kOpPeriodicDataRead): a head, one cache entry per ordinary
// virtual drive, one entry per SSD-cache drive, then the overall section (at the head's offset) with
// one entry per ordinary virtual drive. The caller sizes the block from its drive counts.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kPerfSizeClasses = 6;       // up to 512 bytes, 4K, 16K, 64K, 256K, above
constexpr uint32_t kPerfAccessClasses = 11;    // none, up to 100, 500, 1K, ... above 1 million
constexpr uint32_t kPerfRandomnessClasses = 7; // sequential, up to 64K, 512K, 16M, 256M, 1G, above

struct PerfMonHead {
    uint32_t overallOffset;
    uint32_t period; // seconds; 0: nothing collected
    uint32_t avgDirtyCache; // percent of the cache
    uint32_t avgCacheUsed;
    uint32_t readAheadCache; // MB
    uint32_t readAheadSsc;
    uint32_t unusedReadAheadCache;
    uint32_t unusedReadAheadSsc;
    uint32_t flushBlockTime; // ms
    uint16_t sscCount;
    uint16_t cacheCount;
};

struct PerfMonCacheEntry {
    uint8_t targetId;
    uint8_t reserved1[7];
    uint32_t cacheReads[kPerfSizeClasses];
    uint32_t cacheWrites[kPerfSizeClasses];
    uint32_t sscReads[kPerfSizeClasses];
    uint32_t sscWrites[kPerfSizeClasses];
};

struct PerfMonSscEntry {
    uint8_t targetId;
    uint8_t reserved1[3];
    int32_t windows;
    int32_t newWindows;
    uint8_t cacheLines;
    uint8_t reserved13[3];
    int32_t windowsInUse;
    int32_t reads;
    int32_t writes;
    int32_t readAccess[kPerfAccessClasses];
    int32_t writeAccess[kPerfAccessClasses];
};

struct PerfMonOverallHead {
    uint32_t size; // bytes of the entries that follow
    uint32_t period;
};

struct PerfMonOverallEntry {
    uint8_t targetId;
    uint8_t reserved1;
    uint16_t idleTime; // seconds
    uint8_t reserved4[4];
    uint32_t readMb;
    uint32_t writeMb;
    uint32_t readSizes[kPerfSizeClasses];
    uint32_t writeSizes[kPerfSizeClasses];
    uint32_t readRandomness[kPerfRandomnessClasses];
    uint32_t writeRandomness[kPerfRandomnessClasses];
};

static_assert(sizeof(PerfMonHead) == 40, "results head is 40 bytes");
static_assert(offsetof(PerfMonHead, sscCount) == 36, "SSD-cache count at 36");
static_assert(sizeof(PerfMonCacheEntry) == 104, "cache entry is 104 bytes");
static_assert(offsetof(PerfMonCacheEntry, sscWrites) == 80, "SSC write sizes at 80");
static_assert(sizeof(PerfMonSscEntry) == 116, "SSD-cache entry is 116 bytes");
static_assert(offsetof(PerfMonSscEntry, writeAccess) == 72, "write accesses at 72");
static_assert(sizeof(PerfMonOverallHead) == 8, "overall head is 8 bytes");
static_assert(sizeof(PerfMonOverallEntry) == 120, "overall entry is 120 bytes");
static_assert(offsetof(PerfMonOverallEntry, writeRandomness) == 92, "write randomness at 92");

// The overall section's offset for d ordinary and s SSD-cache virtual drives.
constexpr uint32_t perfMonOverallOffset(uint32_t ordinary, uint32_t sscDrives) {
    return uint32_t(sizeof(PerfMonHead) + sizeof(PerfMonCacheEntry) * ordinary + sizeof(PerfMonSscEntry) * sscDrives);
}

// The whole block: every entry of both sections.
constexpr uint32_t perfMonResultsLength(uint32_t ordinary, uint32_t sscDrives) {
    return perfMonOverallOffset(ordinary, sscDrives) + uint32_t(sizeof(PerfMonOverallHead)) +
           uint32_t(sizeof(PerfMonOverallEntry)) * ordinary;
}

static_assert(perfMonResultsLength(2, 1) == 612, "two ordinary drives and one SSD cache");
