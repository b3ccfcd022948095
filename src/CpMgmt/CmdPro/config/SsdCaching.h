// The SSD-cache association of one virtual drive, shared by /cx add vd and /cx/vx set ssdcaching.
#pragma once

#include "core/Types.h"

class CpController;

// Adds (enable 1) or removes (0) the virtual drive of the SSD cache association as the add command does,
// recording the refusal's code and text with the add command's texts; a non-null unit becomes the
// running one. 0, or the status whose text it recorded.
int setVdSsdCaching(u8 targetId, u8 enable, CpController* unit);
