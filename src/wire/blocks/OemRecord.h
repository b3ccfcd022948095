// Private OEM-mode record of the controller, 24 bytes, read with the private kOpOemRecordRead: the OEM
// mode and the factory feature bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct OemRecordBlock {
    uint8_t mode; // 2: drive wording and 4-drive RAID 6/60 minimum; 7, 9: disk cache default
    uint8_t clusterDisable;
    uint8_t sasDisabled; // non-zero when SAS is disabled on the controller
    uint8_t maxDisks;
    uint8_t enableRaid6;
    uint8_t disableWideCache;
    uint8_t disableRaid5;
    uint8_t enableSecurity;
    uint8_t reserved8;
    uint8_t enableCtio;
    uint8_t enableSnapshot;
    uint8_t enableSsc;
    uint8_t enableReducedFeatureSet;
    uint8_t enableCacheOffload;
    uint8_t enableSscWb;
    uint8_t reserved15[9];
};
static_assert(sizeof(OemRecordBlock) == kLenOemRecord, "OEM record is 24 bytes");
static_assert(offsetof(OemRecordBlock, sasDisabled) == 2, "SAS-disabled byte");
static_assert(offsetof(OemRecordBlock, enableSecurity) == 7, "security byte");
static_assert(offsetof(OemRecordBlock, enableCtio) == 9, "CTIO byte");
static_assert(offsetof(OemRecordBlock, enableSscWb) == 14, "SSC write-back byte");
