// Helpers of the handlers that take drives out of a configuration or bring them in.
#pragma once

#include <cstdint>
#include <set>

#include "sim_api.h"

namespace sim {

// A device id or reference written in a list (number or text); kNoDeviceId when it is neither.
uint16_t entryId(const Json& entry);
// The drives leave the configuration: explicit state dropped (unconfigured good), sequence number + 1.
void releaseDrives(Json& ctrl, const std::set<uint16_t>& deviceIds);

} // namespace sim
