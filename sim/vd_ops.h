// The background operations of virtual drives (consistency check, background and foreground
// initialisation, reconstruction) as the progress read sees them.
#pragma once

#include <cstdint>

#include "sim_api.h"

namespace sim {

// One progress read: advances the running, unpaused operations of the drive; returns the active bits of
// those that the read found at their end (answered running, then completed).
uint32_t advanceVdOperations(const Json& machine, Json& vd);
// Completes those operations with their effects and events.
void completeVdOperations(Json& ctrl, Json& vd, uint32_t ended);

} // namespace sim
