// Manufacturing data: the manufacturing defaults (0x010E0201), the manufacturing record (0x010E0301) and
// the battery FRU texts (0x010E0302). State (all optional):
//   ctrl["mfcDefaults"]: sasAddress, defaultStripSize (7), defaultWritePolicy (1), defaultReadPolicy (0),
//                        defaultCacheWhenBbuBad (0), defaultCachedIo (0), uncertifiedHdd (1),
//                        treatR1EAsR10 (0), powerSavingOption (0), flags64 (0)
//   ctrl["manufacturing"]: serialNumber, date (packed number or {year (two digits), month, day})
//   ctrl["battery"]["fru"]: battery, tmm (texts); no battery fitted: 0x22
#include <cstring>
#include <string>

#include "hw_present.h"
#include "sim_api.h"

#include "fwdata/blocks/BbuFruBlock.h"
#include "fwdata/blocks/MfcDefaultsBlock.h"
#include "fwdata/blocks/MfgRecordBlock.h"

namespace {

void putText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size() < size ? text.size() : size);
}

// Day in bits 0-4, month in bits 5-8, two-digit year in bits 9-15.
uint16_t packedDate(const sim::Json& rec) {
    const sim::Json& d = sim::list(rec, "date");
    if (!d.is_object()) {
        return uint16_t(sim::num(rec, "date", 17 | 6 << 5 | 12 << 9));
    }
    uint32_t day = uint32_t(sim::num(d, "day", 17)) & 0x1F;
    uint32_t month = uint32_t(sim::num(d, "month", 6)) & 0x0F;
    uint32_t year = uint32_t(sim::num(d, "year", 12)) & 0x7F;
    return uint16_t(day | month << 5 | year << 9);
}

} // namespace

SIM_DCMD(0x010E0201, sim::Dir::FromFw, sim::fixedLength(72)) {
    const sim::Json& m = sim::list(call.ctrl, "mfcDefaults");
    MfcDefaultsBlock b{};
    b.sasAddress = sim::num(m, "sasAddress", 0x500605B00A3F5E10ull);
    b.defaultStripSize = uint8_t(sim::num(m, "defaultStripSize", 7));
    b.defaultWritePolicy = uint8_t(sim::num(m, "defaultWritePolicy", 1));
    b.defaultReadPolicy = uint8_t(sim::num(m, "defaultReadPolicy", 0));
    b.defaultCacheWhenBbuBad = uint8_t(sim::num(m, "defaultCacheWhenBbuBad", 0));
    b.defaultCachedIo = uint8_t(sim::num(m, "defaultCachedIo", 0));
    b.uncertifiedHdd = uint8_t(sim::num(m, "uncertifiedHdd", 1));
    b.treatR1EAsR10 = uint8_t(sim::num(m, "treatR1EAsR10", 0));
    b.powerSavingOption = uint8_t(sim::num(m, "powerSavingOption", 0));
    b.flags64 = uint8_t(sim::num(m, "flags64", 0));
    return call.reply(&b, sizeof b);
}

SIM_DCMD(0x010E0301, sim::Dir::FromFw, sim::fixedLength(32)) {
    const sim::Json& m = sim::list(call.ctrl, "manufacturing");
    MfgRecordBlock b{};
    b.mfgDate = packedDate(m);
    putText(b.serialNumber, sizeof b.serialNumber, sim::text(m, "serialNumber", "SV52117031"));
    return call.reply(&b, sizeof b);
}

SIM_DCMD(0x010E0302, sim::Dir::FromFw, sim::fixedLength(32)) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& fru = sim::list(sim::hwPart(call.ctrl, "battery"), "fru");
    BbuFruBlock b{};
    putText(b.batteryFru, sizeof b.batteryFru, sim::text(fru, "battery", ""));
    putText(b.tmmFru, sizeof b.tmmFru, sim::text(fru, "tmm", ""));
    return call.reply(&b, sizeof b);
}
