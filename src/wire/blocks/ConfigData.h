// The firmware configuration data (kOpConfigRead, kOpConfigWrite): a 32-byte header, then the
// array records, the LD records and the spare records, each region sized from the header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"
#include "wire/blocks/DeviceLists.h"

// Header, one array record, one LD record and one spare.
constexpr uint32_t kConfigFirstReadSize = kLenConfigDefault;
constexpr uint16_t kArrayRecordSize = kLenArrayRecord;
constexpr uint16_t kLdRecordSize = 256;
constexpr uint16_t kSpareRecordSize = kLenSpareRecord;
constexpr uint32_t kConfigHeaderSize = 32;
constexpr uint8_t kMaxArrayDrives = 32;
constexpr uint8_t kMaxSpans = 8;
constexpr uint8_t kMaxSpareArrays = 16;

// The largest configuration a controller holds: 255 arrays (its information block counts them in a
// byte), kMaxVds LDs and one spare per device id. A longer one is refused unread.
constexpr uint32_t kMaxConfigArrays = 255;
constexpr uint32_t kLargestConfigSize = kConfigHeaderSize + kMaxConfigArrays * kArrayRecordSize +
                                        kMaxVds * kLdRecordSize + kMaxDeviceIds * kSpareRecordSize;
static_assert(kLargestConfigSize == 2711256, "largest configuration is 2711256 bytes");

struct ConfigHead {
    uint32_t size; // total length; not trusted by the reader
    uint16_t arrayCount;
    uint16_t arraySize;
    uint16_t ldCount;
    uint16_t ldSize;
    uint16_t spareCount;
    uint16_t spareSize;
    uint8_t reserved[16];
};
static_assert(sizeof(ConfigHead) == 32, "configuration header is 32 bytes");
static_assert(offsetof(ConfigHead, ldCount) == 8, "LD count");
static_assert(offsetof(ConfigHead, spareSize) == 14, "spare size");

struct ArrayDriveEntry {
    uint16_t deviceId; // 0xFFFF: the row is missing
    uint16_t seqNum;   // 0: the drive is missing from this configuration
    uint16_t state;    // firmware drive state
    uint16_t reserved;
};
static_assert(sizeof(ArrayDriveEntry) == 8, "array drive entry is 8 bytes");

struct ArrayRecord {
    uint64_t size; // used blocks on each drive
    uint8_t numDrives;
    uint8_t reserved9;
    uint16_t arrayRef;
    uint8_t reserved12[20];
    ArrayDriveEntry drives[kMaxArrayDrives];
};
static_assert(sizeof(ArrayRecord) == kArrayRecordSize, "array record is 288 bytes");
static_assert(offsetof(ArrayRecord, arrayRef) == 10, "array reference");
static_assert(offsetof(ArrayRecord, drives) == 32, "drive entries");

struct LdRef {
    uint8_t targetId;
    uint8_t reserved;
    uint16_t seqNum;
};
static_assert(sizeof(LdRef) == 4, "LD reference is 4 bytes");

// Bytes 0-31 of an LD record and of the LD information record.
struct LdPropsBlock {
    LdRef ldRef;
    char name[16]; // NUL-padded, not always terminated
    uint8_t defaultCachePolicy;
    uint8_t accessPolicy;
    uint8_t diskCachePolicy;
    uint8_t currentCachePolicy;
    uint8_t noBgi;
    uint8_t propFlags;
    uint8_t powerSavingPolicy;
    uint8_t currentPowerSavingPolicy;
    uint8_t reserved28[4];
};
static_assert(sizeof(LdPropsBlock) == 32, "LD properties block is 32 bytes");
static_assert(offsetof(LdPropsBlock, name) == 4, "name");
static_assert(offsetof(LdPropsBlock, defaultCachePolicy) == 20, "default cache policy");
static_assert(offsetof(LdPropsBlock, currentPowerSavingPolicy) == 27, "current power saving");

// Bytes 32-63 of an LD record and of the LD information record.
struct LdParamsPart {
    uint8_t primaryRaidLevel; // 17: RAID 1 over more than two drives
    uint8_t raidLevelQualifier;
    uint8_t secondaryRaidLevel;
    uint8_t stripeSize; // exponent of 512-byte blocks
    uint8_t numDrives;  // per span
    uint8_t spanDepth;
    uint8_t state; // 0 offline, 1 partially degraded, 2 degraded, 3 optimal
    uint8_t initState; // 0 none, 1 quick, 2 full initialisation running
    uint8_t isConsistent;
    uint8_t reserved9;
    uint8_t encryptionType;
    uint8_t preservedCache;
    uint8_t badBlocks;
    uint8_t snapshotEnabled;
    uint8_t reserved14;
    uint8_t isSsdCache;
    uint8_t powerFlags;
    uint8_t piSetting;
    uint8_t accessReason;
    uint8_t currentAccessPolicy;
    uint8_t reserved20[12];
};
static_assert(sizeof(LdParamsPart) == 32, "LD parameters block is 32 bytes");
static_assert(offsetof(LdParamsPart, state) == 6, "state");
static_assert(offsetof(LdParamsPart, isSsdCache) == 15, "SSD cache flag");
static_assert(offsetof(LdParamsPart, currentAccessPolicy) == 19, "current access policy");

struct SpanEntry {
    uint64_t startBlock;
    uint64_t numBlocks;
    uint16_t arrayRef;
    uint8_t reserved[6];
};
static_assert(sizeof(SpanEntry) == 24, "span entry is 24 bytes");

struct LdRecord {
    LdPropsBlock properties;
    LdParamsPart parameters;
    SpanEntry spans[kMaxSpans];
};
static_assert(sizeof(LdRecord) == kLdRecordSize, "LD record is 256 bytes");
static_assert(offsetof(LdRecord, parameters) == 32, "parameters");
static_assert(offsetof(LdRecord, spans) == 64, "spans");

enum : uint8_t {
    SPARE_DEDICATED = 0x01,
    SPARE_REVERTIBLE = 0x02,
    SPARE_ENCL_AFFINITY = 0x04,
};

struct SpareRecord {
    uint16_t deviceId;
    uint16_t seqNum;
    uint8_t spareType; // SPARE_* bits
    uint8_t reserved5[2];
    uint8_t arrayCount;
    uint16_t arrayRefs[kMaxSpareArrays];
};
static_assert(sizeof(SpareRecord) == kSpareRecordSize, "spare record is 40 bytes");
static_assert(offsetof(SpareRecord, arrayCount) == 7, "array count");
static_assert(offsetof(SpareRecord, arrayRefs) == 8, "array references");
