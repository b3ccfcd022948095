// The 524-byte drive information record (kOpPdInfoRead) and the drive allowed-operations word
// (kOpPdAllowedOpsRead).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

// Paths whose SAS addresses the record carries.
constexpr unsigned kPdInfoPaths = 4;

// Bits of PdInfoBlock::runningOps.
enum : uint8_t {
    kPdInfoRebuild = 0x01,
    kPdInfoPatrolRead = 0x02,
    kPdInfoClear = 0x04,
};

// One running operation of the record: progress 0-65535 for 0-100 %, seconds elapsed.
struct DriveOpProgressEntry {
    uint16_t progress;
    uint16_t elapsed;
};

#pragma pack(push, 1)
struct PdInfoBlock {
    uint16_t deviceId;
    uint16_t seqNum;
    uint8_t inquiryData[96];
    uint8_t vpdPage83[64];
    uint8_t notSupported;
    uint8_t scsiDeviceType;
    uint8_t connectedPorts;
    uint8_t deviceSpeed;
    uint32_t mediaErrorCount;
    uint32_t otherErrorCount;
    uint32_t predFailCount;
    uint32_t lastPredFailEventSeqNum;
    uint16_t firmwareState;
    uint8_t disabledForRemoval;
    uint8_t linkSpeed;
    uint16_t ddfType; // PD_DDF_* bits, interface type in bits 12-15
    uint8_t reserved190[2];
    uint8_t pathCount;
    uint8_t pathFlags; // bits 0-3 passive path, bit 7 wide-port capable
    uint8_t connectorIndex[2];
    uint8_t reserved196[4];
    uint64_t sasAddress[kPdInfoPaths];
    uint64_t rawSize;
    uint64_t nonCoercedSize;
    uint64_t coercedSize;
    uint16_t enclDeviceId;
    uint8_t enclIndex;
    uint8_t slotNumber;
    uint8_t runningOps; // bit 0 rebuild, 1 patrol read, 2 clear
    uint8_t reserved261[3];
    DriveOpProgressEntry rebuild;
    DriveOpProgressEntry patrolRead;
    DriveOpProgressEntry clear;
    uint8_t reserved276[18];
    uint8_t vpdPage83Ext[64];
    uint8_t powerState;
    uint8_t enclPosition;
    uint32_t allowedOperations;
    uint16_t copybackPartnerId;
    uint16_t enclPartnerDeviceId;
    uint16_t securityFlags; // PD_SEC_* bits
    uint8_t mediaType;
    uint8_t notCertified;
    char bridgeVendor[8];
    char bridgeProductId[16];
    char bridgeRevision[4];
    uint8_t sataBridge;
    uint8_t interfaceType;
    uint8_t temperature;
    uint8_t emulationShift;
    uint16_t userDataBlockSize;
    uint8_t reserved406[2];
    uint8_t piFlags;
    uint8_t spareFlags;
    uint8_t reserved410[2];
    uint8_t diagCompletion[8];
    uint8_t shieldCounter;
    uint8_t passiveLinkSpeed;
    uint8_t reserved422[102];
};
#pragma pack(pop)
static_assert(sizeof(PdInfoBlock) == kLenPdInfo, "drive information record is 524 bytes");
static_assert(offsetof(PdInfoBlock, notSupported) == 164, "not supported");
static_assert(offsetof(PdInfoBlock, mediaErrorCount) == 168, "media errors");
static_assert(offsetof(PdInfoBlock, firmwareState) == 184, "firmware state");
static_assert(offsetof(PdInfoBlock, ddfType) == 188, "ddf type");
static_assert(offsetof(PdInfoBlock, pathCount) == 192, "path count");
static_assert(offsetof(PdInfoBlock, sasAddress) == 200, "SAS address");
static_assert(offsetof(PdInfoBlock, rawSize) == 232, "raw size");
static_assert(offsetof(PdInfoBlock, runningOps) == 260, "running operations");
static_assert(offsetof(PdInfoBlock, rebuild) == 264, "rebuild progress");
static_assert(offsetof(PdInfoBlock, clear) == 272, "clear progress");
static_assert(offsetof(PdInfoBlock, coercedSize) == 248, "coerced size");
static_assert(offsetof(PdInfoBlock, enclDeviceId) == 256, "enclosure device id");
static_assert(offsetof(PdInfoBlock, slotNumber) == 259, "slot");
static_assert(offsetof(PdInfoBlock, vpdPage83Ext) == 294, "second identification area");
static_assert(offsetof(PdInfoBlock, powerState) == 358, "power state");
static_assert(offsetof(PdInfoBlock, allowedOperations) == 360, "record allowed operations");
static_assert(offsetof(PdInfoBlock, securityFlags) == 368, "security flags");
static_assert(offsetof(PdInfoBlock, mediaType) == 370, "media type");
static_assert(offsetof(PdInfoBlock, bridgeVendor) == 372, "bridge vendor");
static_assert(offsetof(PdInfoBlock, sataBridge) == 400, "SATA bridge");
static_assert(offsetof(PdInfoBlock, userDataBlockSize) == 404, "user data block size");
static_assert(offsetof(PdInfoBlock, piFlags) == 408, "PI flags");
static_assert(offsetof(PdInfoBlock, diagCompletion) == 412, "diagnostics completion");
static_assert(offsetof(PdInfoBlock, passiveLinkSpeed) == 421, "passive link speed");

enum : uint16_t {
    PD_DDF_CONFIGURED = 0x0002,
    PD_DDF_GLOBAL_SPARE = 0x0004,
    PD_DDF_DEDICATED_SPARE = 0x0008,
    PD_DDF_FOREIGN = 0x0010,
};
constexpr unsigned kPdDdfInterfaceShift = 12;

enum : uint16_t {
    PD_SEC_FDE_CAPABLE = 0x01,
    PD_SEC_FDE_ENABLED = 0x02,
    PD_SEC_SECURED = 0x04,
    PD_SEC_LOCKED = 0x08,
    PD_SEC_FOREIGN = 0x10,
    PD_SEC_EKM_ATTENTION = 0x20,
};

// Firmware drive states.
enum : uint16_t {
    PD_STATE_UNCONFIGURED_GOOD = 0x00,
    PD_STATE_UNCONFIGURED_BAD = 0x01,
    PD_STATE_HOT_SPARE = 0x02,
    PD_STATE_OFFLINE = 0x10,
    PD_STATE_FAILED = 0x11,
    PD_STATE_REBUILD = 0x14,
    PD_STATE_ONLINE = 0x18,
    PD_STATE_COPYBACK = 0x20,
    PD_STATE_SYSTEM = 0x40,
    PD_STATE_UNCONFIGURED_SHIELDED = 0x80,
    PD_STATE_HOT_SPARE_SHIELDED = 0x82,
    PD_STATE_CONFIGURED_SHIELDED = 0x90,
};
