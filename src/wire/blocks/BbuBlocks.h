// Battery blocks: status (kOpBbuStatusRead), capacity (kOpBbuCapacityRead), design (kOpBbuDesignRead)
// and properties (read kOpBbuPropertiesRead, written kOpBbuPropertiesWrite).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

// Battery type codes (BbuStatusBlock::type).
enum BbuType : uint8_t {
    kBbuNone = 0,
    kBbuKelvo = 1,
    kBbuLegacyZcr = 2, // the legacy zero-channel module; the type tables call it "BBU"
    kBbuZcrLegacy = 3, // the type tables call it "ZCR Legacy"; no health rule of its own
    kBbuMarrit = 4,
    kBbuSorvel = 5,
    kBbuCacheOffload = 6,
};

// Bits of BbuStatusBlock::fwStatus.
enum BbuStatusBit : uint8_t {
    kBbuPackMissing = 0,
    kBbuVoltageLow = 1,
    kBbuTemperatureHigh = 2,
    kBbuCharging = 3,
    kBbuDischarging = 4,
    kBbuLearnRequested = 5,
    kBbuLearnActive = 6,
    kBbuLearnFailed = 7,
    kBbuLearnTimeout = 8,
    kBbuI2cErrorsDetected = 9,
    kBbuReplacePack = 10,
    kBbuCapacityLow = 11,
    kBbuPeriodicLearnRequired = 12,
    kBbuTransparentLearn = 13,
    kBbuNoCacheOffloadSpace = 14,
    kBbuPackAboutToFail = 15,
    kBbuCacheOffloadPremiumRequired = 16, // "Cache Offload premium feature required"
    kBbuMicrocodeUpdateRequired = 17,
};

// Gas-gauge flags: bits of the little-endian u16 at 32 of the status block, read alike for every type.
enum BbuGaugeBit : uint8_t {
    kBbuGaugeFullyDischarged = 4,
    kBbuGaugeFullyCharged = 5,
    kBbuGaugeDischarging = 6,
    kBbuGaugeInitialized = 7,
    kBbuGaugeRemainingTimeAlarm = 8,
    kBbuGaugeRemainingCapacityAlarm = 9,
    kBbuGaugeTerminateDischargeAlarm = 11,
    kBbuGaugeOverTemperature = 12,
    kBbuGaugeChargingTerminated = 14,
    kBbuGaugeOverCharged = 15,
};

struct BbuStatusBlock {
    uint8_t type;
    uint8_t subType;      // with type 5: the model name comes from the design block when not 0
    uint16_t voltage;     // mV
    int16_t current;      // mA
    uint16_t temperature; // degrees Celsius
    uint32_t fwStatus;    // BbuStatusBit
    uint8_t reserved12[20];
    uint8_t gasGauge[14]; // flags at 32 and 33, then values laid out by battery type
    uint8_t backupTime;   // hours
    uint8_t reserved47[17];
};

static_assert(sizeof(BbuStatusBlock) == kLenBbuStatus, "battery status block is 64 bytes");
static_assert(offsetof(BbuStatusBlock, temperature) == 6, "temperature at 6");
static_assert(offsetof(BbuStatusBlock, fwStatus) == 8, "status word at 8");
static_assert(offsetof(BbuStatusBlock, gasGauge) == 32, "gas gauge at 32");
static_assert(offsetof(BbuStatusBlock, backupTime) == 46, "backup time at 46");

struct BbuCapacityBlock {
    uint16_t relativeStateOfCharge; // percent
    uint16_t absoluteStateOfCharge; // percent
    uint16_t remainingCapacity;     // mAh
    uint16_t fullChargeCapacity;    // mAh
    uint16_t runTimeToEmpty;        // minutes, 0xFFFF not charging
    uint16_t averageTimeToEmpty;
    uint16_t averageTimeToFull;
    uint16_t cycleCount;
    uint16_t maxError; // percent
    uint16_t remainingCapacityAlarm;
    uint16_t remainingTimeAlarm;
    uint8_t reserved22[26];
};

static_assert(sizeof(BbuCapacityBlock) == kLenBbuCapacity, "battery capacity block is 48 bytes");
static_assert(offsetof(BbuCapacityBlock, fullChargeCapacity) == 6, "full charge capacity at 6");
static_assert(offsetof(BbuCapacityBlock, averageTimeToEmpty) == 10, "average time to empty at 10");

struct BbuDesignBlock {
    uint32_t manufactureDate; // day bits 0-4, month bits 5-8, year bits 9-24
    uint16_t designCapacity;  // mAh
    uint16_t designVoltage;   // mV
    uint16_t specInfo;
    uint16_t serialNumber;
    uint16_t packStatConfig;
    char manufacturerName[12];
    char deviceName[8];
    char deviceChemistry[13];
    uint8_t batteryMode;
    uint8_t transparentLearn;
    char moduleVersion[8];
    uint8_t appData;
    uint8_t reserved58[6];
};

static_assert(sizeof(BbuDesignBlock) == kLenBbuDesign, "battery design block is 64 bytes");
static_assert(offsetof(BbuDesignBlock, manufacturerName) == 14, "manufacturer at 14");
static_assert(offsetof(BbuDesignBlock, deviceName) == 26, "device name at 26");
static_assert(offsetof(BbuDesignBlock, deviceChemistry) == 34, "chemistry at 34");
static_assert(offsetof(BbuDesignBlock, batteryMode) == 47, "battery mode at 47");
static_assert(offsetof(BbuDesignBlock, moduleVersion) == 49, "module version at 49");
static_assert(offsetof(BbuDesignBlock, appData) == 57, "application data at 57");

struct BbuPropertiesBlock {
    uint32_t autoLearnPeriod;   // seconds
    uint32_t nextLearnTime;     // firmware time
    uint8_t learnDelayInterval; // hours
    uint8_t autoLearnMode;      // 0 enabled, 1 disabled, 2 warn via event
    uint8_t batteryMode;
    uint8_t reserved11[21];
};

static_assert(sizeof(BbuPropertiesBlock) == kLenBbuProperties, "battery properties block is 32 bytes");
static_assert(offsetof(BbuPropertiesBlock, autoLearnMode) == 9, "auto-learn mode at 9");

// One entry of the battery mode list (kOpBbuModeListRead): a u32 count, then the entries.
struct BbuModeEntry {
    uint8_t modeId;
    uint8_t retentionHours;
    uint8_t serviceLifeYears;
    uint8_t temperature; // degrees Celsius
    uint8_t flags;       // bit 0: transparent learn
    uint8_t reserved5[3];
};

static_assert(sizeof(BbuModeEntry) == 8, "a battery mode entry is 8 bytes");

// The header of the mode list and the length the first read of the list takes.
enum : uint32_t { kBbuModeListHeader = 4, kBbuModeListFirstRead = 12 };
// The longest sound mode list: one entry per mode id, which is a byte.
constexpr uint32_t kBbuMaxModes = 256;

// What a mode-list read answers when the count it was given is longer than any sound list.
enum : int { kBbuModeListTooLong = -2 };

// The private gas-gauge read (kOpPrvGasGaugeRead): 9 bytes, the word asked for at 7.
enum : uint32_t { kBbuGasGaugeReadLength = 9, kBbuGasGaugeWordAt = 7, kBbuGasGaugeReadMode = 1 };
