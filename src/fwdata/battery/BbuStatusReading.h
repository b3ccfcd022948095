// The battery status block decoded once: type, readings, firmware status bits and the gas gauge by name,
// for the legacy report and the object-syntax sections alike.
#pragma once

#include "core/Types.h"
#include "wire/blocks/BbuBlocks.h"

// What the charger does: firmware status bit 3 (charging) wins over bit 4 (discharging).
enum class BbuCharging : u8 { kNone, kCharging, kDischarging };

// How the gas-gauge values after the flags are laid out, by battery type.
enum class BbuGaugeLayout : u8 {
    kNone,         // types 0 and 7 and above: no values
    kSmartGauge,   // types 1, 3, 4 and 5: six u16 from 34
    kZeroChannel,  // type 2: charge, charger state, capacities, state of health
    kCacheOffload, // type 6: pack energy, capacitance, reserve space
};

struct BbuStatusReading {
    explicit BbuStatusReading(const BbuStatusBlock& block);

    u8 type;
    u8 subType; // model flag: with type 5 the model name comes from the design block when not 0
    u16 voltage;
    i16 current;
    u16 temperature;
    u32 fwStatus;   // BbuStatusBit
    u16 gaugeFlags; // BbuGaugeBit
    u8 backupTime;  // hours

    // Gas-gauge values, each valid for the layouts named.
    u16 relativeStateOfCharge; // smart gauge, zero channel
    u16 chargerSystemState;    // smart gauge, zero channel (chargerStateText)
    u16 chargerSystemCtrl;     // smart gauge
    u16 chargingCurrent;       // smart gauge, mA
    u16 absoluteStateOfCharge; // smart gauge
    u16 maxError;              // smart gauge
    u16 remainingCapacity;     // zero channel, mAh
    u16 fullChargeCapacity;    // zero channel, mAh
    u16 stateOfHealthGood;     // zero channel, one byte
    u16 packEnergy;            // cache offload, J
    u16 capacitance;           // cache offload
    u16 remainingReserveSpace; // cache offload

    bool has(BbuStatusBit bit) const { return ((fwStatus >> bit) & 1u) != 0; }
    bool has(BbuGaugeBit bit) const { return ((gaugeFlags >> bit) & 1u) != 0; }
    BbuCharging charging() const;
    BbuGaugeLayout gaugeLayout() const;
    // True when the type tables name the battery: types 0 to 4, and type 5 without the model flag.
    bool namedByType() const;
    // True when the battery has a state rule (types 1 to 6).
    bool hasStateRule() const;
    // The state rule: type 2 fails on exactly its problem bits, the others on any type's problem bits.
    bool nonOperational() const;
};

// Problem bits of the firmware status word by battery type; the other types have none.
constexpr u32 kBbuProblemBitsKelvo = 0x00000C73; // also Marrit
constexpr u32 kBbuProblemBitsSorvel = 0x00000C03;
constexpr u32 kBbuProblemBitsLegacyZcr = 0x00000C01;
constexpr u32 kBbuProblemBitsCacheOffload = 0x00034A43;
