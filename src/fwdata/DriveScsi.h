// A SCSI command with data from or to a drive (or enclosure device) through the controller's pass-through
// frame.
#pragma once

#include "core/Types.h"

class Controller;

// The frame status; -1 without a controller and, sending nothing, for a device id above 255 (the
// frame's target is one byte). sense, when given, takes 32 bytes.
int sendScsi(Controller* controller, u16 deviceId, const u8* cdb, u8 cdbLength, void* buffer, u32 length,
             u8* sense = nullptr);
// The same with the data going to the device (the library hands the data area back into it).
int sendScsiData(Controller* controller, u16 deviceId, const u8* cdb, u8 cdbLength, void* data, u32 length,
                 u8* sense = nullptr);
