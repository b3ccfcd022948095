// The configuration data (DCMD 0x04010000): arrays, logical drives and spares of the state, in state order.
#include "config_model.h"
#include "sim_api.h"

SIM_DCMD(0x04010000, sim::Dir::FromFw, sim::anyLength()) {
    std::vector<uint8_t> data = sim::buildConfigData(call.ctrl);
    return call.reply(data.data(), data.size());
}
