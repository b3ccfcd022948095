// Parameters of a SATA pass-through command.
#include "ctrl/StpZedDpParams.h"

#include <cstddef>
#include <cstdint>

#include "wire/FwFrames.h"

namespace {
const u16 kStpFrameTimeout = 30;
}

StpZedDpParams::StpZedDpParams(u32 commandCode, u8 targetId, u8 secondId, const u8* fis, u32 fisLength,
                               u32 responseAddress, u32 dataLength, void* buffer, u8 direction,
                               u32 passThruWord, u8 thirdByte, u32 furtherWord, u16 timeout, u32 commandWord)
    : DeviceZedDpParams(commandCode, buffer, targetId, dataLength, direction, timeout, commandWord),
      secondId(secondId), thirdByte(thirdByte), furtherWord(furtherWord), fisLength(0),
      responseAddress(responseAddress), fis{}, passThruWord(passThruWord) {
    this->fisLength = keepCommandBytes(this->fis, sizeof this->fis, fis, fisLength);
    buildFrame();
}

void StpZedDpParams::buildFrame() {
    ZedFrame* f = getFrame();
    if (!f) {
        return;
    }
    typedef wire::StpFrame F;
    writeDeviceHeader<F>(f, 2, kStpFrameTimeout);
    for (u32 i = 0; i < sizeof fis; ++i) {
        f->setU8(u32(offsetof(F, fis) + i), fis[i]);
    }
    f->setU32(offsetof(F, passThruWord), passThruWord);
    f->setU32(offsetof(F, responseAddress), responseAddress);
    f->setU32(offsetof(F, fisLength), fisLength);
    f->setU32(offsetof(F, dataAddress), u32(reinterpret_cast<uintptr_t>(getBuffer())));
    f->setU32(offsetof(F, dataLength2), getDataLength());
}
