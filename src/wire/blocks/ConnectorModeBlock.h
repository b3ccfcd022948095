// Connector-mode block: read with kOpConnectorModesRead, written with kOpConnectorModesWrite.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/FwOpcodes.h"

struct ConnectorModeBlock {
    uint8_t count;
    uint8_t mode[4]; // per connector: 1 internal, 2 external, 3 automatic, 0 cannot be set
};

static_assert(sizeof(ConnectorModeBlock) == kLenConnectorModes, "connector-mode block is 5 bytes");
static_assert(offsetof(ConnectorModeBlock, mode) == 1, "modes from byte 1");
