// Connector information (kOpConnectorTableRead): identifier and name of each connector, room for 8.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct ConnectorInfoEntry {
    uint8_t id;
    uint8_t reserved1[3];
    char name[16]; // NUL-terminated
};
static_assert(sizeof(ConnectorInfoEntry) == 20, "connector entry is 20 bytes");
static_assert(offsetof(ConnectorInfoEntry, name) == 4, "name at 4");

constexpr unsigned kConnectorInfoRoom = 8;

struct ConnectorInfoBlock {
    uint8_t count;
    uint8_t reserved1[7];
    ConnectorInfoEntry entries[kConnectorInfoRoom];
};
static_assert(sizeof(ConnectorInfoBlock) == kLenConnectorInfo, "connector information is 168 bytes");
static_assert(offsetof(ConnectorInfoBlock, entries) == 8, "entries from 8");
