// The battery backup unit: status (0x05010000), capacity (0x05020000), design (0x05030000) and
// properties (read 0x05050100, write 0x05050200). State: ctrl["battery"] with the status fields at its
// top level and the objects "capacity", "design" and "properties"; without a fitted battery every read
// answers 0x22.
#include "battery_fields.h"
#include "hw_present.h"

SIM_DCMD(0x05010000, sim::Dir::FromFw, sim::fixedLength(64)) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& bbu = sim::hwPart(call.ctrl, "battery");
    BbuStatusBlock b{};
    sim::readFields(bbu, sim::kBbuStatusFields, &b);
    // Only plain unsigned numbers count as gauge bytes.
    const sim::Json& gauge = sim::list(bbu, "gasGauge");
    for (size_t i = 0; i < sizeof b.gasGauge && i < gauge.size(); ++i) {
        if (gauge[i].is_number_unsigned()) {
            b.gasGauge[i] = gauge[i].get<uint8_t>();
        }
    }
    return call.reply(&b, sizeof b);
}

SIM_DCMD(0x05020000, sim::Dir::FromFw, sim::fixedLength(48)) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& c = sim::hwPart(sim::hwPart(call.ctrl, "battery"), "capacity");
    BbuCapacityBlock b{};
    sim::readFields(c, sim::kBbuCapacityFields, &b);
    return call.reply(&b, sizeof b);
}

SIM_DCMD(0x05030000, sim::Dir::FromFw, sim::fixedLength(64)) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& d = sim::hwPart(sim::hwPart(call.ctrl, "battery"), "design");
    BbuDesignBlock b{};
    b.manufactureDate = sim::packedDate(d, "manufactureDate", 0, {1, 1, 2012}, 0xFFFF);
    sim::readFields(d, sim::kBbuDesignFields, &b);
    return call.reply(&b, sizeof b);
}

SIM_DCMD(0x05050100, sim::Dir::FromFw, sim::fixedLength(32)) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& p = sim::hwPart(sim::hwPart(call.ctrl, "battery"), "properties");
    BbuPropertiesBlock b{};
    sim::readFields(p, sim::kBbuPropertyFields, &b);
    return call.reply(&b, sizeof b);
}

SIM_DCMD(0x05050200, sim::Dir::ToFw, sim::fixedLength(32)) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    BbuPropertiesBlock b{};
    if (int st = call.request(&b, sizeof b, sizeof b)) {
        return st;
    }
    sim::Json& p = sim::member(sim::member(call.ctrl, "battery"), "properties");
    sim::storeFields(p, sim::kBbuPropertyFields, b);
    sim::markDirty();
    return 0;
}
