// The battery summary lines, shared by the battery show and the controller show.
#pragma once

#include "core/json/Elements.h"

class CpController;

// Adds "BBU_Info" (and "Legacy Message" when the design information was read) to the target, as
// /cx/bbu show does: 34 without a battery, the status of an early failure (*endedEarly then tells that the
// failure ended the whole command with the battery's status rows), else the properties read's.
int addBbuSummaryTo(CpController* unit, json::Object& target, bool* endedEarly);
