// The firmware's device lists: drive list (kOpPdListRead, query kOpPdQueryListRead), virtual-drive list
// (kOpVdListRead), enclosure list (kOpEnclListRead) and target-id lists (kOpLdIdListRead, association
// kOpLdAssocListRead).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

// The device id of no device (a missing array row, no enclosure): device ids run from 0 to 0xFFFE.
constexpr uint16_t kNoDevice = 0xFFFF;
// One entry per device id: the most a list or request that names each device once can hold.
constexpr uint32_t kMaxDeviceIds = kNoDevice;

constexpr uint32_t kPdListFirstReadSize = kLenPdListDefault;
constexpr uint32_t kPdListHeaderSize = 8;
constexpr uint8_t kPdQueryAll = 5; // mailbox byte 0 of the drive-list query

struct PdListEntry {
    uint16_t deviceId;
    uint16_t enclDeviceId; // 0xFFFF: not in an enclosure
    uint8_t enclIndex;
    uint8_t slotNumber;
    uint8_t scsiDeviceType; // 0 disk
    uint8_t reserved[17];
};
static_assert(sizeof(PdListEntry) == 24, "drive list entry is 24 bytes");

struct PdListHead {
    uint32_t size;
    uint32_t count;
};
static_assert(sizeof(PdListHead) == kPdListHeaderSize, "drive list header is 8 bytes");

constexpr uint32_t kMaxVds = 64;

struct VdListEntry {
    uint8_t targetId;
    uint8_t reserved1;
    uint16_t seqNum;
    uint8_t state; // 3 optimal
    uint8_t reserved5[3];
    uint64_t size; // blocks
};
static_assert(sizeof(VdListEntry) == 16, "VD list entry is 16 bytes");
static_assert(offsetof(VdListEntry, size) == 8, "VD list entry size");

struct VdListBlock {
    uint32_t count;
    uint32_t reserved;
    VdListEntry entries[kMaxVds];
};
static_assert(sizeof(VdListBlock) == kLenVdList, "VD list is 1032 bytes");

constexpr uint32_t kMaxEnclosures = 32;

constexpr uint8_t kEnclTypeSafte = 1;
constexpr uint8_t kEnclTypeSes = 2;
constexpr uint8_t kEnclTypeSgpio = 3;
constexpr uint8_t kNoConnector = 0xFF;

struct EnclListEntry {
    uint16_t enclDeviceId;
    uint8_t reserved2;
    uint8_t slots;
    uint8_t powerSupplies;
    uint8_t fans;
    uint8_t tempSensors;
    uint8_t alarms;
    uint8_t sims;
    uint8_t fault;
    uint8_t enclType; // kEnclType*
    uint8_t reserved11;
    uint8_t position;
    uint8_t enclIndex; // also the connector index; kNoConnector: none
    uint8_t reserved14;
    uint8_t pdCount;
    uint8_t reserved16[128];
};
static_assert(sizeof(EnclListEntry) == 144, "enclosure entry is 144 bytes");
static_assert(offsetof(EnclListEntry, slots) == 3, "slots");
static_assert(offsetof(EnclListEntry, sims) == 8, "SIM modules");
static_assert(offsetof(EnclListEntry, fault) == 9, "fault");
static_assert(offsetof(EnclListEntry, enclType) == 10, "enclosure type");
static_assert(offsetof(EnclListEntry, position) == 12, "position");
static_assert(offsetof(EnclListEntry, enclIndex) == 13, "enclosure index");
static_assert(offsetof(EnclListEntry, pdCount) == 15, "drive count");

struct EnclListBlock {
    uint32_t count;
    uint32_t reserved;
    EnclListEntry entries[kMaxEnclosures];
};
static_assert(sizeof(EnclListBlock) == kLenEnclList, "enclosure list is 4616 bytes");

constexpr uint8_t kLdIdQuerySnapshot = 1; // mailbox byte 0: target ids used by snapshot views
constexpr uint8_t kLdIdQueryReserved = 2;
constexpr uint32_t kTargetIdListHeaderSize = kLenTargetIdListDefault;
constexpr uint32_t kTargetIdListIdsOffset = 11;
// Target ids are one byte: a longer list is taken for a corrupt count.
constexpr uint32_t kMaxTargetIds = 256;

struct TargetIdListHead {
    uint32_t size; // bytes in use
    uint32_t count;
    uint8_t reserved[3];
    uint8_t firstId; // the ids start at byte 11
};
static_assert(sizeof(TargetIdListHead) == kTargetIdListHeaderSize, "target-id list header is 12 bytes");
static_assert(offsetof(TargetIdListHead, firstId) == kTargetIdListIdsOffset, "first id");
