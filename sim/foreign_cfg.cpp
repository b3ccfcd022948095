// Foreign configurations: the summary (kOpForeignSummaryRead) and the configuration data of one of them or of
// all together (kOpForeignConfigRead as found, kOpForeignConfigAfterImportRead as after an import; mailbox
// byte 0 = index, 255 = all). State: ctrl["foreign"]["configs"] = [{arrays, vds, spares}], each laid out as
// the controller's own configuration (config_model.cpp); drives are those of ctrl["drives"]. Index out of
// range: 0x0C.
#include <vector>

#include "config_model.h"
#include "sim_api.h"

#include "fwdata/blocks/ForeignSummaryBlock.h"

namespace {

const sim::Json& foreignConfigs(const sim::Json& ctrl) {
    return sim::list(sim::list(ctrl, "foreign"), "configs");
}

// The controller with the chosen foreign configurations in place of its own.
sim::Json foreignView(const sim::Json& ctrl, const sim::Json& configs, uint8_t index) {
    sim::Json view = sim::Json::object();
    view["drives"] = sim::list(ctrl, "drives");
    view["enclosures"] = sim::list(ctrl, "enclosures");
    static const char* const kParts[] = {"arrays", "vds", "spares"};
    for (const char* part : kParts) {
        sim::Json& out = view[part];
        out = sim::Json::array();
        for (size_t i = 0; i < configs.size(); ++i) {
            if (index != 0xFF && i != index) {
                continue;
            }
            for (const sim::Json& e : sim::list(configs[i], part)) {
                out.push_back(e);
            }
        }
    }
    return view;
}

int replyConfig(sim::DcmdCall& call) {
    const sim::Json& configs = foreignConfigs(call.ctrl);
    uint8_t index = call.mboxByte(0);
    if (index != 0xFF && index >= configs.size()) {
        return sim::kStatusNoDevice;
    }
    std::vector<uint8_t> data = sim::buildConfigData(foreignView(call.ctrl, configs, index));
    return call.reply(data.data(), data.size());
}

} // namespace

SIM_DCMD(kOpForeignSummaryRead, sim::Dir::FromFw, sim::fixedLength(sizeof(ForeignSummaryBlock))) {
    ForeignSummaryBlock b{};
    b.count = uint32_t(foreignConfigs(call.ctrl).size());
    return call.reply(&b, sizeof b);
}

SIM_DCMD(kOpForeignConfigRead, sim::Dir::FromFw, sim::anyLength()) {
    return replyConfig(call);
}

SIM_DCMD(kOpForeignConfigAfterImportRead, sim::Dir::FromFw, sim::anyLength()) {
    return replyConfig(call);
}
