// Removing configuration: the virtual-drive delete (kOpLdDelete; mailbox word 0 = target id, reserved byte,
// sequence number; byte 4 = force), the configuration clear (kOpConfigClear; byte 0 = force) and the
// association write (kOpLdAssocListWrite; byte 0 = 255, the list of the SSD-cache virtual drive).
//
// A delete takes the drive's arrays with it when no other virtual drive spans them, and the dedicated
// spares left without an array. A clear without force is refused with 0x66 while an SSD-cache virtual
// drive has associations. Drives leaving the configuration become unconfigured good (explicit state
// dropped) and their sequence number advances.
#include <cstring>
#include <set>
#include <vector>

#include "cfg_life.h"
#include "config_model.h"
#include "sim_api.h"
#include "wire/blocks/DeviceLists.h"

namespace sim {

uint16_t entryId(const Json& entry) {
    return uint16_t(numValue(&entry, kNoDeviceId));
}

void releaseDrives(Json& ctrl, const std::set<uint16_t>& deviceIds) {
    for (uint16_t id : deviceIds) {
        Json* drive = findDevice(ctrl, id);
        if (drive != nullptr && drive->is_object()) {
            drive->erase("state");
            (*drive)["seq"] = driveSeq(*drive) + 1;
        }
    }
}

const Json& associationOf(const Json& ctrl, const Json& vd, uint8_t targetId) {
    const Json* cache = ssdCacheVd(ctrl);
    if (cache != nullptr) {
        const Json& assoc = list(*cache, "associations");
        if (cache == &vd) {
            return assoc;
        }
        for (const Json& id : assoc) {
            if (entryId(id) == targetId) {
                return assoc;
            }
        }
    }
    return list(vd, "associations");
}

bool associationView(const Json& ctrl, uint32_t targetId, std::string* bytes) {
    const Json* vd = targetId <= 0xFF ? findVd(ctrl, uint8_t(targetId)) : nullptr;
    if (vd == nullptr) {
        return false;
    }
    bytes->clear();
    for (const Json& id : associationOf(ctrl, *vd, uint8_t(targetId))) {
        bytes->push_back(char(uint8_t(numValue(&id, 0))));
    }
    return true;
}

} // namespace sim

