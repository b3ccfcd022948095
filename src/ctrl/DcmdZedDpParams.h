// Parameters of a controller command (DCMD); length and direction come from the opcode tables.
#pragma once

#include "ctrl/DpParams.h"

struct FwCmdRow;

// Writes the DCMD frame layout (also used by driver commands, which have no scatter-gather count).
void writeDcmdFrame(ZedFrame* frame, u32 opcode, const u32 mbox[3], u16 flags, u32 length, const void* buffer,
                    u8 sgeCount);

// Parameters that carry the DCMD frame layout (controller and driver commands): an opcode, three mailbox
// words and the length the caller asked for.
class MailboxZedDpParams : public ZedDpParams {
public:
    u32 getOpcode() const { return opcode; }
    u32 getMbox0() const { return mbox[0]; }
    u32 getMbox1() const { return mbox[1]; }
    u32 getMbox2() const { return mbox[2]; }

protected:
    MailboxZedDpParams(u32 opcode, u32 mbox0, u32 mbox1, u32 mbox2, void* buffer, u32 requestedLength);

    u32 getRequestedLength() const { return requestedLength; }
    // The frame of this command's opcode, mailbox, flags and data length.
    void writeFrame(u8 sgeCount) {
        writeDcmdFrame(getFrame(), opcode, mbox, getFlags(), getDataLength(), getBuffer(), sgeCount);
    }

private:
    u32 opcode;
    u32 mbox[3];
    u32 requestedLength;
};

class DcmdZedDpParams : public MailboxZedDpParams {
public:
    DcmdZedDpParams(u32 opcode, u32 mbox0, u32 mbox1, u32 mbox2, void* buffer, u32 requestedLength,
                    u16 timeout = 0, u32 commandWord = 0);

    int kind() const override { return DP_KIND_DCMD; }
    void buildFrame() override;
    u32 getDataLength() const override;
    u16 getFlags() const override;
    u32 getCommandWord() const override { return commandWord; }
    u16 getTimeout() const override { return timeout; }

    using MailboxZedDpParams::getRequestedLength;
    u16 getFrameTimeout() const { return 0; }

private:
    u16 timeout;
    u32 commandWord;
    const FwCmdRow* row; // the opcode's DCMD row (null without one), looked up once
};

// The private opcodes, with their own length and direction table.
class DcmdZedDpPrvParams : public DcmdZedDpParams {
public:
    DcmdZedDpPrvParams(u32 opcode, u32 mbox0, u32 mbox1, u32 mbox2, void* buffer, u32 requestedLength,
                       u16 timeout = 0, u32 commandWord = 0);

    u32 getDataLength() const override;
    u16 getFlags() const override;

private:
    const FwCmdRow* privateRow;
};
