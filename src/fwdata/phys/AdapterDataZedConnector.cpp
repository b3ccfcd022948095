// Connector modes over the cached connector-mode block; connector identifiers and names over the cached
// connector information.
#include "fwdata/controller/AdapterDataZed.h"

#include <cstring>

namespace {

const u8 kConnectorRoom = sizeof(ConnectorModeBlock::mode);

} // namespace

int AdapterDataZed::getConnectorCount(u8* out) {
    return getBlockField(BLOCK_ConnectorModes, &ConnectorModeBlock::count, out);
}

int AdapterDataZed::getConnectorMode(u8* mode, u8 connector) {
    u8 count = 0;
    int status = getConnectorCount(&count);
    if (status != 0) {
        return status;
    }
    // The block has room for four connectors whatever count it reports.
    if (mode == nullptr || connector >= count || connector >= kConnectorRoom) {
        return -1;
    }
    *mode = cachedConnectorModes()->mode[connector];
    return 0;
}

int AdapterDataZed::setConnectorMode(u8 mode, u8 connector) {
    if (!isLoaded(BLOCK_ConnectorModes)) {
        return -1;
    }
    u8 count = 0;
    int status = getConnectorCount(&count);
    if (status != 0) {
        return status;
    }
    if (connector >= count || connector >= kConnectorRoom || mode == 0) {
        return -1;
    }
    u8& current = cachedConnectorModes()->mode[connector];
    if (current == 0) {
        return -1;
    }
    connectorModesDirty = 1;
    current = mode;
    return 0;
}

int AdapterDataZed::getConnectorInfoCount(u8* out) {
    return getBlockField(BLOCK_ConnectorInfo, &ConnectorInfoBlock::count, out);
}

const ConnectorInfoEntry* AdapterDataZed::connectorInfoEntry(u8 index, int* status) {
    u8 count = 0;
    *status = getConnectorInfoCount(&count);
    if (*status != 0) {
        return nullptr;
    }
    // The block has room for eight connectors whatever count it reports.
    if (index >= count || index >= kConnectorInfoRoom) {
        *status = -1;
        return nullptr;
    }
    return &cachedConnectorInfo()->entries[index];
}

int AdapterDataZed::getConnectorInfoId(u8 index, u8* out) {
    int status = 0;
    const ConnectorInfoEntry* entry = connectorInfoEntry(index, &status);
    if (entry == nullptr || out == nullptr) {
        return entry == nullptr ? status : -1;
    }
    *out = entry->id;
    return 0;
}

int AdapterDataZed::getConnectorInfoName(u8 index, std::string** out) {
    if (out == nullptr) {
        return -1;
    }
    *out = nullptr;
    int status = 0;
    const ConnectorInfoEntry* entry = connectorInfoEntry(index, &status);
    if (entry == nullptr) {
        return status;
    }
    // The name ends at its NUL or at the end of its field.
    *out = new std::string(entry->name, strnlen(entry->name, sizeof entry->name));
    return 0;
}
