// The enclosure services pages read through the pass-through (RECEIVE DIAGNOSTIC RESULTS): element
// types and the layout of page 01h (configuration) and 02h (enclosure status).
#pragma once

#include <cstdint>

// Element types.
enum : uint8_t {
    kSesDeviceSlot = 1,
    kSesPowerSupply = 2,
    kSesCooling = 3,
    kSesTemperature = 4,
    kSesAlarm = 6,
    kSesElectronics = 7,
    kSesKeyPad = 13,
    kSesEnclosure = 14,
    kSesVoltage = 18,
    kSesArrayDeviceSlot = 23,
    kSesLastType = 25,
};

constexpr uint8_t kSesPageConfiguration = 0x01;
constexpr uint8_t kSesPageStatus = 0x02;
// Page 01h: the header count and the enclosure descriptor length; the type headers (type, element
// count, subenclosure, text length) follow the descriptor, which starts at byte 12.
constexpr uint32_t kSesHeaderCountByte = 10;
constexpr uint32_t kSesDescriptorLengthByte = 11;
constexpr uint32_t kSesDescriptorOffset = 12;
// Page 02h: an 8-byte header, then per type header an overall element and its elements, 4 bytes each.
constexpr uint32_t kSesStatusHeaderLength = 8;
