// The largest value -AdpSetProp takes for each property keyword that reads a number; the same limits
// judge the controller properties of a configuration save file before a restore writes them.
#pragma once

#include "core/Types.h"

// True with *largest set for a property keyword that reads a number; false for any other token.
bool largestPropertyValue(u16 token, u32* largest);
