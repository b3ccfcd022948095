// The 64-byte firmware frame of one command, placed on a 64 KiB boundary inside the block it holds.
#pragma once

#include "core/Types.h"

class ZedFrame {
public:
    ZedFrame();
    virtual ~ZedFrame();
    ZedFrame(const ZedFrame&) = delete;
    ZedFrame& operator=(const ZedFrame&) = delete;

    // Setters ignore an offset outside the frame or off the field's alignment.
    void setU8(u32 offset, u8 value);
    void setU16(u32 offset, u16 value);
    void setU32(u32 offset, u32 value);
    void setU64(u32 offset, u64 value);
    void clear();
    // Null when the block could not be allocated.
    u8* getAddress() const { return frame; }

private:
    u8* block;
    u8* frame;
};
