// Commands that change one virtual drive: its properties block, blocked access, consistency, protection
// information, securing, and its background operations (check, initialisation, reconstruction, erase).
#include <cstring>

#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "wire/FwOpcodes.h"
#include "fwdata/vds/VdDataZed.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/LdReconstruction.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"

namespace {

const u8 kAllTargets = 0xFF;
// The erase patterns that replace a pattern of 0.
const u8 kErasePattern1 = 0xAA;
const u8 kErasePattern2 = 0x55;

int send(Controller* controller, DcmdZedDpParams& params) {
    return controller ? controller->sendCommand(&params) : -1;
}

} // namespace

u32 VdDataZed::ldRefWord(u8 target) const {
    return u32(target) | u32(vdId ? vdId->getSeqNum() : 0) << 16;
}

int VdDataZed::sendLdDcmd(u32 opcode, u8 value) {
    DcmdZedDpParams params(opcode, ldRefWord(targetId()), value, 0, nullptr, 0);
    return send(controller, params);
}

int VdDataZed::commitProperties() {
    if (!dirty) {
        return 0;
    }
    dirty = 0;
    if (properties == nullptr) {
        return -1;
    }
    LdPropsBlock block = *properties;
    DcmdZedDpParams params(kOpLdPropsWrite, ldRefWord(targetId()), 0, 0, &block, sizeof block);
    return send(controller, params);
}

int VdDataZed::removeBlockedAccess(u8 all) {
    DcmdZedDpParams params(kOpLdBlockedAccessRemove, ldRefWord(all ? kAllTargets : targetId()), 0, 0, nullptr, 0);
    return send(controller, params);
}

int VdDataZed::sendPrivateLdOp(u32 value) {
    DcmdZedDpPrvParams params(kOpPrvLdConsistencySet, vdId ? vdId->getLdRef() : targetId(), value, 0, nullptr, 0);
    return send(controller, params);
}

int VdDataZed::disableProtectionInfo() {
    return sendLdDcmd(kOpLdProtectionDisable, 0);
}

int VdDataZed::makeSecure() {
    return sendLdDcmd(kOpLdMakeSecure, 0);
}

int VdDataZed::startCc() {
    return sendLdDcmd(kOpLdCcStart, 0);
}

int VdDataZed::stopCc() {
    return sendLdDcmd(kOpLdCcStop, 0);
}

int VdDataZed::startInit() {
    return sendLdDcmd(kOpLdInitStart, 0);
}

int VdDataZed::startFullInit() {
    return sendLdDcmd(kOpLdInitStart, 1);
}

int VdDataZed::stopInit() {
    return sendLdDcmd(kOpLdInitStop, 0);
}

int VdDataZed::suspendCc() {
    return sendLdDcmd(kOpLdCcSuspend, 0);
}

int VdDataZed::resumeCc() {
    return sendLdDcmd(kOpLdCcSuspend, 1);
}

int VdDataZed::suspendReconstruction() {
    return sendLdDcmd(kOpLdReconstructSuspend, 0);
}

int VdDataZed::resumeReconstruction() {
    return sendLdDcmd(kOpLdReconstructSuspend, 1);
}

int VdDataZed::startReconstruction(u8 newRaidLevel, u8 mode, List<PhysicalDevice*>* drives, u8 extra) {
    const u32 count = drives ? drives->size() : 0;
    if (count > kReconMaxDrives) {
        return -1; // the descriptor has room for 32 drives; nothing is sent
    }
    LdReconstructionBlock request;
    std::memset(&request, 0, sizeof request);
    request.ldRef = ldRefWord(targetId());
    request.operation = mode == kReconAddDrives || mode == kReconRemoveDrives ? mode : u8(kReconNoDrives);
    request.newRaidLevel = newRaidLevel;
    request.driveCount = u8(count);
    request.extra = request.operation == kReconNoDrives ? extra : 0;
    for (u32 i = 0; i < count; ++i) {
        PhysicalDevice* pd = drives->get(i);
        if (pd != nullptr) {
            pd->getDeviceId(&request.drives[i].deviceId);
            pd->getSeqNum(&request.drives[i].seqNum);
        }
    }
    DcmdZedDpParams params(kOpLdReconstructStart, request.ldRef, 0, 0, &request, sizeof request);
    return send(controller, params);
}

int VdDataZed::startErase(u8 mode, u8 deleteVd, u8 pattern1, u8 pattern2) {
    const u32 word1 = u32(mode) | u32(pattern1 ? pattern1 : kErasePattern1) << 8 |
                      u32(pattern2 ? pattern2 : kErasePattern2) << 16 | u32(deleteVd) << 24;
    DcmdZedDpParams params(kOpLdEraseStart, ldRefWord(targetId()), word1, 0, nullptr, 0);
    return send(controller, params);
}

int VdDataZed::stopErase() {
    return sendLdDcmd(kOpLdEraseStop, 0);
}
