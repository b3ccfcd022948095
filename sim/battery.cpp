// The battery backup unit: status (0x05010000), capacity (0x05020000), design (0x05030000) and
// properties (read 0x05050100, write 0x05050200). State: ctrl["battery"] with the status fields at its
// top level and the objects "capacity", "design" and "properties"; without a fitted battery every read
// answers 0x22.
#include <cstring>

#include "hw_present.h"
#include "sim_api.h"

#include "fwdata/blocks/BbuBlocks.h"

namespace {

template <size_t N> void putText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N ? text.size() : N);
}

const sim::Json& part(const sim::Json& battery, const char* name) {
    return sim::hwPart(battery, name);
}

// Day in bits 0-4, month in bits 5-8, year in bits 9-24; a plain number is taken as it is.
uint32_t manufactureDate(const sim::Json& design) {
    const sim::Json& d = part(design, "manufactureDate");
    if (!d.is_object()) {
        return uint32_t(sim::num(design, "manufactureDate", 0));
    }
    uint32_t day = uint32_t(sim::num(d, "day", 1)) & 0x1F;
    uint32_t month = uint32_t(sim::num(d, "month", 1)) & 0x0F;
    uint32_t year = uint32_t(sim::num(d, "year", 2012)) & 0xFFFF;
    return day | month << 5 | year << 9;
}

// The properties block's fields, read and written by name.
const sim::NamedField<BbuPropertiesBlock, uint32_t> kPropertyWords[] = {
    {"autoLearnPeriod", &BbuPropertiesBlock::autoLearnPeriod, 2419200},
    {"nextLearnTime", &BbuPropertiesBlock::nextLearnTime, 0},
};
const sim::NamedField<BbuPropertiesBlock, uint8_t> kPropertyBytes[] = {
    {"learnDelayInterval", &BbuPropertiesBlock::learnDelayInterval, 0},
    {"autoLearnMode", &BbuPropertiesBlock::autoLearnMode, 0},
    {"batteryMode", &BbuPropertiesBlock::batteryMode, 0},
};

} // namespace

SIM_DCMD(0x05010000, sim::Dir::FromFw, sim::fixedLength(64)) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& bbu = sim::hwPart(call.ctrl, "battery");
    BbuStatusBlock b{};
    b.type = uint8_t(sim::num(bbu, "type", kBbuKelvo));
    b.subType = uint8_t(sim::num(bbu, "subType", 0));
    b.voltage = uint16_t(sim::num(bbu, "voltage", 4050));
    b.current = int16_t(sim::num(bbu, "current", 0));
    b.temperature = uint16_t(sim::num(bbu, "temperature", 28));
    b.fwStatus = uint32_t(sim::num(bbu, "fwStatus", 0));
    const sim::Json& gauge = sim::list(bbu, "gasGauge");
    for (size_t i = 0; i < sizeof b.gasGauge && i < gauge.size(); ++i) {
        if (gauge[i].is_number_unsigned()) {
            b.gasGauge[i] = gauge[i].get<uint8_t>();
        }
    }
    b.backupTime = uint8_t(sim::num(bbu, "backupTime", 48));
    return call.reply(&b, sizeof b);
}

SIM_DCMD(0x05020000, sim::Dir::FromFw, sim::fixedLength(48)) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& c = part(sim::hwPart(call.ctrl, "battery"), "capacity");
    BbuCapacityBlock b{};
    b.relativeStateOfCharge = uint16_t(sim::num(c, "relativeStateOfCharge", 98));
    b.absoluteStateOfCharge = uint16_t(sim::num(c, "absoluteStateOfCharge", 95));
    b.remainingCapacity = uint16_t(sim::num(c, "remainingCapacity", 1180));
    b.fullChargeCapacity = uint16_t(sim::num(c, "fullChargeCapacity", 1200));
    b.runTimeToEmpty = uint16_t(sim::num(c, "runTimeToEmpty", 0xFFFF));
    b.averageTimeToEmpty = uint16_t(sim::num(c, "averageTimeToEmpty", 0xFFFF));
    b.averageTimeToFull = uint16_t(sim::num(c, "averageTimeToFull", 0xFFFF));
    b.cycleCount = uint16_t(sim::num(c, "cycleCount", 12));
    b.maxError = uint16_t(sim::num(c, "maxError", 2));
    b.remainingCapacityAlarm = uint16_t(sim::num(c, "remainingCapacityAlarm", 120));
    b.remainingTimeAlarm = uint16_t(sim::num(c, "remainingTimeAlarm", 10));
    return call.reply(&b, sizeof b);
}

SIM_DCMD(0x05030000, sim::Dir::FromFw, sim::fixedLength(64)) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& d = part(sim::hwPart(call.ctrl, "battery"), "design");
    BbuDesignBlock b{};
    b.manufactureDate = manufactureDate(d);
    b.designCapacity = uint16_t(sim::num(d, "designCapacity", 1215));
    b.designVoltage = uint16_t(sim::num(d, "designVoltage", 3700));
    b.specInfo = uint16_t(sim::num(d, "specInfo", 0x21));
    b.serialNumber = uint16_t(sim::num(d, "serialNumber", 1803));
    b.packStatConfig = uint16_t(sim::num(d, "packStatConfig", 0));
    putText(b.manufacturerName, sim::text(d, "manufacturer", "VORCELL"));
    putText(b.deviceName, sim::text(d, "deviceName", "KV2100"));
    putText(b.deviceChemistry, sim::text(d, "chemistry", "LION"));
    b.batteryMode = uint8_t(sim::num(d, "batteryMode", 0));
    b.transparentLearn = uint8_t(sim::num(d, "transparentLearn", 0));
    putText(b.moduleVersion, sim::text(d, "moduleVersion", ""));
    b.appData = uint8_t(sim::num(d, "appData", 0));
    return call.reply(&b, sizeof b);
}

SIM_DCMD(0x05050100, sim::Dir::FromFw, sim::fixedLength(32)) {
    if (!sim::batteryPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    const sim::Json& p = part(sim::hwPart(call.ctrl, "battery"), "properties");
    BbuPropertiesBlock b{};
    sim::readFields(p, kPropertyWords, &b);
    sim::readFields(p, kPropertyBytes, &b);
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
    sim::storeFields(p, kPropertyWords, b);
    sim::storeFields(p, kPropertyBytes, b);
    sim::markDirty();
    return 0;
}
