// What the SCSI and SATA pass-through parameters share: one target device, the data length, direction flags.
#include "ctrl/DeviceZedDpParams.h"

#include <cstring>

#include "wire/FwPackets.h"

DeviceZedDpParams::DeviceZedDpParams(u32 commandCode, void* buffer, u8 targetId, u32 dataLength, u8 direction,
                                     u16 timeout, u32 commandWord)
    : ZedDpParams(commandCode, buffer), targetId(targetId), dataLength(dataLength),
      flags(wire::flagsOfDirection(direction)), timeout(timeout), commandWord(commandWord) {}

u32 DeviceZedDpParams::keepCommandBytes(u8* to, u32 room, const u8* from, u32 length) {
    u32 kept = length > room ? room : length;
    if (from) {
        std::memcpy(to, from, kept);
    }
    return kept;
}
