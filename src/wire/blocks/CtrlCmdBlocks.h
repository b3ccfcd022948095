// Small records of single controller commands: the flash bad-block counters (kOpBadBlockCountRead), the
// terminal-log chunk (kOpTermLogRead), the
// memory-scrub pattern list (kOpMemScrubPatternsRead), the drive performance monitoring configuration
// (kOpDpmConfigRead) and the PCI identity (kOpPciDataRead).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct BadBlockCountBlock {
    uint8_t reserved0[8];
    uint32_t badBlocks; // the count the tool reports
    uint32_t secondCount;
    uint8_t reserved16[8];
};

static_assert(sizeof(BadBlockCountBlock) == kLenBadBlockRecord, "bad-block record is 24 bytes");
static_assert(offsetof(BadBlockCountBlock, badBlocks) == 8, "bad blocks at 8");
static_assert(offsetof(BadBlockCountBlock, secondCount) == 12, "second count at 12");

// One read of the terminal log from the byte offset of mailbox word 0.
constexpr uint32_t kTermLogChunkText = 1016;

struct TermLogBlock {
    uint32_t reserved0;
    uint32_t count; // text bytes in this chunk; fewer than kTermLogChunkText ends the log
    char text[kTermLogChunkText];
};

static_assert(sizeof(TermLogBlock) == kLenTermLogChunk, "terminal-log chunk is 1024 bytes");
static_assert(offsetof(TermLogBlock, text) == 8, "log text at 8");

// Whether the battery keeps the terminal log (kOpTermLogStateRead byte; the set opcodes by value).
enum : uint8_t { kTermLogBbuOff = 0, kTermLogBbuOn = 1, kTermLogBbuOffThisBoot = 2 };

// A pattern is selected by its bit in a 32-bit mask, so no list holds more.
constexpr uint32_t kMemScrubMaxPatterns = 32;

struct MemScrubEntry {
    char name[16];
    char description[48];
};

// The list: this head, then count entries.
struct MemScrubHead {
    uint32_t reserved0;
    uint32_t count;
};

static_assert(sizeof(MemScrubEntry) == kLenMemScrubEntry, "a pattern entry is 64 bytes");
static_assert(sizeof(MemScrubHead) == kLenMemScrubHead, "the list head is 8 bytes");
static_assert(kLenMemScrubHead + kLenMemScrubEntry == kLenMemScrubFirstRead, "the first read is 72 bytes");
static_assert(offsetof(MemScrubEntry, description) == 16, "description at 16");

constexpr uint32_t memScrubListLength(uint32_t count) {
    return kLenMemScrubHead + count * kLenMemScrubEntry;
}

struct DpmConfigBlock {
    uint8_t enabled; // non-zero: monitoring on
    uint8_t reserved1;
    uint16_t avgCount; // commands a running average takes
    uint16_t lctCount; // longest commands kept
    uint16_t reserved6;
    uint32_t timeBase; // counter units per second of the command times
    uint32_t reserved12;
};

static_assert(sizeof(DpmConfigBlock) == kLenDpmConfig, "monitoring configuration is 16 bytes");
static_assert(offsetof(DpmConfigBlock, avgCount) == 2, "averaged commands at 2");
static_assert(offsetof(DpmConfigBlock, lctCount) == 4, "longest commands at 4");
static_assert(offsetof(DpmConfigBlock, timeBase) == 8, "time base at 8");

struct PciIdsBlock {
    uint16_t subVendorId;
    uint16_t subDeviceId;
    uint16_t vendorId;
    uint16_t deviceId;
};

static_assert(sizeof(PciIdsBlock) == kLenPciIds, "PCI identity is 8 bytes");
static_assert(offsetof(PciIdsBlock, vendorId) == 4, "vendor id at 4");
