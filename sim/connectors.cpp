// Connector information (kOpConnectorTableRead): identifier and name of each connector of
// ctrl["connectors"]; the block counts every listed connector and holds the first eight.
#include "sim_fields.h"
#include "wire/blocks/ConnectorInfoBlock.h"

namespace sim {
#include "connectors_fields.def"
} // namespace sim

SIM_DCMD(kOpConnectorTableRead, sim::Dir::FromFw, sim::fixedLength(sizeof(ConnectorInfoBlock))) {
    const sim::Json& connectors = sim::list(call.ctrl, "connectors");
    ConnectorInfoBlock b{};
    b.count = uint8_t(connectors.size());
    for (size_t i = 0; i < connectors.size() && i < kConnectorInfoRoom; ++i) {
        sim::readFields(connectors[i], sim::kConnectorFields, &b.entries[i]);
    }
    return call.reply(&b, sizeof b);
}
