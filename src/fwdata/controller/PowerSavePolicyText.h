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

// The text of a power-saving policy byte as the property commands show it; the controller-defined
// policy (0) is named as the caller writes it. Unknown bytes have no text.
inline const char* ldPowerSavingPolicyText(u8 policy, bool maxWithoutCache, const char* controllerDefined) {
    switch (policy) {
    case 0:
        return controllerDefined;
    case 1:
    case 5:
        return "Automatic";
    case 2:
        return "Maximum";
    case 6:
        return maxWithoutCache ? "Maximum without caching" : "Maximum";
    case 0xFE:
        return "None";
    default:
        return "";
    }
}
