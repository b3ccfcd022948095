// Manufacturing record (kOpMfgRecordRead): the controller's manufacturing and rework dates, serial number
// and revision.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct MfgRecordBlock {
    uint16_t mfgDate;      // day bits 0-4, month bits 5-8, two-digit year bits 9-15
    char serialNumber[16]; // NUL-padded, not always terminated
    uint16_t reworkDate;   // packed as mfgDate
    char revision[8];      // NUL-padded, not always terminated
    uint8_t reserved28[4];
};

static_assert(sizeof(MfgRecordBlock) == kLenMfgRecord, "manufacturing record is 32 bytes");
static_assert(offsetof(MfgRecordBlock, serialNumber) == 2, "serial number at 2");
static_assert(offsetof(MfgRecordBlock, reworkDate) == 18, "rework date at 18");
static_assert(offsetof(MfgRecordBlock, revision) == 20, "revision at 20");
