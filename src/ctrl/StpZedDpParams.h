// Parameters of a SATA pass-through command.
#pragma once

#include "ctrl/DpParams.h"

class StpZedDpParams : public ZedDpParams {
public:
    // The FIS length is cut to 20. The second id byte, the third byte and the further word are kept only.
    StpZedDpParams(u32 commandCode, u8 targetId, u8 secondId, const u8* fis, u32 fisLength,
                   u32 responseAddress, u32 dataLength, void* buffer, u8 direction, u32 passThruWord,
                   u8 thirdByte = 0, u32 furtherWord = 0, u16 timeout = 0, u32 commandWord = 0);

    int kind() const override { return DP_KIND_STP; }
    void buildFrame() override;
    u32 getDataLength() const override { return dataLength; }
    u16 getFlags() const override { return flags; }
    u32 getCommandWord() const override { return commandWord; }
    u16 getTimeout() const override { return timeout; }

    u8 getTargetId() const { return targetId; }
    u32 getFisLength() const { return fisLength; }
    u32 getPassThruWord() const { return passThruWord; }

private:
    u8 targetId;
    u8 secondId;
    u8 thirdByte;
    u32 furtherWord;
    u32 dataLength;
    u16 flags;
    u32 fisLength;
    u32 responseAddress;
    u8 fis[20];
    u16 timeout;
    u32 commandWord;
    u32 passThruWord;
};
