// Controller properties block: read with kOpCtrlPropsRead, written back whole with kOpCtrlPropsWrite.
// The configuration save file stores the same 64 bytes after the configuration.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct CtrlPropsBlock {
    uint16_t seqNum;
    uint16_t predFailPollInterval; // seconds
    uint16_t intrThrottleActiveCount;
    uint16_t intrThrottleCompletion; // microseconds
    uint8_t rebuildRate;             // percent
    uint8_t patrolReadRate;
    uint8_t bgiRate;
    uint8_t ccRate;
    uint8_t reconRate;
    uint8_t cacheFlushInterval; // seconds
    uint8_t spinupDriveCount;
    uint8_t spinupDelay; // seconds
    uint8_t clusterEnable;
    uint8_t coercionMode; // 0 none, 1 128 MB, 2 1 GB
    uint8_t alarmEnable;
    uint8_t autoRebuild;
    uint8_t batteryWarning;
    uint8_t eccBucketSize;
    uint16_t eccBucketLeakRate; // minutes
    uint8_t restoreHotSpareOnInsert;
    uint8_t exposeEnclDevices;
    uint8_t maintainPdFailHistory;
    uint8_t hostReorderingDisabled;
    uint8_t abortCcOnError;
    uint8_t loadBalanceMode; // 0 automatic, other disabled
    uint8_t autoDetectBackplane;
    uint8_t defaultSnapshotSpace; // percent
    uint8_t switchesA;            // CtrlPropsSwitchA bits
    uint8_t switchesB;            // CtrlPropsSwitchB bits
    uint8_t switchesC;            // CtrlPropsSwitchC bits
    uint8_t reserved35;
    uint8_t autoSnapshotSpace; // percent
    uint8_t defaultViewSpace;  // percent
    uint16_t spinDownTime;     // minutes
    uint8_t defaultLdPsPolicy;
    uint8_t disableLdPsInterval; // hours
    uint16_t disableLdPsTime;
    uint8_t spinUpEncDrvCnt;
    uint8_t spinUpEncDelay; // seconds
    uint8_t reserved46;
    uint8_t perfMode; // bits 0-1
    // Tuning pair of each performance mode: maximum flush lines, then the latency or ordered-I/O limit.
    uint8_t perfTuner[8][2];
};

enum CtrlPropsSwitchA : uint8_t {
    kCopyBackDisabled = 0,
    kSmartCopyBackHdd = 1,
    kPrCorrectUncfgdAreas = 2,
    kUseFdeOnlyEncrypt = 3,
    kNcqDisabled = 4,
    kSmartCopyBackSsd = 5,
    kPrIncludeSsds = 6,
    kSpinDownUnconfigured = 7,
};

enum CtrlPropsSwitchB : uint8_t {
    kAutoEnhancedImport = 0,
    kOnlineCtrlResetDisabled = 2,
    kBootWithPinnedCache = 3,
    kSpinDownHotSparesDisabled = 4,
    kJbodEnabled = 5,
    kCacheBypassDisabled = 6,
    kDiskActivityForLocate = 7,
};

enum CtrlPropsSwitchC : uint8_t {
    kPreventEnablePi = 0,
    kPreventPiImport = 1,
    kGlobalSparesForEmergency = 2,
    kUnconfGoodForEmergency = 3,
    kEmergencySparesForSmart = 4,
    kForceSgpio = 5,
};

static_assert(sizeof(CtrlPropsBlock) == kLenCtrlProps, "controller properties block is 64 bytes");
static_assert(offsetof(CtrlPropsBlock, rebuildRate) == 8, "rebuild rate at 8");
static_assert(offsetof(CtrlPropsBlock, alarmEnable) == 18, "alarm enable at 18");
static_assert(offsetof(CtrlPropsBlock, eccBucketLeakRate) == 22, "ECC leak rate at 22");
static_assert(offsetof(CtrlPropsBlock, switchesA) == 32, "switches at 32");
static_assert(offsetof(CtrlPropsBlock, spinDownTime) == 38, "spin-down time at 38");
static_assert(offsetof(CtrlPropsBlock, disableLdPsTime) == 42, "power-saving start at 42");
static_assert(offsetof(CtrlPropsBlock, perfMode) == 47, "performance mode at 47");
static_assert(offsetof(CtrlPropsBlock, perfTuner) == 48, "tuning values at 48");
