// Parameters of a command to the kernel driver itself (opcodes with 0xF0 in the top byte).
#include "ctrl/DriverZedDPParams.h"

#include "ctrl/DcmdZedDpParams.h"
#include "ctrl/FwCmdTable.h"
#include "wire/FwFrames.h"
#include "wire/FwPackets.h"

DriverZedDPParams::DriverZedDPParams(u32 opcode, u32 mbox0, u32 mbox1, u32 mbox2, void* buffer,
                                     u32 requestedLength, u16 unused16, u32 unused32)
    : MailboxZedDpParams(opcode, mbox0, mbox1, mbox2, buffer, requestedLength), unused16(unused16),
      unused32(unused32) {
    buildFrame();
}

void DriverZedDPParams::buildFrame() {
    writeFrame(0);
}

u32 DriverZedDPParams::getDataLength() const {
    return fwCmdDataLength(findFwCmdRow(FwCmdTable::Driver, getOpcode()), 0);
}

u16 DriverZedDPParams::getFlags() const {
    return fwCmdFlags(findFwCmdRow(FwCmdTable::Driver, getOpcode()), wire::kDirNone);
}
