// The enclosure list (kOpEnclListRead). State: enclosures[] {deviceId, index (also the connector
// index), position, fault, ses}; the element counts come from the enclosure's services elements (enclosure_ses.cpp).
#include <cstring>

#include "config_model.h"
#include "enclosure_ses.h"
#include "sim_fields.h"
#include "wire/blocks/DeviceLists.h"

namespace sim {
#include "enclosures_fields.def"

namespace {

uint8_t driveCount(const Json& ctrl, uint16_t enclDeviceId) {
    const size_t count = enclosureSlots(ctrl, enclDeviceId).size();
    return uint8_t(count < 255 ? count : 255);
}

// Element counts by type; a later header of a type replaces an earlier count.
void fillCounts(const Json& ctrl, const Json& enclosure, EnclListEntry* entry) {
    for (const SesType& t : sesTypes(ctrl, enclosure)) {
        const uint8_t count = uint8_t(t.elements.size());
        switch (t.type) {
        case kSesDeviceSlot:
        case kSesArrayDeviceSlot: entry->slots = count; break;
        case kSesPowerSupply: entry->powerSupplies = count; break;
        case kSesCooling: entry->fans = count; break;
        case kSesTemperature: entry->tempSensors = count; break;
        case kSesAlarm: entry->alarms = count; break;
        case kSesElectronics: entry->sims = count; break;
        default: break;
        }
    }
}

} // namespace
} // namespace sim

SIM_DCMD(kOpEnclListRead, sim::Dir::FromFw, sim::fixedLength(sizeof(EnclListBlock))) {
    EnclListBlock list;
    std::memset(&list, 0, sizeof list);
    size_t position = 0;
    // Positions count every member, as the drive list and the drive information count them.
    for (const sim::Json& e : sim::list(call.ctrl, "enclosures")) {
        if (e.is_object() && list.count < kMaxEnclosures) {
            EnclListEntry& entry = list.entries[list.count++];
            sim::readFields(e, sim::kEnclListFields, &entry);
            entry.enclIndex = uint8_t(sim::num(e, "index", position));
            entry.pdCount = sim::driveCount(call.ctrl, entry.enclDeviceId);
            sim::fillCounts(call.ctrl, e, &entry);
        }
        ++position;
    }
    return call.reply(&list, sizeof list);
}
