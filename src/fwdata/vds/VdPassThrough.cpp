// A one-block read through a virtual drive, the probe that tells the host's view of the drive is alive.
#include <cstdint>

#include "ctrl/Controller.h"
#include "ctrl/DataProvider.h"
#include "ctrl/DcdbZedDpParams.h"
#include "fwdata/vds/VdDataZed.h"
#include "wire/FwFrames.h"
#include "wire/FwOpcodes.h"

namespace {

// READ(10) of one block at block 0.
const u8 kReadFirstBlockCdb[10] = {kCdbRead10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
constexpr u32 kBlockLength = 512;
constexpr u8 kSenseLength = 32;
constexpr u16 kTimeoutSeconds = 180;
constexpr u8 kFromDevice = 2;

} // namespace

u8 VdDataZed::scsiPassThroughToVd() {
    if (DataProvider::getInstance(0) == nullptr) {
        return 1;
    }
    if (controller == nullptr) {
        return 0;
    }
    u8 block[kBlockLength] = {};
    u8 sense[kSenseLength] = {};
    DcdbZedDpParams params(wire::kFrameCmdLdScsi, targetId(), 0, sizeof kReadFirstBlockCdb, kReadFirstBlockCdb,
                           sizeof block, block, kFromDevice, sizeof sense,
                           u32(reinterpret_cast<uintptr_t>(sense)), kTimeoutSeconds);
    // Neither the data nor the status is used: the read only has to be sent.
    controller->sendCommand(&params);
    return 0;
}
