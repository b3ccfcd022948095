// The capability bits of the controller information, shared by the controller's set and show and -CfgLdAdd.
#pragma once

#include "core/Types.h"
#include "wire/blocks/CtrlInfoBlock.h"

enum class CtrlCapability {
    NONE,
    PI,
    EMERGENCY_SPARE,
    PERF_TUNING,
    LD_POWER_SAVINGS,
    MAX_POWER_SAVING_WITH_CACHE,
};
bool hasCapability(const CtrlInfoBlock& info, CtrlCapability capability);
