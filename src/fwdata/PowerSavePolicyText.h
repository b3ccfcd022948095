// The text of the default virtual-drive power-save policy, as both controller reports show it.
#pragma once

#include "core/Types.h"

// maxWithoutCache: the controller offers maximum power saving without caching (1509 bit 5).
inline const char* powerSavePolicyText(u8 policy, bool maxWithoutCache) {
    switch (policy) {
    case 1:
    case 5:
        return "Automatic";
    case 2:
        return "Maximum with caching";
    case 6:
        return maxWithoutCache ? "Maximum without caching" : "Maximum";
    case 255:
        return "None";
    default:
        return "Controller Defined";
    }
}
