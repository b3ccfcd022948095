// Manufacturing data: the manufacturing defaults (kOpMfcDefaultsRead), the manufacturing record
// (kOpMfgRecordRead) and the battery FRU texts (kOpBbuFruRead; no battery fitted: 0x22). The manufacturing
// date is ctrl["manufacturing"]["date"], a packed number or {year (two digits), month, day}.
#include "hw_present.h"
#include "mfg_data_fields.h"

SIM_DCMD(kOpMfcDefaultsRead, sim::Dir::FromFw, sim::fixedLength(sizeof(MfcDefaultsBlock))) {
    const sim::Json& m = sim::list(call.ctrl, "mfcDefaults");
    MfcDefaultsBlock b{};
    sim::readFields(m, sim::kMfcDefaultsFields, &b);
    return call.reply(&b, sizeof b);
}

SIM_DCMD(kOpMfgRecordRead, sim::Dir::FromFw, sim::fixedLength(sizeof(MfgRecordBlock))) {
    const sim::Json& m = sim::list(call.ctrl, "manufacturing");
    MfgRecordBlock b{};
    b.mfgDate = uint16_t(sim::packedDate(m, "date", 17 | 6 << 5 | 12 << 9, {17, 6, 12}, 0x7F));
    sim::readFields(m, sim::kMfgRecordFields, &b);
    return call.reply(&b, sizeof b);
}

SIM_DCMD(kOpBbuFruRead, sim::Dir::FromFw, sim::fixedLength(sizeof(BbuFruBlock))) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& fru = sim::list(sim::hwPart(call.ctrl, "battery"), "fru");
    BbuFruBlock b{};
    sim::readFields(fru, sim::kBbuFruFields, &b);
    return call.reply(&b, sizeof b);
}
