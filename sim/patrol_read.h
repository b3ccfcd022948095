// Patrol read as the drive progress records show it.
#pragma once

#include "sim_api.h"
#include "wire/blocks/PdProgressBlock.h"

namespace sim {

// An online drive's record carries the patrol-read bit in its running word while patrol read runs or
// is suspended, and in its suspended word while suspended; driveState is the drive's firmware state.
void addPatrolReadBits(const Json& ctrl, uint16_t driveState, PdProgressBlock* record);
// The current run's progress (percent, as 0-65535 rounded up) and elapsed seconds.
void patrolReadProgress(const Json& ctrl, uint16_t* progress, uint16_t* elapsed);

} // namespace sim
