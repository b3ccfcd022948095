// The primary and grown defect counts of a drive, read through SCSI pass-through.
#include <cstring>

#include "fwdata/DriveScsi.h"
#include "wire/FwOpcodes.h"

namespace {

// CDB byte 2: list bits (4 primary, 3 grown) with descriptor format 5, physical sector.
constexpr u8 kPrimaryListPhysical = 0x15;
constexpr u8 kGrownListPhysical = 0x0D;
constexpr u8 kHeaderLength = 4;
constexpr u32 kReplyRoom = 512;
constexpr u32 kDescriptorBytes = 8;

} // namespace

int readDefectCount(Controller* controller, u16 deviceId, bool grown, u32* count) {
    const u8 cdb[10] = {kCdbReadDefectData10, 0, grown ? kGrownListPhysical : kPrimaryListPhysical, 0, 0, 0, 0,
                        0, kHeaderLength, 0};
    u8 reply[kReplyRoom];
    u8 sense[32];
    std::memset(reply, 0, sizeof reply);
    std::memset(sense, 0, sizeof sense);
    const int status = sendScsi(controller, deviceId, cdb, sizeof cdb, reply, sizeof reply, sense);
    if (status == 0 && count != nullptr) {
        *count = (u32(reply[2]) << 8 | reply[3]) / kDescriptorBytes;
    }
    return status;
}
