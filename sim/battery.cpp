// The battery backup unit: status (kOpBbuStatusRead), capacity (kOpBbuCapacityRead), design
// (kOpBbuDesignRead) and properties (read kOpBbuPropertiesRead, write kOpBbuPropertiesWrite). State:
// ctrl["battery"] with the status fields at its top level and the objects "capacity", "design" and
// "properties"; without a fitted battery every read answers 0x22.
#include "fwdata/blocks/BbuBlocks.h"
#include "hw_present.h"
#include "sim_fields.h"

namespace sim {
#include "battery_fields.def"
} // namespace sim

SIM_DCMD(kOpBbuStatusRead, sim::Dir::FromFw, sim::fixedLength(sizeof(BbuStatusBlock))) {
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

SIM_DCMD(kOpBbuCapacityRead, sim::Dir::FromFw, sim::fixedLength(sizeof(BbuCapacityBlock))) {
    return sim::replyBatteryFields(call, "capacity", sim::kBbuCapacityFields);
}

SIM_DCMD(kOpBbuDesignRead, sim::Dir::FromFw, sim::fixedLength(sizeof(BbuDesignBlock))) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& d = sim::batteryPart(call.ctrl, "design");
    BbuDesignBlock b{};
    b.manufactureDate = sim::packedDate(d, "manufactureDate", 0, {1, 1, 2012}, 0xFFFF);
    sim::readFields(d, sim::kBbuDesignFields, &b);
    return call.reply(&b, sizeof b);
}

SIM_DCMD(kOpBbuPropertiesRead, sim::Dir::FromFw, sim::fixedLength(sizeof(BbuPropertiesBlock))) {
    return sim::replyBatteryFields(call, "properties", sim::kBbuPropertyFields);
}

SIM_DCMD(kOpBbuPropertiesWrite, sim::Dir::ToFw, sim::fixedLength(sizeof(BbuPropertiesBlock))) {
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
