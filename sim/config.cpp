// The configuration data (kOpConfigRead): arrays, logical drives and spares of the state, in state order;
// and the array size write (kOpArrayRecordWrite): one 288-byte array record whose size replaces the array's.
//
// The size write is refused with status 3 when no array has the record's reference or when a drive entry
// carries another sequence number than the drive's (the firmware checks the numbers it reported).
#include <cstring>

#include "config_model.h"
#include "revision_cache.h"
#include "sim_api.h"

namespace {
// The data built while the state is unchanged, by controller. Never destroyed, like the drive records.
sim::NeverDestroyed<sim::RevisionCache<const sim::Json*, std::vector<uint8_t>>> configs;
} // namespace

SIM_DCMD(kOpConfigRead, sim::Dir::FromFw, sim::anyLength()) {
    const std::vector<uint8_t>& data =
        configs->get(&call.ctrl, [&] { return sim::buildConfigData(call.ctrl); });
    // The tool writes an array's record back with a new size: of each array the data hold.
    size_t position = 0;
    for (const sim::Json& array : sim::list(call.ctrl, "arrays")) {
        if (position == kMaxConfigArrays) {
            break;
        }
        if (array.is_object()) {
            sim::blockRead(call.ctrl, &sim::arraySizeView, sim::arrayRef(array, position));
        }
        ++position;
    }
    return call.reply(data.data(), data.size());
}

SIM_DCMD(kOpArrayRecordWrite, sim::Dir::ToFw, sim::fixedLength(sizeof(ArrayRecord))) {
    ArrayRecord rec;
    int status = call.request(&rec, sizeof rec, sizeof rec);
    if (status != 0) {
        return status;
    }
    size_t position = 0;
    for (sim::Json& array : sim::arrayMember(call.ctrl, "arrays")) {
        if (array.is_object() && sim::arrayRef(array, position) == rec.arrayRef) {
            if (int st = sim::blockWrite(call.ctrl, &sim::arraySizeView, rec.arrayRef)) {
                return st;
            }
            ArrayRecord current;
            sim::buildArrayRecord(call.ctrl, array, position, &current);
            for (uint8_t k = 0; k < current.numDrives && k < kMaxArrayDrives; ++k) {
                if (current.drives[k].deviceId != sim::kNoDeviceId &&
                    current.drives[k].seqNum != rec.drives[k].seqNum) {
                    return sim::kStatusInvalidArgs;
                }
            }
            array["size"] = rec.size;
            sim::markDirty();
            return 0;
        }
        ++position;
    }
    return sim::kStatusInvalidArgs;
}
