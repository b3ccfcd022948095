// The enclosure list (kOpEnclListRead). State: enclosures[] {deviceId, index (position), fault (false)}.
#include <cstring>

#include "config_model.h"
#include "fwdata/blocks/DeviceLists.h"
#include "sim_fields.h"

namespace sim {
#include "enclosures_fields.def"
} // namespace sim

SIM_DCMD(kOpEnclListRead, sim::Dir::FromFw, sim::fixedLength(sizeof(ZedEnclList))) {
    ZedEnclList list;
    std::memset(&list, 0, sizeof list);
    size_t position = 0;
    // Positions count every member, as the drive list and the drive information count them.
    for (const sim::Json& e : sim::list(call.ctrl, "enclosures")) {
        if (e.is_object() && list.count < kMaxEnclosures) {
            ZedEnclEntry& entry = list.entries[list.count++];
            sim::readFields(e, sim::kEnclListFields, &entry);
            entry.enclIndex = uint8_t(sim::num(e, "index", position));
        }
        ++position;
    }
    return call.reply(&list, sizeof list);
}
