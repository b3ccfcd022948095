// Progress of a background operation as the firmware counts it: 65535 = 100 %.
#pragma once

#include <cstdint>

// The whole percent done, rounded down.
inline int progressPercent(uint16_t progress) {
    return int(uint32_t(progress) * 100 / 65535);
}
