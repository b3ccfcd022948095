// Parameters of a command to the kernel driver itself (opcodes with 0xF0 in the top byte).
#pragma once

#include "ctrl/DcmdZedDpParams.h"

// The driver table fixes every length: the requested one is kept, never used.
class DriverZedDPParams : public MailboxZedDpParams {
public:
    DriverZedDPParams(u32 opcode, u32 mbox0, u32 mbox1, u32 mbox2, void* buffer, u32 requestedLength,
                      u16 unused16 = 0, u32 unused32 = 0);

    int kind() const override { return DP_KIND_DRIVER; }
    void buildFrame() override;
    u32 getDataLength() const override;
    u16 getFlags() const override;
    // The opcode with its low 16 bits cleared.
    u32 getCommandWord() const override { return getOpcode() & 0xFFFF0000u; }
    u16 getTimeout() const override { return 180; }

private:
    [[maybe_unused]] u16 unused16;
    [[maybe_unused]] u32 unused32;
};
