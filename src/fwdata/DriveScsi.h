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

// READ DEFECT DATA(10) of the drive's primary or grown list in physical-sector format, asking for the
// 4-byte header alone: the number of defects (list length / 8 bytes a descriptor). The frame status, as
// sendScsi; count untouched on a failure.
int readDefectCount(Controller* controller, u16 deviceId, bool grown, u32* count);
