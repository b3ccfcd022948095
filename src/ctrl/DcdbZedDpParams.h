// Parameters of a SCSI command to a drive (command code 4) or a virtual drive (3).
#pragma once

#include "ctrl/DeviceZedDpParams.h"

class DcdbZedDpParams : public DeviceZedDpParams {
public:
    // direction: 0 none, 1 to the device, 2 from it, 3 both. A CDB longer than 16 bytes is cut to 16.
    DcdbZedDpParams(u32 commandCode, u8 targetId, u8 lun, u8 cdbLength, const u8* cdb, u32 dataLength,
                    void* buffer, u8 direction, u8 senseLength = 0, u32 senseAddress = 0, u16 timeout = 0,
                    u32 commandWord = 0);

    int kind() const override { return DP_KIND_DCDB; }
    void buildFrame() override;

    u8 getLun() const { return lun; }
    u8 getCdbLength() const { return cdbLength; }
    const u8* getCdb() const { return cdb; }

private:
    u8 lun;
    u8 senseLength;
    u32 senseAddress;
    u8 cdbLength;
    u8 cdb[16];
};
