// Private OEM-mode record of the controller, 24 bytes, read with the private kOpOemRecordRead.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ctrl/wire/FwOpcodes.h"

struct OemRecord {
    uint8_t mode; // 2: drive wording and 4-drive RAID 6/60 minimum; 7, 9: disk cache default
    uint8_t reserved1;
    uint8_t sasDisabled; // non-zero when SAS is disabled on the controller
    uint8_t reserved3;
    uint8_t reserved4[20];
};
static_assert(sizeof(OemRecord) == kLenOemRecord, "OEM record is 24 bytes");
static_assert(offsetof(OemRecord, sasDisabled) == 2, "SAS-disabled byte");
