// Controller schedule times: seconds after 2000-01-01 00:00:00 host local time, standard time.
#pragma once

#include <ctime>

#include "core/Types.h"

namespace ctrltime {

// mktime of 2000-01-01 00:00:00 with the daylight-saving flag 0, worked out on each call.
time_t timeBase();
// Seconds between that date taken as summer and as standard time: 3600 where daylight saving applies.
long dstOffset();
// A firmware time as local calendar time; a time that falls in summer has the daylight-saving hour taken
// off again. False (out untouched) when the time does not fit the host's calendar.
bool toLocal(u32 fwSeconds, struct tm* out);
// A calendar time read as standard time, as a firmware time. False when it cannot be converted or lies
// outside the firmware's range.
bool toFirmware(const struct tm& local, u32* out);

} // namespace ctrltime
