// Manufacturing defaults (read with kOpMfcDefaultsRead, written whole with kOpMfcDefaultsWrite): the SAS
// address, the factory settings and the defaults a new virtual drive gets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct MfcDefaultsBlock {
    uint64_t sasAddress;
    uint8_t phyPolarity;
    uint8_t backgroundRate;
    uint8_t defaultStripSize; // strip-size code
    uint8_t flushTime;        // seconds
    uint8_t defaultWritePolicy;
    uint8_t defaultReadPolicy;
    uint8_t defaultCacheWhenBbuBad;
    uint8_t defaultCachedIo;
    uint8_t smartMode;
    uint8_t alarmDisable;
    uint8_t coercion;
    uint8_t zcrConfig;
    uint8_t dirtyLedShowsDriveActivity;
    uint8_t biosContinueOnError;
    uint8_t spindownMode;
    uint8_t allowedDeviceTypes;
    uint8_t allowMixInEnclosure;
    uint8_t allowMixInLd;
    uint8_t allowSataInCluster;
    uint8_t maxChainedEnclosures;
    uint8_t disableCtrlR;
    uint8_t enableCfgPane;
    uint8_t phyPolaritySplit;
    uint8_t directPdMapping;
    uint8_t biosEnumerateLds;
    uint8_t restoreHotSpareOnInsertion;
    uint8_t exposeEnclosureDevices;
    uint8_t maintainPdFailHistory;
    uint8_t disablePuncturing;
    uint8_t zeroBasedEnclEnumeration;
    uint8_t disableBootCli;
    uint8_t quadPortConnectorMap;
    uint8_t driveActivityLed;
    uint8_t disableAutoDetectBackplane;
    uint8_t useFdeOnly;
    uint8_t enableLedHeaders;
    uint8_t allowSsdMixInLd;
    uint8_t allowMixSsdHddInLd;
    uint8_t delayPost;
    uint8_t enableCrashDump;
    uint8_t enableLdBbm;
    uint8_t uncertifiedHdd;
    uint8_t treatR1EAsR10; // not 0: a single-span RAID 1E counts as RAID 10
    uint8_t maxLdsPerArray;
    uint8_t failPdOnSmarter;
    uint8_t nonRevertibleSpares;
    uint8_t disableOnlineCtrlReset;
    uint8_t powerSavingOption;
    uint16_t spinDownTime; // minutes
    uint8_t snapVdSpace;
    uint8_t autoSnapVdSpace;
    uint8_t viewSpace;
    uint8_t reserved61;
    uint8_t validLength; // bytes of the block in use; 0 stands for 64
    uint8_t enableJbod;
    uint8_t flags64; // bit 1 automatic enhanced import, bit 4 join mirror disabled
    uint8_t flags65; // bit 6 SMART error checks, bit 7 the same for SSDs
    uint8_t reserved66[2];
    uint8_t cacheErrorDetectTime; // seconds
    uint8_t reserved69[3];
};

static_assert(sizeof(MfcDefaultsBlock) == kLenMfcDefaults, "manufacturing defaults block is 72 bytes");
static_assert(offsetof(MfcDefaultsBlock, defaultStripSize) == 10, "default strip size at 10");
static_assert(offsetof(MfcDefaultsBlock, defaultWritePolicy) == 12, "default write policy at 12");
static_assert(offsetof(MfcDefaultsBlock, directPdMapping) == 31, "direct drive mapping at 31");
static_assert(offsetof(MfcDefaultsBlock, enableLedHeaders) == 43, "LED headers at 43");
static_assert(offsetof(MfcDefaultsBlock, uncertifiedHdd) == 49, "uncertified drives at 49");
static_assert(offsetof(MfcDefaultsBlock, treatR1EAsR10) == 50, "RAID 1E as RAID 10 at 50");
static_assert(offsetof(MfcDefaultsBlock, powerSavingOption) == 55, "power saving option at 55");
static_assert(offsetof(MfcDefaultsBlock, spinDownTime) == 56, "spin-down time at 56");
static_assert(offsetof(MfcDefaultsBlock, validLength) == 62, "valid length at 62");
static_assert(offsetof(MfcDefaultsBlock, flags64) == 64, "flags at 64");
static_assert(offsetof(MfcDefaultsBlock, flags65) == 65, "flags at 65");
static_assert(offsetof(MfcDefaultsBlock, cacheErrorDetectTime) == 68, "cache error time at 68");
