// Connector modes over the cached connector-mode block.
#include "fwdata/AdapterDataZed.h"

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
