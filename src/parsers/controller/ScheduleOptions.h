// The values after the options of the schedule commands.
#pragma once

#include <ctime>

#include "core/List.h"
#include "core/Types.h"

class Token;

// The number token at the position, marked processed, as unsigned 32 bits; false when there is none or
// it has no value.
bool takeNumber(List<Token*>* tokens, u32 position, u32* out);

// A schedule start: a year from 2000, a month 1-12, a day of that month (29 February in years divisible
// by 4, centuries too) and an hour 0-23.
bool isScheduleTime(i64 year, i64 month, i64 day, i64 hour);

// "-SetStartTime yyyymmdd hh": reads the date and the hour after the option at the position, marking both numbers processed, into
// out's day, month, year and hour, with the daylight-saving flag of the local time now (0 when the clock
// cannot be read). -1 for a missing number or an impossible date or hour: a year before 2000, a month
// outside 1-12, a day beyond the month (29 February in years divisible by 4), an hour above 23.
int readStartTime(List<Token*>* tokens, unsigned char position, struct tm* out);
