// Connector modes: read with kOpConnectorModesRead, written with kOpConnectorModesWrite. State:
// ctrl["connectorModes"], the mode of each connector (1 internal, 2 external, 3 automatic, 0 cannot be set);
// at most four.
#include "sim_api.h"

#include "wire/blocks/ConnectorModeBlock.h"

namespace {

const size_t kRoom = sizeof(ConnectorModeBlock::mode);

void buildConnectorModes(const sim::Json& ctrl, ConnectorModeBlock* b) {
    const sim::Json& modes = sim::list(ctrl, "connectorModes");
    *b = ConnectorModeBlock{};
    for (size_t i = 0; i < modes.size() && i < kRoom; ++i) {
        b->mode[i] = modes[i].is_number_unsigned() ? modes[i].get<uint8_t>() : 0;
        b->count = uint8_t(i + 1);
    }
}

// The tool writes the block back whole.
constexpr sim::BlockView connectorModesView = &sim::builtView<ConnectorModeBlock, buildConnectorModes>;

} // namespace

SIM_DCMD(kOpConnectorModesRead, sim::Dir::FromFw, sim::fixedLength(sizeof(ConnectorModeBlock))) {
    ConnectorModeBlock b;
    buildConnectorModes(call.ctrl, &b);
    sim::keepForUpdate();
    sim::blockRead(call.ctrl, connectorModesView, 0, &b, sizeof b);
    return call.reply(&b, sizeof b);
}

SIM_DCMD(kOpConnectorModesWrite, sim::Dir::ToFw, sim::fixedLength(sizeof(ConnectorModeBlock))) {
    ConnectorModeBlock b{};
    if (int st = call.request(&b, sizeof b, sizeof b)) {
        return st;
    }
    if (int st = sim::blockWrite(call.ctrl, connectorModesView, 0)) {
        return st;
    }
    sim::Json& modes = sim::arrayMember(call.ctrl, "connectorModes");
    for (size_t i = 0; i < modes.size() && i < kRoom; ++i) {
        // A connector that cannot be set keeps its 0, and no connector can be made unsettable.
        if (b.mode[i] > 3 || (modes[i] == 0) != (b.mode[i] == 0)) {
            return sim::kStatusInvalidArgs;
        }
    }
    for (size_t i = 0; i < modes.size() && i < kRoom; ++i) {
        modes[i] = b.mode[i];
    }
    sim::markDirty();
    return 0;
}
