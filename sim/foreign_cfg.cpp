// Foreign configurations: the summary (kOpForeignSummaryRead) and the configuration data of one of them or of
// all together (kOpForeignConfigRead as found, kOpForeignConfigAfterImportRead as after an import; mailbox
// byte 0 = index, 255 = all). State: ctrl["foreign"]["configs"] = [{arrays, vds, spares}], each laid out as
// the controller's own configuration (config_model.cpp); drives are those of ctrl["drives"]. Index out of
// range: 0x0C.
//
// The import (kOpForeignConfigImport, byte 0 = index, 255 = all) moves the chosen configurations into the
// controller's under the lowest unused array references and the lowest free target ids below
// info.maxVdCount; the after-import read shows them so numbered (target id 255 when none is free,
// reference 0xFFFF when the controller's arrays hold every one, and such an import is refused with 3).
// An import that would leave more arrays, the controller's and its own together, than the configuration
// read shows (255, or the controller's own limit when it gives one) is refused with 3 too.
// Their drives lose `foreign` and their sequence number advances. The clear (kOpForeignConfigClear,
// byte 0 = index) drops one configuration and the `foreign` mark of its drives; later configurations
// move down.
#include <map>
#include <set>
#include <vector>

#include "cfg_life.h"
#include "config_model.h"
#include "ctrl_info.h"
#include "sim_api.h"
#include "sim_state.h"

#include "wire/blocks/ForeignSummaryBlock.h"

namespace {

constexpr uint16_t kNoRef = 0xFFFF; // also the last reference there is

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

bool badIndex(const sim::Json& configs, uint8_t index) {
    return index != 0xFF && index >= configs.size();
}

// The lowest number from *next up to last that used lacks, taken: *next moves past it, as every number
// below *next is used or taken. False when there is none.
template <class T> bool takeUnused(const std::set<T>& used, uint32_t* next, uint32_t last, T* out) {
    while (*next <= last && used.count(T(*next)) != 0) {
        ++*next;
    }
    if (*next > last) {
        return false;
    }
    *out = T((*next)++);
    return true;
}

// The chosen configurations as an import would number them: {arrays, vds, spares}. An array finds no
// free reference when the controller's arrays hold every one: it gets kNoRef and *refsLeft is false.
sim::Json placedConfigs(const sim::Json& ctrl, const sim::Json& configs, uint8_t index,
                        bool* refsLeft = nullptr) {
    std::set<uint16_t> refs;
    size_t position = 0;
    for (const sim::Json& a : sim::list(ctrl, "arrays")) {
        refs.insert(sim::arrayRef(a, position++));
    }
    std::set<unsigned> ids;
    position = 0;
    for (const sim::Json& v : sim::list(ctrl, "vds")) {
        ids.insert(sim::vdTargetId(v, position++));
    }
    const unsigned maxVds = unsigned(sim::num(sim::list(ctrl, "info"), "maxVdCount", 64));
    sim::Json placed = {{"arrays", sim::Json::array()}, {"vds", sim::Json::array()}, {"spares", sim::Json::array()}};
    uint32_t nextRef = 0;
    uint32_t nextId = 0;
    if (refsLeft != nullptr) {
        *refsLeft = true;
    }
    for (size_t i = 0; i < configs.size(); ++i) {
        if (index != 0xFF && i != index) {
            continue;
        }
        std::map<uint16_t, uint16_t> newRef;
        position = 0;
        for (sim::Json array : sim::list(configs[i], "arrays")) {
            uint16_t ref = kNoRef;
            if (!takeUnused(refs, &nextRef, kNoRef, &ref) && refsLeft != nullptr) {
                *refsLeft = false;
            }
            newRef[sim::arrayRef(array, position++)] = ref;
            array["ref"] = ref;
            placed["arrays"].push_back(std::move(array));
        }
        auto mapped = [&](const sim::Json& old) {
            auto it = newRef.find(sim::entryId(old));
            return it == newRef.end() ? sim::entryId(old) : it->second;
        };
        for (sim::Json vd : sim::list(configs[i], "vds")) {
            unsigned id = 0xFF;
            takeUnused(ids, &nextId, UINT32_MAX - 1, &id);
            vd["targetId"] = id < maxVds ? id : 0xFF;
            for (sim::Json& span : sim::arrayMember(vd, "spans")) {
                span["array"] = mapped(sim::num(span, "array", 0));
            }
            placed["vds"].push_back(std::move(vd));
        }
        for (sim::Json spare : sim::list(configs[i], "spares")) {
            if (spare.contains("arrays")) {
                sim::Json own = sim::Json::array();
                for (const sim::Json& a : sim::list(spare, "arrays")) {
                    own.push_back(mapped(a));
                }
                spare["arrays"] = own;
            }
            placed["spares"].push_back(std::move(spare));
        }
    }
    return placed;
}

// Device ids of the drives a configuration names (array rows and spares).
std::set<uint16_t> configDrives(const sim::Json& config) {
    std::set<uint16_t> ids;
    for (const sim::Json& array : sim::list(config, "arrays")) {
        for (const sim::Json& d : sim::list(array, "drives")) {
            ids.insert(sim::entryId(d));
        }
    }
    for (const sim::Json& spare : sim::list(config, "spares")) {
        ids.insert(uint16_t(sim::num(spare, "deviceId", sim::kNoDeviceId)));
    }
    return ids;
}

void clearForeignMarks(sim::Json& ctrl, const std::set<uint16_t>& ids) {
    for (uint16_t id : ids) {
        sim::Json* drive = sim::findDevice(ctrl, id);
        if (drive != nullptr && drive->is_object()) {
            drive->erase("foreign");
        }
    }
}

int replyConfig(sim::DcmdCall& call, bool asImported) {
    const sim::Json& configs = foreignConfigs(call.ctrl);
    uint8_t index = call.mboxByte(0);
    if (badIndex(configs, index)) {
        return sim::kStatusNoDevice;
    }
    // Imported, the view takes the placed parts alone: one copy of them at a time.
    static const sim::Json none = sim::Json::array();
    sim::Json view = foreignView(call.ctrl, asImported ? none : configs, index);
    if (asImported) {
        sim::Json placed = placedConfigs(call.ctrl, configs, index);
        for (const char* part : {"arrays", "vds", "spares"}) {
            view[part] = std::move(placed[part]);
        }
    }
    std::vector<uint8_t> data = sim::buildConfigData(view);
    return call.reply(data.data(), data.size());
}

} // namespace

