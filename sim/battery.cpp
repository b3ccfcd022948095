// The battery backup unit: status (kOpBbuStatusRead), capacity (kOpBbuCapacityRead), design
// (kOpBbuDesignRead) and properties (read kOpBbuPropertiesRead, write kOpBbuPropertiesWrite). State:
// ctrl["battery"] with the status fields at its top level and the objects "capacity", "design" and
// "properties"; without a fitted battery every read answers 0x22. A learn (kOpBbuLearnStart) runs as
// battery["learn"] until status reads have carried it to its end; sleep and seal set their flags; the
// mode list and the gas-gauge memory come from battery["modes"] and battery["ggEeprom"].
#include <cstring>

#include "background.h"
#include "hw_present.h"
#include "sim_fields.h"
#include "wire/blocks/BbuBlocks.h"

namespace sim {
#include "battery_fields.def"
} // namespace sim

namespace {

const int kModesAbsent = 2;

// The learn is over: the next one is due a learn period after now.
void completeLearn(sim::Json& ctrl) {
    sim::Json& battery = sim::member(ctrl, "battery");
    battery.erase("learn");
    sim::Json& properties = sim::member(battery, "properties");
    const uint64_t now = sim::num(sim::list(ctrl, "clock"), "time", 0);
    const uint64_t period = sim::num(properties, "autoLearnPeriod", 2419200);
    properties["nextLearnTime"] = uint32_t(now + period);
    sim::postEvent(ctrl, sim::kEventBbuLearnComplete, nullptr, 0);
    sim::markDirty();
}

// A battery command with no data: the battery must be fitted.
int setBatteryFlag(sim::DcmdCall& call, const char* name) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    sim::member(call.ctrl, "battery")[name] = true;
    sim::markDirty();
    return 0;
}

} // namespace

SIM_DCMD(kOpBbuStatusRead, sim::Dir::FromFw, sim::fixedLength(sizeof(BbuStatusBlock))) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& bbu = sim::hwPart(call.ctrl, "battery");
    BbuStatusBlock b{};
    sim::readFields(bbu, sim::kBbuStatusFields, &b);
    const bool learning = bbu.contains("learn") && bbu["learn"].is_object();
    // Only plain unsigned numbers count as gauge bytes.
    const sim::Json& gauge = sim::list(bbu, "gasGauge");
    for (size_t i = 0; i < sizeof b.gasGauge && i < gauge.size(); ++i) {
        if (gauge[i].is_number_unsigned()) {
            b.gasGauge[i] = gauge[i].get<uint8_t>();
        }
    }
    if (!learning) {
        return call.reply(&b, sizeof b);
    }
    b.fwStatus |= 1u << kBbuLearnActive;
    sim::ProgressRead read(call.machine);
    read.advance(sim::member(sim::member(call.ctrl, "battery"), "learn"), "progress", sim::ProgressScale::Percent,
                 [&] { completeLearn(call.ctrl); });
    return read.answer([&] { return call.reply(&b, sizeof b); });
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

namespace {

// The tool writes the properties back whole.
bool bbuPropertiesView(const sim::Json& ctrl, uint32_t, std::string* bytes) {
    return sim::batteryPresent(ctrl) &&
           sim::fieldsView(sim::batteryPart(ctrl, "properties"), sim::kBbuPropertyFields, bytes);
}

} // namespace

SIM_DCMD(kOpBbuPropertiesRead, sim::Dir::FromFw, sim::fixedLength(sizeof(BbuPropertiesBlock))) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    return sim::replyWholeFields(call, &bbuPropertiesView, sim::batteryPart(call.ctrl, "properties"),
                                 sim::kBbuPropertyFields);
}

SIM_DCMD(kOpBbuPropertiesWrite, sim::Dir::ToFw, sim::fixedLength(sizeof(BbuPropertiesBlock))) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    BbuPropertiesBlock b{};
    if (int st = call.request(&b, sizeof b, sizeof b)) {
        return st;
    }
    if (int st = sim::blockWrite(call.ctrl, &bbuPropertiesView, 0)) {
        return st;
    }
    sim::Json& p = sim::member(sim::member(call.ctrl, "battery"), "properties");
    sim::storeFields(p, sim::kBbuPropertyFields, b);
    sim::markDirty();
    return 0;
}

SIM_DCMD(kOpBbuLearnStart, sim::Dir::None, sim::fixedLength(0)) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    sim::startOperation(sim::member(sim::member(call.ctrl, "battery"), "learn"));
    return 0;
}

SIM_DCMD(kOpBbuSleep, sim::Dir::None, sim::fixedLength(0)) {
    return setBatteryFlag(call, "mfgSleep");
}

SIM_DCMD(kOpBbuSeal, sim::Dir::None, sim::fixedLength(0)) {
    return setBatteryFlag(call, "mfgSealed");
}

SIM_DCMD(kOpBbuModeListRead, sim::Dir::FromFw, sim::atLeast(kBbuModeListHeader)) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& battery = sim::hwPart(call.ctrl, "battery");
    if (!battery.contains("modes") || !battery["modes"].is_array()) {
        return kModesAbsent;
    }
    const sim::Json& modes = battery["modes"];
    const uint32_t count = uint32_t(modes.size());
    std::memset(call.out, 0, call.length);
    std::memcpy(call.out, &count, sizeof count);
    // As many entries as the caller's buffer holds; the count tells how many there are.
    for (uint32_t i = 0; i < count && kBbuModeListHeader + (i + 1) * sizeof(BbuModeEntry) <= call.length;
         ++i) {
        BbuModeEntry e{};
        sim::readFields(modes[i], sim::kBbuModeFields, &e);
        std::memcpy(call.out + kBbuModeListHeader + i * sizeof e, &e, sizeof e);
    }
    return 0;
}

SIM_DCMD(kOpPrvGasGaugeRead, sim::Dir::FromFw, sim::anyLength()) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const std::string memory = sim::hexBytes(sim::text(sim::hwPart(call.ctrl, "battery"), "ggEeprom", ""));
    const uint64_t offset = call.mboxWord(1);
    uint8_t reply[kBbuGasGaugeReadLength] = {};
    // Bytes past the end of the memory read as 0.
    for (uint64_t i = 0; i < 2 && offset + i < memory.size(); ++i) {
        reply[kBbuGasGaugeWordAt + i] = uint8_t(memory[size_t(offset + i)]);
    }
    return call.reply(reply, sizeof reply);
}
