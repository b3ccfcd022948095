// Requests handed to a controller's command path as prepared library packets.
#pragma once

#include "core/Types.h"

class Controller;

// Sends a library packet of the type and command with its index word and a zeroed data area of the
// length: the command path's status, -1 when nothing carries prepared packets.
int sendPreparedLibRequest(Controller* controller, u8 type, u8 command, u32 index, u32 dataLength);
