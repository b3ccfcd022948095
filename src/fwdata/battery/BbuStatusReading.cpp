// The battery status block decoded once, for the legacy and the object printers and the health rules.
#include "fwdata/battery/BbuStatusReading.h"

namespace {

// The little-endian u16 at a block offset in the gas-gauge area.
u16 gaugeWord(const BbuStatusBlock& b, size_t at) {
    const u8* g = b.gasGauge + (at - offsetof(BbuStatusBlock, gasGauge));
    return u16(g[0] | g[1] << 8);
}

u8 gaugeByte(const BbuStatusBlock& b, size_t at) {
    return b.gasGauge[at - offsetof(BbuStatusBlock, gasGauge)];
}

} // namespace

BbuStatusReading::BbuStatusReading(const BbuStatusBlock& b)
    : type(b.type), subType(b.subType), voltage(b.voltage), current(b.current), temperature(b.temperature),
      fwStatus(b.fwStatus), gaugeFlags(gaugeWord(b, 32)), backupTime(b.backupTime),
      relativeStateOfCharge(gaugeWord(b, 34)), chargerSystemState(gaugeWord(b, 36)),
      chargerSystemCtrl(gaugeWord(b, 38)), chargingCurrent(gaugeWord(b, 40)),
      absoluteStateOfCharge(gaugeWord(b, 42)), maxError(gaugeWord(b, 44)),
      remainingCapacity(gaugeWord(b, 38)), fullChargeCapacity(gaugeWord(b, 40)),
      stateOfHealthGood(gaugeByte(b, 42)), packEnergy(u16(gaugeByte(b, 35) << 8 | gaugeByte(b, 32))),
      capacitance(gaugeByte(b, 33)), remainingReserveSpace(gaugeByte(b, 34)) {}

BbuCharging BbuStatusReading::charging() const {
    if (has(kBbuCharging)) {
        return BbuCharging::kCharging;
    }
    return has(kBbuDischarging) ? BbuCharging::kDischarging : BbuCharging::kNone;
}

BbuGaugeLayout BbuStatusReading::gaugeLayout() const {
    switch (type) {
    case kBbuKelvo:
    case kBbuZcrLegacy:
    case kBbuMarrit:
    case kBbuSorvel:
        return BbuGaugeLayout::kSmartGauge;
    case kBbuLegacyZcr:
        return BbuGaugeLayout::kZeroChannel;
    case kBbuCacheOffload:
        return BbuGaugeLayout::kCacheOffload;
    default:
        return BbuGaugeLayout::kNone;
    }
}

bool BbuStatusReading::namedByType() const {
    return type <= kBbuMarrit || (type == kBbuSorvel && subType == 0);
}

bool BbuStatusReading::hasStateRule() const {
    return type >= kBbuKelvo && type <= kBbuCacheOffload;
}

bool BbuStatusReading::nonOperational() const {
    if (type == kBbuLegacyZcr) {
        return fwStatus == kBbuProblemBitsLegacyZcr;
    }
    return (fwStatus & (kBbuProblemBitsKelvo | kBbuProblemBitsSorvel | kBbuProblemBitsCacheOffload)) != 0;
}
