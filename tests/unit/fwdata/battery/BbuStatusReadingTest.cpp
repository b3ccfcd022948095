// The battery status reading: each named bit, type rule and gauge value against the bytes of the block.
#include <gtest/gtest.h>

#include "fwdata/battery/BbuStatusReading.h"

namespace {

// Starts from an all-zero block, so any bit or gauge value that reads as set comes from what the
// test put there.
BbuStatusBlock block(u8 type, u32 fwStatus = 0, u8 subType = 0) {
    BbuStatusBlock b{};
    b.type = type;
    b.subType = subType;
    b.fwStatus = fwStatus;
    return b;
}

// Raw view of the block for writing at fixed offsets. It changes b itself, so build the
// BbuStatusReading after the bytes are in place.
u8* bytes(BbuStatusBlock& b) {
    return reinterpret_cast<u8*>(&b);
}

// Each case's byte and mask, set alone on a block of the type, reads as its bit and as no other case's.
template <class Case, size_t N> void expectEachBitAlone(const Case (&cases)[N], u8 type) {
    // Every entry is tested against the whole table, which also catches two names that share a bit
    // or one that reads a wrong byte.
    for (const Case& c : cases) {
        BbuStatusBlock b = block(type);
        bytes(b)[c.byte] = c.mask;
        const BbuStatusReading r(b);
        int set = 0;
        for (const Case& other : cases) {
            // Counts how many of the table's bits read as set. A total of 1 together with the
            // check on c.bit proves that no other listed bit responds.
            set += r.has(other.bit) ? 1 : 0;
        }
        EXPECT_TRUE(r.has(c.bit)) << int(c.bit);
        EXPECT_EQ(set, 1) << int(c.bit);
    }
}

// Each named bit against its byte and mask in the block; exactly that bit reads set.
TEST(BbuStatusReading, StatusBitsByByteAndMask) {
    // Bytes 8 to 10 are the low three bytes of fwStatus, lowest first. The replace pack bit at
    // byte 9, mask 0x04, is therefore bit 8 + 2 = 10, the value used as 1u << 10 elsewhere.
    struct Case {
        BbuStatusBit bit;
        u8 byte;
        u8 mask;
    } cases[] = {
        {kBbuPackMissing, 8, 0x01},
        {kBbuVoltageLow, 8, 0x02},
        {kBbuTemperatureHigh, 8, 0x04},
        {kBbuCharging, 8, 0x08},
        {kBbuDischarging, 8, 0x10},
        {kBbuLearnRequested, 8, 0x20},
        {kBbuLearnActive, 8, 0x40},
        {kBbuLearnFailed, 8, 0x80},
        {kBbuLearnTimeout, 9, 0x01},
        {kBbuI2cErrorsDetected, 9, 0x02},
        {kBbuReplacePack, 9, 0x04},
        {kBbuCapacityLow, 9, 0x08},
        {kBbuPeriodicLearnRequired, 9, 0x10},
        {kBbuTransparentLearn, 9, 0x20},
        {kBbuNoCacheOffloadSpace, 9, 0x40},
        {kBbuPackAboutToFail, 9, 0x80},
        {kBbuCacheOffloadPremiumRequired, 10, 0x01},
        {kBbuMicrocodeUpdateRequired, 10, 0x02},
    };
    expectEachBitAlone(cases, kBbuKelvo);
}

TEST(BbuStatusReading, GaugeFlagsByByteAndMask) {
    // The flags take up bytes 32 and 33. Masks that have no entry here, such as 0x04 and 0x20 in
    // byte 33, have no name to check.
    struct Case {
        BbuGaugeBit bit;
        u8 byte;
        u8 mask;
    } cases[] = {
        {kBbuGaugeFullyDischarged, 32, 0x10},
        {kBbuGaugeFullyCharged, 32, 0x20},
        {kBbuGaugeDischarging, 32, 0x40},
        {kBbuGaugeInitialized, 32, 0x80},
        {kBbuGaugeRemainingTimeAlarm, 33, 0x01},
        {kBbuGaugeRemainingCapacityAlarm, 33, 0x02},
        {kBbuGaugeTerminateDischargeAlarm, 33, 0x08},
        {kBbuGaugeOverTemperature, 33, 0x10},
        {kBbuGaugeChargingTerminated, 33, 0x40},
        {kBbuGaugeOverCharged, 33, 0x80},
    };
    expectEachBitAlone(cases, kBbuCacheOffload); // the flags read alike for every type
}

// Byte n of the gas-gauge area holds n, so each value shows the bytes it was read from.
TEST(BbuStatusReading, GaugeValuesLittleEndian) {
    BbuStatusBlock b = block(kBbuKelvo);
    // Fills bytes 32 to 45, the last being the high byte of maxError.
    for (u8 at = 32; at < 46; ++at) {
        bytes(b)[at] = at;
    }
    const BbuStatusReading r(b);
    struct Case {
        const char* name;
        // A pointer to member lets one loop check every field by name.
        u16 BbuStatusReading::*field;
        u16 value;
    } cases[] = {
        {"relativeStateOfCharge", &BbuStatusReading::relativeStateOfCharge, 0x2322},
        {"chargerSystemState", &BbuStatusReading::chargerSystemState, 0x2524},
        {"chargerSystemCtrl", &BbuStatusReading::chargerSystemCtrl, 0x2726},
        {"chargingCurrent", &BbuStatusReading::chargingCurrent, 0x2928},
        {"absoluteStateOfCharge", &BbuStatusReading::absoluteStateOfCharge, 0x2B2A},
        {"maxError", &BbuStatusReading::maxError, 0x2D2C},
        {"remainingCapacity", &BbuStatusReading::remainingCapacity, 0x2726},
        {"fullChargeCapacity", &BbuStatusReading::fullChargeCapacity, 0x2928},
        {"stateOfHealthGood", &BbuStatusReading::stateOfHealthGood, 42},
        {"packEnergy", &BbuStatusReading::packEnergy, 35 * 256 + 32},
        {"capacitance", &BbuStatusReading::capacitance, 33},
        {"remainingReserveSpace", &BbuStatusReading::remainingReserveSpace, 34},
    };
    // The layouts overlap, and all fields are filled whatever the type is. remainingCapacity and
    // chargerSystemCtrl both read bytes 38 and 39, giving 0x2726. packEnergy is the odd one: it
    // joins byte 35 as the high part with byte 32 as the low part, skipping the two between.
    for (const Case& c : cases) {
        EXPECT_EQ(r.*c.field, c.value) << c.name;
    }
    // Byte 32 is the low half and byte 33 the high half, so 0x20 and 0x21 give 0x2120.
    EXPECT_EQ(r.gaugeFlags, 0x2120);
}

TEST(BbuStatusReading, TypesByName) {
    struct Case {
        u8 type;
        u8 subType;
        BbuGaugeLayout layout;
        // Tells whether the type alone decides the name shown. Type 5 loses this with subtype 1,
        // and the cache offload type never has it in this table.
        bool namedByType;
        // False for type 0 and for unknown types, which is why their state text is empty.
        bool hasStateRule;
    } cases[] = {
        {kBbuNone, 0, BbuGaugeLayout::kNone, true, false},
        {kBbuKelvo, 0, BbuGaugeLayout::kSmartGauge, true, true},
        {kBbuLegacyZcr, 0, BbuGaugeLayout::kZeroChannel, true, true},
        {kBbuZcrLegacy, 0, BbuGaugeLayout::kSmartGauge, true, true},
        {kBbuMarrit, 0, BbuGaugeLayout::kSmartGauge, true, true},
        {kBbuSorvel, 0, BbuGaugeLayout::kSmartGauge, true, true},
        {kBbuSorvel, 1, BbuGaugeLayout::kSmartGauge, false, true},
        {kBbuMarrit, 1, BbuGaugeLayout::kSmartGauge, true, true}, // the model flag counts for type 5 only
        {kBbuCacheOffload, 0, BbuGaugeLayout::kCacheOffload, false, true},
        {7, 0, BbuGaugeLayout::kNone, false, false},
        {255, 0, BbuGaugeLayout::kNone, false, false},
    };
    for (const Case& c : cases) {
        // The block is a temporary that is gone after this statement while r is still used below,
        // so a reading must not depend on its block once it is built.
        const BbuStatusReading r(block(c.type, 0, c.subType));
        EXPECT_EQ(r.gaugeLayout(), c.layout) << int(c.type);
        EXPECT_EQ(r.namedByType(), c.namedByType) << int(c.type) << "/" << int(c.subType);
        EXPECT_EQ(r.hasStateRule(), c.hasStateRule) << int(c.type);
    }
}

TEST(BbuStatusReading, StateAndCharging) {
    // Type 2 compares its problem bits for equality, while for the other types one problem bit is
    // enough. 0xC03 differs from 0xC01 only by the low voltage bit, and that already makes a type
    // 2 battery operational here.
    struct StateCase {
        u8 type;
        u32 fwStatus;
        bool nonOperational;
    } states[] = {
        {kBbuLegacyZcr, 0xC01, true},
        {kBbuLegacyZcr, 0xC00, false},
        {kBbuLegacyZcr, 0xC03, false}, // type 2 needs exactly its problem bits
        {kBbuKelvo, 1u << kBbuDischarging, true},
        {kBbuKelvo, 1u << kBbuCharging, false},
        {kBbuMarrit, 1u << kBbuCacheOffloadPremiumRequired, true}, // any type's problem bits count
        {kBbuSorvel, 1u << kBbuMicrocodeUpdateRequired, true},
        {kBbuCacheOffload, 1u << kBbuReplacePack, true},
        {kBbuCacheOffload, 1u << kBbuTransparentLearn, false},
    };
    for (const StateCase& c : states) {
        EXPECT_EQ(BbuStatusReading(block(c.type, c.fwStatus)).nonOperational(), c.nonOperational)
            << int(c.type) << " " << std::hex << c.fwStatus;
    }
    // The last case sets both bits, 0x18 in all, and fixes the precedence: charging is tested
    // ahead of discharging.
    struct ChargingCase {
        u32 fwStatus;
        BbuCharging charging;
    } chargings[] = {
        {0, BbuCharging::kNone},
        {1u << kBbuCharging, BbuCharging::kCharging},
        {1u << kBbuDischarging, BbuCharging::kDischarging},
        {(1u << kBbuCharging) | (1u << kBbuDischarging), BbuCharging::kCharging},
    };
    for (const ChargingCase& c : chargings) {
        EXPECT_EQ(BbuStatusReading(block(kBbuKelvo, c.fwStatus)).charging(), c.charging) << c.fwStatus;
    }
}

} // namespace
