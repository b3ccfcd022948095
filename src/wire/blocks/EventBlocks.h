// The controller event log (kOpEventLogInfoRead, kOpEventsRead, kOpEventCountRead) and advanced event
// capture (kOpAecControl, kOpAecEventsRead, kOpAecSettingsRead) blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

// Five sequence numbers, in this order.
struct EventLogInfoBlock {
    uint32_t newest;
    uint32_t oldest;
    uint32_t clear;
    uint32_t shutdown;
    uint32_t boot;
};

static_assert(sizeof(EventLogInfoBlock) == 20, "event-log information is 20 bytes");

// Sequence numbers are 32 bits and wrap, so two of them compare by their places in the log: their
// distances from a base below the oldest. A log whose newest is below its oldest and that spans at most
// half the numbers has wrapped; its base is the middle of the numbers between its newest and its
// oldest, so the nearer half past the newest is past it and the other half before the oldest. Any other
// log has the base 0: there the places are the numbers.
class EventLogOrder {
public:
    constexpr EventLogOrder(uint32_t oldest, uint32_t newest)
        : base_(newest < oldest && oldest - newest > kHalf ? newest + 1 + (oldest - newest - 1) / 2 : 0) {}
    explicit constexpr EventLogOrder(const EventLogInfoBlock& info) : EventLogOrder(info.oldest, info.newest) {}

    constexpr uint32_t place(uint32_t seq) const { return seq - base_; }
    constexpr bool before(uint32_t a, uint32_t b) const { return place(a) < place(b); }

    // A log spans at most half the numbers: an event this far behind the newest is gone.
    static constexpr uint32_t kHalf = 0x80000000u;

private:
    uint32_t base_;
};

// A time stamp whose top byte is this holds seconds since the last reboot in its low 24 bits.
constexpr uint32_t kEventTimeSinceRebootMark = 0xFF000000u;
constexpr uint32_t kEventTimeSinceRebootMask = 0x00FFFFFFu;

constexpr uint32_t kEventArgsOffset = 32;
constexpr uint32_t kEventArgsBytes = 96;
constexpr uint32_t kEventDescriptionBytes = 128;

struct EventRecord {
    uint32_t seq;
    uint32_t time;
    uint32_t code;
    uint16_t locale;
    uint8_t reserved14;
    int8_t eventClass;
    uint8_t argType;
    uint8_t reserved17[15];
    uint8_t args[kEventArgsBytes];
    char description[kEventDescriptionBytes];
};

static_assert(sizeof(EventRecord) == 256, "an event record is 256 bytes");
static_assert(offsetof(EventRecord, eventClass) == 15, "class at 15");
static_assert(offsetof(EventRecord, argType) == 16, "argument type at 16");
static_assert(offsetof(EventRecord, args) == kEventArgsOffset, "arguments at 32");
static_assert(offsetof(EventRecord, description) == 128, "description at 128");

// An event list: this head, then count records.
struct EventListHead {
    uint32_t count;
    uint32_t reserved;
};

static_assert(sizeof(EventListHead) == 8, "the list head is 8 bytes");

constexpr uint32_t eventListLength(uint32_t records) {
    return uint32_t(sizeof(EventListHead)) + records * uint32_t(sizeof(EventRecord));
}
// Records a listing asks for at once.
constexpr uint32_t kEventBatchRecords = 128;
constexpr uint32_t kEventBatchLength = eventListLength(kEventBatchRecords);

// The class and locale word of the list and count reads: locale mask in bits 0-15, the lowest class
// (signed) in bits 24-31.
constexpr uint32_t eventSelector(int8_t lowestClass, uint16_t localeMask) {
    return uint32_t(uint8_t(lowestClass)) << 24 | localeMask;
}
constexpr uint16_t kEventLocaleAll = 0xFFFF;
constexpr uint16_t kEventLocaleVd = 0x0001;
constexpr uint32_t kEventSelectAll = eventSelector(0, kEventLocaleAll);
constexpr uint32_t kEventSelectEveryClass = eventSelector(-2, kEventLocaleAll);
constexpr uint32_t kEventSelectVd = eventSelector(0, kEventLocaleVd);

// The count read's answer when the first number is past the newest event; the count is then 0.
constexpr int kEventStatusPastNewest = 0x23;

// A consistency-check inconsistency: its argument type carries the LD reference at record byte 40.
constexpr uint32_t kEventCodeCcInconsistency = 0x3F;
constexpr uint8_t kEventArgCcStrip = 9;
constexpr uint32_t kEventCcLdOffset = 40;

// Sub-commands of kOpAecControl (mailbox word 0).
enum : uint32_t {
    kAecDisable = 0,
    kAecStop = 1,
    kAecStart = 2,
    kAecSetMode = 3,
    kAecSetMask = 4,
    kAecClearMask = 5,
};

constexpr uint32_t kAecSegmentBytes = 32768;
// The segment read's answer while the capture runs.
constexpr int kAecStatusRunning = 97;

struct AecSettingsBlock {
    uint8_t enabled;
    uint8_t running;
    uint8_t mode; // non-zero full, 0 continuous
    uint8_t reserved3;
    uint32_t numEvents;
    uint32_t captured;
    uint32_t segments;
    uint32_t hostMask;
    uint32_t firmwareMask;
    uint32_t reserved24[4];
};

static_assert(sizeof(AecSettingsBlock) == 40, "the capture settings are 40 bytes");
static_assert(offsetof(AecSettingsBlock, segments) == 12, "segments at 12");
static_assert(offsetof(AecSettingsBlock, hostMask) == 16, "host mask at 16");
