// What the SCSI and SATA pass-through parameters share: one target device, the data length, direction
// flags, timeout and command word, and the frame header with the target id.
#pragma once

#include <cstddef>

#include "ctrl/DpParams.h"
#include "ctrl/FrameHeader.h"

class DeviceZedDpParams : public ZedDpParams {
public:
    u32 getDataLength() const override { return dataLength; }
    u16 getFlags() const override { return flags; }
    u32 getCommandWord() const override { return commandWord; }
    u16 getTimeout() const override { return timeout; }

    u8 getTargetId() const { return targetId; }

protected:
    // direction: 0 none, 1 to the device, 2 from it, 3 both.
    DeviceZedDpParams(u32 commandCode, void* buffer, u8 targetId, u32 dataLength, u8 direction, u16 timeout,
                      u32 commandWord);

    // Copies a command block (CDB or FIS) cut to the room; returns the length kept.
    static u32 keepCommandBytes(u8* to, u32 room, const u8* from, u32 length);

    // The frame header of layout F with the target id; frameTimeout is the frame's own timeout field.
    template <class F> void writeDeviceHeader(ZedFrame* f, u8 sgeCount, u16 frameTimeout) const {
        writeFrameHeader<F>(f, u8(getCommandCode()), sgeCount, flags, frameTimeout, dataLength);
        f->setU8(offsetof(F, targetId), targetId);
    }

private:
    u8 targetId;
    u32 dataLength;
    u16 flags;
    u16 timeout;
    u32 commandWord;
};
