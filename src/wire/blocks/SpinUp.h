// The spin-up request (kOpPdSpinUpRequest, data both ways): u32 length 10 + 2n, u32 n, u16 reserved,
// then n u16 device ids. The firmware writes back at byte 4 the number of drives it spun up.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kSpinUpHeaderSize = 10;
// Controller information powerCaps bit: power state settable for configured drives.
constexpr uint8_t kPowerCapsConfigured = 1u << 1;
// The wait after a spin-up request and after each busy answer.
constexpr uint32_t kSpinUpWaitSeconds = 5;

inline constexpr uint32_t spinUpLength(uint32_t drives) {
    return kSpinUpHeaderSize + 2 * drives;
}

// The request for one drive.
struct SpinUpRequestBlock {
    uint32_t length;
    uint32_t count;
    uint16_t reserved;
    uint16_t deviceId;
};
static_assert(sizeof(SpinUpRequestBlock) == spinUpLength(1), "one-drive spin-up request is 12 bytes");
static_assert(offsetof(SpinUpRequestBlock, deviceId) == kSpinUpHeaderSize, "device ids");