SIM_DCMD(kOpForeignSummaryRead, sim::Dir::FromFw, sim::fixedLength(sizeof(ForeignSummaryBlock))) {
    ForeignSummaryBlock b{};
    b.count = uint32_t(foreignConfigs(call.ctrl).size());
    return call.reply(&b, sizeof b);
}

SIM_DCMD(kOpForeignConfigRead, sim::Dir::FromFw, sim::anyLength()) {
    return replyConfig(call, false);
}

SIM_DCMD(kOpForeignConfigAfterImportRead, sim::Dir::FromFw, sim::anyLength()) {
    return replyConfig(call, true);
}

// The stored foreign configurations, once an index into them has been checked (so that they are there).
sim::Json& storedConfigs(sim::Json& ctrl) {
    return sim::arrayMember(sim::member(ctrl, "foreign"), "configs");
}

// The state's foreign configurations are worked on where they stand: a copy of them could take as much
// of the heap as the rest of the document.
SIM_DCMD(kOpForeignConfigImport, sim::Dir::None, sim::fixedLength(0)) {
    const sim::Json& configs = foreignConfigs(call.ctrl);
    const uint8_t index = call.mboxByte(0);
    if (badIndex(configs, index)) {
        return sim::kStatusNoDevice;
    }
    bool refsLeft = true;
    sim::Json placed = placedConfigs(call.ctrl, configs, index, &refsLeft);
    if (!refsLeft) {
        return sim::kStatusInvalidArgs; // no array reference left
    }
    CtrlInfoBlock info;
    sim::buildCtrlInfo(call.ctrl, &info);
    if (!sim::roomForArrays(call.ctrl, info, placed["arrays"].size())) {
        return sim::kStatusInvalidArgs; // more arrays than the controller holds
    }
    for (const sim::Json& vd : placed["vds"]) {
        if (sim::num(vd, "targetId", 0) == 0xFF) {
            return sim::kStatusInvalidArgs; // no target id left
        }
    }
    for (const char* part : {"arrays", "vds", "spares"}) {
        sim::Json& own = sim::arrayMember(call.ctrl, part);
        for (sim::Json& e : placed[part]) {
            own.push_back(std::move(e));
        }
    }
    for (size_t i = 0; i < configs.size(); ++i) {
        if (index != 0xFF && i != index) {
            continue;
        }
        std::set<uint16_t> ids = configDrives(configs[i]);
        clearForeignMarks(call.ctrl, ids);
        sim::releaseDrives(call.ctrl, ids); // sequence number + 1; the state follows the new configuration
    }
    sim::Json& stored = storedConfigs(call.ctrl);
    if (index == 0xFF) {
        sim::dropDocument(&stored);
        stored = sim::Json::array();
    } else {
        stored.erase(index);
    }
    sim::markDirty();
    return 0;
}

SIM_DCMD(kOpForeignConfigClear, sim::Dir::None, sim::fixedLength(0)) {
    const sim::Json& configs = foreignConfigs(call.ctrl);
    const uint8_t index = call.mboxByte(0);
    if (index >= configs.size()) {
        return sim::kStatusNoDevice;
    }
    clearForeignMarks(call.ctrl, configDrives(configs[index]));
    storedConfigs(call.ctrl).erase(index);
    sim::markDirty();
    return 0;
}
