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
// The association list a target id reads: the cache drive's for it and the drives it names, else the
// drive's own.
const Json& associationOf(const Json& ctrl, const Json& vd, uint8_t targetId);
// That list as a block view (sim_api.h): the tool writes it back whole.
bool associationView(const Json& ctrl, uint32_t targetId, std::string* bytes);
// The virtual drive at this position of ctrl["vds"] goes: the others keep their target ids and drop it from
// their associations; arrays no drive spans any more and their dedicated spares go, their drives released.
void removeVd(Json& ctrl, size_t position);

} // namespace sim