namespace {

constexpr int kStatusCachedDataPresent = 0x66;
constexpr int kStatusPreservedCache = 0x54;

bool spansArray(const sim::Json& vd, uint16_t ref) {
    for (const sim::Json& span : sim::list(vd, "spans")) {
        if (sim::num(span, "array", 0) == ref) {
            return true;
        }
    }
    return false;
}

// Drops the arrays no virtual drive spans any more, and the dedicated spares left without an array;
// collects their drives.
void dropUnusedArrays(sim::Json& ctrl, std::set<uint16_t>* released) {
    sim::Json& arrays = sim::arrayMember(ctrl, "arrays");
    const sim::Json& vds = sim::list(ctrl, "vds");
    std::set<uint16_t> dropped;
    sim::Json kept = sim::Json::array();
    size_t position = 0;
    for (const sim::Json& array : arrays) {
        uint16_t ref = sim::arrayRef(array, position++);
        bool used = false;
        for (const sim::Json& vd : vds) {
            used = used || spansArray(vd, ref);
        }
        if (used) {
            kept.push_back(array);
            kept.back()["ref"] = ref; // a reference given by position must not move
            continue;
        }
        dropped.insert(ref);
        for (const sim::Json& d : sim::list(array, "drives")) {
            released->insert(sim::entryId(d));
        }
    }
    if (dropped.empty()) {
        return;
    }
    arrays = kept;
    sim::Json spares = sim::Json::array();
    for (sim::Json spare : sim::list(ctrl, "spares")) {
        const sim::Json& own = sim::list(spare, "arrays");
        if (own.empty()) {
            spares.push_back(spare);
            continue;
        }
        sim::Json left = sim::Json::array();
        for (const sim::Json& a : own) {
            if (!dropped.count(sim::entryId(a))) {
                left.push_back(a);
            }
        }
        if (left.empty()) {
            released->insert(uint16_t(sim::num(spare, "deviceId", sim::kNoDeviceId)));
        } else {
            spare["arrays"] = left;
            spares.push_back(spare);
        }
    }
    ctrl["spares"] = spares;
}

bool cachedDataPresent(const sim::Json& ctrl) {
    for (const sim::Json& vd : sim::list(ctrl, "vds")) {
        if (sim::flag(vd, "ssdCache", false) && !sim::list(vd, "associations").empty()) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace sim {

void removeVd(Json& ctrl, size_t position) {
    const uint8_t targetId = vdTargetId(list(ctrl, "vds")[position], position);
    Json& vds = arrayMember(ctrl, "vds");
    Json kept = Json::array();
    for (size_t i = 0; i < vds.size(); ++i) {
        if (i == position) {
            continue;
        }
        Json other = vds[i];
        if (!other.contains("targetId")) {
            other["targetId"] = vdTargetId(other, i); // ids given by position stay
        }
        Json assoc = Json::array();
        for (const Json& id : list(other, "associations")) {
            if (entryId(id) != targetId) {
                assoc.push_back(id);
            }
        }
        if (other.contains("associations")) {
            other["associations"] = assoc;
        }
        kept.push_back(other);
    }
    vds = kept;
    std::set<uint16_t> released;
    dropUnusedArrays(ctrl, &released);
    releaseDrives(ctrl, released);
    markDirty();
}

} // namespace sim

SIM_DCMD(kOpLdDelete, sim::Dir::None, sim::fixedLength(0)) {
    size_t position = 0;
    const sim::Json* vd = sim::findVd(call.ctrl, call.mboxByte(0), &position);
    if (vd == nullptr) {
        return sim::kStatusNoDevice;
    }
    if (call.mboxU16(2) != sim::num(*vd, "seq", 1)) {
        return kFwStatusSeqNumMismatch;
    }
    if (sim::flag(*vd, "preservedCache", false)) {
        return kStatusPreservedCache;
    }
    sim::removeVd(call.ctrl, position);
    return 0;
}

SIM_DCMD(kOpConfigClear, sim::Dir::None, sim::fixedLength(0)) {
    if (call.mboxByte(0) == 0 && cachedDataPresent(call.ctrl)) {
        return kStatusCachedDataPresent;
    }
    std::set<uint16_t> released;
    for (const sim::Json& array : sim::list(call.ctrl, "arrays")) {
        for (const sim::Json& d : sim::list(array, "drives")) {
            released.insert(sim::entryId(d));
        }
    }
    for (const sim::Json& spare : sim::list(call.ctrl, "spares")) {
        released.insert(uint16_t(sim::num(spare, "deviceId", sim::kNoDeviceId)));
    }
    call.ctrl["arrays"] = sim::Json::array();
    call.ctrl["vds"] = sim::Json::array();
    call.ctrl["spares"] = sim::Json::array();
    sim::releaseDrives(call.ctrl, released);
    sim::markDirty();
    return 0;
}

SIM_DCMD(kOpLdAssocListWrite, sim::Dir::ToFw, sim::atLeast(kTargetIdListIdsOffset)) {
    uint32_t size = 0;
    uint32_t count = 0;
    std::memcpy(&size, call.in, sizeof size);
    std::memcpy(&count, call.in + 4, sizeof count);
    if (call.mboxByte(0) != 0xFF || size != call.length || size < kTargetIdListHeaderSize ||
        count > size - kTargetIdListIdsOffset || count > kMaxTargetIds) {
        return sim::kStatusInvalidArgs;
    }
    size_t position = 0;
    const sim::Json* cache = sim::ssdCacheVd(call.ctrl, &position);
    if (cache == nullptr) {
        return sim::kStatusNoDevice;
    }
    const uint8_t cacheId = sim::vdTargetId(*cache, position);
    if (int st = sim::blockWrite(call.ctrl, &sim::associationView, cacheId)) {
        return st;
    }
    sim::Json ids = sim::Json::array();
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t id = call.in[kTargetIdListIdsOffset + i];
        if (id == cacheId || sim::findVd(call.ctrl, id) == nullptr) {
            return sim::kStatusInvalidArgs;
        }
        ids.push_back(id);
    }
    sim::arrayMember(call.ctrl, "vds")[position]["associations"] = ids;
    sim::markDirty();
    return 0;
}
