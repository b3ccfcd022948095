// Preserved cache: the map of target ids whose cache is kept (kOpPreservedCacheListRead; bit t for t < 64,
// from vds[] with `preservedCache` and the controller's `preservedCacheTargets` of missing drives) and its
// discard (kOpPreservedCacheDiscard; byte 0 = target id, byte 1 = 1).
#include <cstring>

#include "cfg_life.h"
#include "config_model.h"
#include "sim_api.h"

namespace {

// Reports and discards kept cache, which is recorded in two places: a flag on a listed virtual
// drive and a separate list of target ids. The read merges both into one 64-bit map. The discard
// tries the flag first and turns to the list only when no flag is set for that id.
constexpr unsigned kMapTargets = 64;

uint64_t preservedMap(const sim::Json& ctrl) {
    uint64_t map = 0;
    size_t position = 0;
    for (const sim::Json& vd : sim::list(ctrl, "vds")) {
        const uint8_t id = sim::vdTargetId(vd, position++);
        // Ids from 64 up are left out, as shifting a 64-bit value that far is undefined.
        if (sim::flag(vd, "preservedCache", false) && id < kMapTargets) {
            map |= uint64_t(1) << id;
        }
    }
    for (const sim::Json& entry : sim::list(ctrl, "preservedCacheTargets")) {
        const uint16_t id = sim::entryId(entry);
        if (id < kMapTargets) {
            map |= uint64_t(1) << id;
        }
    }
    return map;
}

} // namespace

SIM_DCMD(kOpPreservedCacheListRead, sim::Dir::FromFw, sim::fixedLength(kLenPreservedCacheMap)) {
    const uint64_t map = preservedMap(call.ctrl);
    uint8_t reply[kLenPreservedCacheMap];
    for (unsigned i = 0; i < sizeof reply; ++i) {
        // Lowest byte first: target 10 is bit 2 of reply[1].
        reply[i] = uint8_t(map >> (8 * i));
    }
    return call.reply(reply, sizeof reply);
}

SIM_DCMD(kOpPreservedCacheDiscard, sim::Dir::None, sim::fixedLength(0)) {
    if (call.mboxByte(1) != 1) {
        return sim::kStatusInvalidArgs;
    }
    const uint8_t targetId = call.mboxByte(0);
    size_t position = 0;
    const sim::Json* vd = sim::findVd(call.ctrl, targetId, &position);
    if (vd != nullptr && sim::flag(*vd, "preservedCache", false)) {
        sim::arrayMember(call.ctrl, "vds")[position].erase("preservedCache");
        sim::markDirty();
        return 0;
    }
    sim::Json& missing = sim::arrayMember(call.ctrl, "preservedCacheTargets");
    sim::Json kept = sim::Json::array();
    for (const sim::Json& entry : missing) {
        if (sim::entryId(entry) != targetId) {
            kept.push_back(entry);
        }
    }
    // Equal sizes mean no entry had the id, so the command is refused and the state stays
    // unmarked; duplicates of a matching id all go at once.
    if (kept.size() == missing.size()) {
        return sim::kStatusNoDevice;
    }
    missing = kept;
    sim::markDirty();
    return 0;
}
