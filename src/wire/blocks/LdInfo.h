// The 384-byte LD information record (kOpLdInfoRead) and the 36-byte progress record (kOpLdProgressRead).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"
#include "wire/blocks/ProgressValue.h"
#include "wire/blocks/ConfigData.h"

enum : uint32_t {
    LD_ACTIVE_CC = 0x01,
    LD_ACTIVE_BGI = 0x02,
    LD_ACTIVE_INIT = 0x04,
    LD_ACTIVE_RECON = 0x08,
    LD_ACTIVE_ERASE = 0x10, // its progress and elapsed time are the first record's (ccProgress, ccElapsed)
};

struct LdProgressBlock {
    uint32_t active; // LD_ACTIVE_* bits
    uint16_t ccProgress;
    uint16_t ccElapsed;
    uint16_t bgiProgress;
    uint16_t bgiElapsed;
    uint16_t initProgress;
    uint16_t initElapsed;
    uint16_t reconProgress;
    uint16_t reconElapsed;
    uint8_t reserved20[4];
    uint8_t paused[4];
    uint8_t reserved28[8];
};
static_assert(sizeof(LdProgressBlock) == kLenLdProgress, "progress record is 36 bytes");
static_assert(offsetof(LdProgressBlock, reconProgress) == 16, "reconstruction progress");
static_assert(offsetof(LdProgressBlock, paused) == 24, "paused");

#pragma pack(push, 1)
struct LdInfoBlock {
    LdPropsBlock properties;
    LdParamsPart parameters;
    SpanEntry spans[kMaxSpans];
    uint64_t size;
    LdProgressBlock progress;
    uint16_t ownerDeviceId;
    uint8_t reserved302;
    uint8_t recoveryFlags;
    uint8_t reserved304[16];
    uint8_t creationTime[4]; // seconds since 2000-01-01, most significant byte first
    uint8_t reserved324[60];
};
#pragma pack(pop)
static_assert(sizeof(LdInfoBlock) == kLenLdInfo, "LD information record is 384 bytes");
static_assert(offsetof(LdInfoBlock, size) == 256, "size");
static_assert(offsetof(LdInfoBlock, progress) == 264, "progress");
static_assert(offsetof(LdInfoBlock, ownerDeviceId) == 300, "owner device id");
static_assert(offsetof(LdInfoBlock, recoveryFlags) == 303, "recovery flags");
static_assert(offsetof(LdInfoBlock, creationTime) == 320, "creation time");
