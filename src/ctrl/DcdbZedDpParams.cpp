#include "ctrl/DcdbZedDpParams.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ctrl/wire/FwFrames.h"
#include "ctrl/wire/FwPackets.h"

namespace {
const u16 kScsiFrameTimeout = 30;
}

DcdbZedDpParams::DcdbZedDpParams(u32 commandCode, u8 targetId, u8 lun, u8 cdbLength, const u8* cdb,
                                 u32 dataLength, void* buffer, u8 direction, u8 senseLength, u32 senseAddress,
                                 u16 timeout, u32 commandWord)
    : ZedDpParams(commandCode, buffer), targetId(targetId), lun(lun), senseLength(senseLength),
      senseAddress(senseAddress), dataLength(dataLength), flags(wire::flagsOfDirection(direction)),
      cdbLength(cdbLength > wire::kMaxCdbLength ? wire::kMaxCdbLength : cdbLength), cdb{}, timeout(timeout),
      commandWord(commandWord) {
    if (cdb) {
        memcpy(this->cdb, cdb, this->cdbLength);
    }
    buildFrame();
}

void DcdbZedDpParams::buildFrame() {
    ZedFrame* f = getFrame();
    if (!f) {
        return;
    }
    typedef wire::DcdbFrame F;
    f->clear();
    f->setU8(offsetof(F, command), u8(getCommandCode()));
    f->setU8(offsetof(F, senseLength), senseLength);
    f->setU8(offsetof(F, status), wire::kFrameStatusPending);
    f->setU8(offsetof(F, scsiStatus), 0);
    f->setU8(offsetof(F, targetId), targetId);
    f->setU8(offsetof(F, lun), lun);
    f->setU8(offsetof(F, cdbLength), cdbLength);
    f->setU8(offsetof(F, sgeCount), 1);
    f->setU32(offsetof(F, frameAddress), u32(reinterpret_cast<uintptr_t>(f->getAddress())));
    f->setU16(offsetof(F, flags), flags);
    f->setU16(offsetof(F, timeout), kScsiFrameTimeout);
    f->setU32(offsetof(F, dataLength), dataLength);
    f->setU32(offsetof(F, senseAddress), senseAddress);
    for (u32 i = 0; i < sizeof cdb; ++i) {
        f->setU8(u32(offsetof(F, cdb) + i), cdb[i]);
    }
    f->setU32(offsetof(F, sgeAddress), u32(reinterpret_cast<uintptr_t>(getBuffer())));
    f->setU32(offsetof(F, sgeLength), dataLength);
}
