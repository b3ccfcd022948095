// Firmware error description of a status in the "disk" or the "drive" wording.
#pragma once

#include "core/Types.h"

// Firmware error description of a status in the "disk" or the "drive" wording; null without a row.
const char* fwErrorText(u32 status, bool drive);
