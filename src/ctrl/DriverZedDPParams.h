// Parameters of a command to the kernel driver itself (opcodes with 0xF0 in the top byte).
#pragma once

#include "ctrl/DpParams.h"

class DriverZedDPParams : public ZedDpParams {
public:
    DriverZedDPParams(u32 opcode, u32 mbox0, u32 mbox1, u32 mbox2, void* buffer, u32 requestedLength,
                      u16 unused16 = 0, u32 unused32 = 0);

    int kind() const override { return DP_KIND_DRIVER; }
    void buildFrame() override;
    u32 getDataLength() const override;
    u16 getFlags() const override;
    // The opcode with its low 16 bits cleared.
    u32 getCommandWord() const override { return opcode & 0xFFFF0000u; }
    u16 getTimeout() const override { return 180; }

    u32 getOpcode() const { return opcode; }
    u32 getMbox0() const { return mbox[0]; }
    u32 getMbox1() const { return mbox[1]; }
    u32 getMbox2() const { return mbox[2]; }

private:
    u32 opcode;
    u32 mbox[3];
    u32 requestedLength; // kept, never used: the driver table fixes every length
    u16 unused16;
    u32 unused32;
};
