#include "ctrl/StpZedDpParams.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ctrl/wire/FwFrames.h"
#include "ctrl/wire/FwPackets.h"

namespace {
const u16 kStpFrameTimeout = 30;
}

StpZedDpParams::StpZedDpParams(u32 commandCode, u8 targetId, u8 secondId, const u8* fis, u32 fisLength,
                               u32 responseAddress, u32 dataLength, void* buffer, u8 direction,
                               u32 passThruWord, u8 thirdByte, u32 furtherWord, u16 timeout, u32 commandWord)
    : ZedDpParams(commandCode, buffer), targetId(targetId), secondId(secondId), thirdByte(thirdByte),
      furtherWord(furtherWord), dataLength(dataLength), flags(wire::flagsOfDirection(direction)),
      fisLength(fisLength > wire::kFisLength ? wire::kFisLength : fisLength),
      responseAddress(responseAddress), fis{}, timeout(timeout), commandWord(commandWord),
      passThruWord(passThruWord) {
    if (fis) {
        memcpy(this->fis, fis, this->fisLength);
    }
    buildFrame();
}

void StpZedDpParams::buildFrame() {
    ZedFrame* f = getFrame();
    if (!f) {
        return;
    }
    typedef wire::StpFrame F;
    f->clear();
    f->setU8(offsetof(F, command), u8(getCommandCode()));
    f->setU8(offsetof(F, status), wire::kFrameStatusPending);
    f->setU8(offsetof(F, targetId), targetId);
    f->setU8(offsetof(F, sgeCount), 2);
    f->setU32(offsetof(F, frameAddress), u32(reinterpret_cast<uintptr_t>(f->getAddress())));
    f->setU16(offsetof(F, flags), flags);
    f->setU16(offsetof(F, timeout), kStpFrameTimeout);
    f->setU32(offsetof(F, dataLength), dataLength);
    for (u32 i = 0; i < sizeof fis; ++i) {
        f->setU8(u32(offsetof(F, fis) + i), fis[i]);
    }
    f->setU32(offsetof(F, passThruWord), passThruWord);
    f->setU32(offsetof(F, responseAddress), responseAddress);
    f->setU32(offsetof(F, fisLength), fisLength);
    f->setU32(offsetof(F, dataAddress), u32(reinterpret_cast<uintptr_t>(getBuffer())));
    f->setU32(offsetof(F, dataLength2), dataLength);
}
