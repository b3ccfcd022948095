// The background operations of virtual drives (consistency check, background and foreground
// initialisation, reconstruction) as the progress read sees them.
#pragma once

#include <cstdint>

#include "background.h"
#include "sim_api.h"

namespace sim {

// The drive's part of a progress read: its running, unpaused operations advance; those at their end
// complete after the answer with their effects and events (an erase with delete removes the drive).
void advanceVdOperations(ProgressRead& read, Json& ctrl, Json& vd);

} // namespace sim
