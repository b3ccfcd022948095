// The configuration save file: this 88-byte header, the configuration data as the firmware gave it
// (header `length` bytes) and the 64-byte controller properties block. Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/blocks/CtrlPropsBlock.h"

constexpr char kConfigFileVersion[] = "1.00.00";
constexpr char kConfigFileSignature[] = "VIZIRUVAVIVIDUZARI";

struct ConfigFileHead {
    char version[8];    // not checked on restore
    char signature[32]; // NUL-padded
    uint32_t length;    // of the configuration data: its header's size
    uint32_t checksum;  // the covered words of the data and this sum to 0
    uint64_t totalLength; // of the whole file
    uint8_t reserved[32];
};
static_assert(sizeof(ConfigFileHead) == 88, "configuration file header is 88 bytes");
static_assert(offsetof(ConfigFileHead, length) == 40, "length");
static_assert(offsetof(ConfigFileHead, totalLength) == 48, "total length");

// What the header and the properties add to the configuration data.
constexpr uint32_t kConfigFileOverhead = sizeof(ConfigFileHead) + sizeof(CtrlPropsBlock);
static_assert(kConfigFileOverhead == 152, "file overhead is 152 bytes");
