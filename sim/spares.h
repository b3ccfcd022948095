// Hot-spare records (kOpSpareMake, and the spare records of a configuration write): one check and one
// application, so both commands refuse and apply a spare alike.
#pragma once

#include "sim_api.h"
#include "wire/blocks/ConfigData.h"

namespace sim {

// The drive of the controller's drive list (no enclosure device) with this device id, or null.
Json* findDisk(Json& ctrl, uint16_t deviceId);

// 0, or the status refusing the record: 0x0C unknown drive, 0x67 stale sequence number, 0x32 drive
// not unconfigured good, 3 more than 16 arrays or an unknown array.
int checkSpare(Json& ctrl, const SpareRecord& rec);
// Adds the spares entry and advances the drive's sequence number; the record was checked.
void addSpare(Json& ctrl, const SpareRecord& rec);
// Posts the spare-created event of an added record.
void postSpareEvent(Json& ctrl, const SpareRecord& rec);

} // namespace sim
