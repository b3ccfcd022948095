// Parameters of a SCSI command to a drive (command code 4) or a virtual drive (3).
#include "ctrl/DcdbZedDpParams.h"

#include <cstddef>
#include <cstdint>

#include "wire/FwFrames.h"

namespace {
const u16 kScsiFrameTimeout = 30;
}

DcdbZedDpParams::DcdbZedDpParams(u32 commandCode, u8 targetId, u8 lun, u8 cdbLength, const u8* cdb,
                                 u32 dataLength, void* buffer, u8 direction, u8 senseLength, u32 senseAddress,
                                 u16 timeout, u32 commandWord)
    : DeviceZedDpParams(commandCode, buffer, targetId, dataLength, direction, timeout, commandWord), lun(lun),
      senseLength(senseLength), senseAddress(senseAddress), cdbLength(0), cdb{} {
    this->cdbLength = u8(keepCommandBytes(this->cdb, sizeof this->cdb, cdb, cdbLength));
    buildFrame();
}

void DcdbZedDpParams::buildFrame() {
    ZedFrame* f = getFrame();
    if (!f) {
        return;
    }
    typedef wire::DcdbFrame F;
    writeDeviceHeader<F>(f, 1, kScsiFrameTimeout);
    f->setU8(offsetof(F, senseLength), senseLength);
    f->setU8(offsetof(F, scsiStatus), 0);
    f->setU8(offsetof(F, lun), lun);
    f->setU8(offsetof(F, cdbLength), cdbLength);
    f->setU32(offsetof(F, senseAddress), senseAddress);
    for (u32 i = 0; i < sizeof cdb; ++i) {
        f->setU8(u32(offsetof(F, cdb) + i), cdb[i]);
    }
    f->setU32(offsetof(F, sgeAddress), u32(reinterpret_cast<uintptr_t>(getBuffer())));
    f->setU32(offsetof(F, sgeLength), getDataLength());
}
