// Parameters of a controller command (DCMD); length and direction come from the opcode tables.
#include "ctrl/DcmdZedDpParams.h"

#include <cstddef>
#include <cstdint>

#include "ctrl/FrameHeader.h"
#include "ctrl/FwCmdTable.h"
#include "wire/FwFrames.h"
#include "wire/FwPackets.h"

MailboxZedDpParams::MailboxZedDpParams(u32 opcode, u32 mbox0, u32 mbox1, u32 mbox2, void* buffer,
                                       u32 requestedLength)
    : ZedDpParams(wire::kFrameCmdDcmd, buffer), opcode(opcode), mbox{mbox0, mbox1, mbox2},
      requestedLength(requestedLength) {}

DcmdZedDpParams::DcmdZedDpParams(u32 opcode, u32 mbox0, u32 mbox1, u32 mbox2, void* buffer,
                                 u32 requestedLength, u16 timeout, u32 commandWord)
    : MailboxZedDpParams(opcode, mbox0, mbox1, mbox2, buffer, requestedLength), timeout(timeout),
      commandWord(commandWord), row(findFwCmdRow(FwCmdTable::Dcmd, opcode)) {
    buildFrame();
}

void writeDcmdFrame(ZedFrame* f, u32 opcode, const u32 mbox[3], u16 flags, u32 length, const void* buffer,
                    u8 sgeCount) {
    if (!f) {
        return;
    }
    typedef wire::DcmdFrame F;
    writeFrameHeader<F>(f, wire::kFrameCmdDcmd, sgeCount, flags, 0, length);
    f->setU32(offsetof(F, opcode), opcode);
    for (u32 i = 0; i < 3; ++i) {
        f->setU32(u32(offsetof(F, mbox) + 4 * i), mbox[i]);
    }
    f->setU32(offsetof(F, sgeAddress), u32(reinterpret_cast<uintptr_t>(buffer)));
    f->setU32(offsetof(F, sgeLength), length);
}

void DcmdZedDpParams::buildFrame() {
    writeFrame(1);
}

u32 DcmdZedDpParams::getDataLength() const {
    return fwCmdDataLength(row, getRequestedLength());
}

u16 DcmdZedDpParams::getFlags() const {
    return fwCmdFlags(row, wire::kDirFromDevice);
}

DcmdZedDpPrvParams::DcmdZedDpPrvParams(u32 opcode, u32 mbox0, u32 mbox1, u32 mbox2, void* buffer,
                                       u32 requestedLength, u16 timeout, u32 commandWord)
    : DcmdZedDpParams(opcode, mbox0, mbox1, mbox2, buffer, requestedLength, timeout, commandWord),
      privateRow(findFwCmdRow(FwCmdTable::DcmdPrivate, opcode)) {
    ZedFrame* f = getFrame();
    if (f) {
        u32 length = getDataLength();
        f->setU32(offsetof(wire::DcmdFrame, dataLength), length);
        f->setU32(offsetof(wire::DcmdFrame, sgeLength), length);
    }
}

u32 DcmdZedDpPrvParams::getDataLength() const {
    return fwCmdDataLength(privateRow, getRequestedLength());
}

u16 DcmdZedDpPrvParams::getFlags() const {
    return fwCmdFlags(privateRow, wire::kDirFromDevice);
}
