// Manufacturing data: the manufacturing defaults (kOpMfcDefaultsRead, kOpMfcDefaultsWrite), the manufacturing
// record (kOpMfgRecordRead) and the battery FRU texts (kOpBbuFruRead; no battery fitted: 0x22). The
// manufacturing and rework dates are ctrl["manufacturing"]["date"] and ["reworkDate"], each a packed number
// or {year (two digits), month, day}.
#include "hw_present.h"
#include "sim_fields.h"
#include "wire/blocks/BbuFruBlock.h"
#include "wire/blocks/MfcDefaultsBlock.h"
#include "wire/blocks/MfgRecordBlock.h"

namespace sim {
#include "mfg_data_fields.def"
} // namespace sim

namespace {

// The tool writes the defaults back whole.
bool mfcDefaultsView(const sim::Json& ctrl, uint32_t, std::string* bytes) {
    return sim::fieldsView(sim::list(ctrl, "mfcDefaults"), sim::kMfcDefaultsFields, bytes);
}

} // namespace

SIM_DCMD(kOpMfcDefaultsRead, sim::Dir::FromFw, sim::fixedLength(sizeof(MfcDefaultsBlock))) {
    return sim::replyWholeFields(call, &mfcDefaultsView, sim::list(call.ctrl, "mfcDefaults"),
                                 sim::kMfcDefaultsFields);
}

// Replaces the whole block; every byte is a member, so the next read gives it back as written.
SIM_DCMD(kOpMfcDefaultsWrite, sim::Dir::ToFw, sim::fixedLength(sizeof(MfcDefaultsBlock))) {
    MfcDefaultsBlock b{};
    if (int st = call.request(&b, sizeof b, sizeof b)) {
        return st;
    }
    if (int st = sim::blockWrite(call.ctrl, &mfcDefaultsView, 0)) {
        return st;
    }
    sim::storeFields(sim::member(call.ctrl, "mfcDefaults"), sim::kMfcDefaultsFields, b);
    sim::markDirty();
    return 0;
}

SIM_DCMD(kOpMfgRecordRead, sim::Dir::FromFw, sim::fixedLength(sizeof(MfgRecordBlock))) {
    const sim::Json& m = sim::list(call.ctrl, "manufacturing");
    MfgRecordBlock b{};
    b.mfgDate = uint16_t(sim::packedDate(m, "date", 17 | 6 << 5 | 12 << 9, {17, 6, 12}, 0x7F));
    b.reworkDate = uint16_t(sim::packedDate(m, "reworkDate", 3 | 9 << 5 | 13 << 9, {3, 9, 13}, 0x7F));
    sim::readFields(m, sim::kMfgRecordFields, &b);
    return call.reply(&b, sizeof b);
}

SIM_DCMD(kOpBbuFruRead, sim::Dir::FromFw, sim::fixedLength(sizeof(BbuFruBlock))) {
    return sim::replyBatteryFields(call, "fru", sim::kBbuFruFields);
}
