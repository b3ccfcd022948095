// The fields every firmware frame layout opens with.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Types.h"
#include "ctrl/ZedFrame.h"
#include "wire/FwFrames.h"

// Clears the frame and writes the opening fields of layout F: command, pending status, SGE count, the
// frame's own address, flags, timeout and data length.
template <class F>
void writeFrameHeader(ZedFrame* f, u8 command, u8 sgeCount, u16 flags, u16 timeout, u32 dataLength) {
    f->clear();
    f->setU8(offsetof(F, command), command);
    f->setU8(offsetof(F, status), wire::kFrameStatusPending);
    f->setU8(offsetof(F, sgeCount), sgeCount);
    f->setU32(offsetof(F, frameAddress), u32(reinterpret_cast<uintptr_t>(f->getAddress())));
    f->setU16(offsetof(F, flags), flags);
    f->setU16(offsetof(F, timeout), timeout);
    f->setU32(offsetof(F, dataLength), dataLength);
}
