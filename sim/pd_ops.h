// Drive operations (sim/pd_ops.cpp): what the drive record and the progress read take from them.
#pragma once

#include <cstdint>

#include "sim_api.h"

namespace sim {

// The record's operation bits when the state names none: make JBOD on an unconfigured good drive,
// suspend while a rebuild runs, resume while it is suspended.
uint32_t derivedRecordOps(const Json& ctrl, const Json& drive);

// After a progress read of the drive has been answered: a running, unsuspended rebuild or clear
// advances by the step; one the read found at its end completes (a rebuilt drive goes online).
void advanceDriveProgress(const Json& machine, Json& ctrl, Json& drive);

} // namespace sim
