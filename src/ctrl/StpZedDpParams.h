// Parameters of a SATA pass-through command.
#pragma once

#include "ctrl/DeviceZedDpParams.h"

class StpZedDpParams : public DeviceZedDpParams {
public:
    // The FIS length is cut to 20. The second id byte, the third byte and the further word are kept only.
    StpZedDpParams(u32 commandCode, u8 targetId, u8 secondId, const u8* fis, u32 fisLength,
                   u32 responseAddress, u32 dataLength, void* buffer, u8 direction, u32 passThruWord,
                   u8 thirdByte = 0, u32 furtherWord = 0, u16 timeout = 0, u32 commandWord = 0);

    int kind() const override { return DP_KIND_STP; }
    void buildFrame() override;

    u32 getFisLength() const { return fisLength; }
    u32 getPassThruWord() const { return passThruWord; }

private:
    // Taken for the frame's caller, never read.
    [[maybe_unused]] u8 secondId;
    [[maybe_unused]] u8 thirdByte;
    [[maybe_unused]] u32 furtherWord;
    u32 fisLength;
    u32 responseAddress;
    u8 fis[20];
    u32 passThruWord;
};
