// Commands that change one virtual drive: its properties block, blocked access, consistency, protection
// information and securing.
#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "ctrl/wire/FwOpcodes.h"
#include "fwdata/VdDataZed.h"
#include "fwdata/blocks/ConfigData.h"
#include "raid/RaidElement.h"

namespace {

const u8 kAllTargets = 0xFF;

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
    ZedLdProperties block = *properties;
    DcmdZedDpParams params(kOpLdPropsWrite, ldRefWord(targetId()), 0, 0, &block, sizeof block);
    return send(controller, params);
}

int VdDataZed::removeBlockedAccess(u8 all) {
    DcmdZedDpParams params(kOpLdBlockedAccessRemove, ldRefWord(all ? kAllTargets : targetId()), 0, 0, nullptr, 0);
    return send(controller, params);
}

int VdDataZed::sendPrivateLdOp(u32 value) {
    DcmdZedDpPrvParams params(kOpPrvLdCmdE1, vdId ? vdId->getLdRef() : targetId(), value, 0, nullptr, 0);
    return send(controller, params);
}

int VdDataZed::ldOp03140100() {
    return sendLdDcmd(kOpLdProtectionDisable, 0);
}

int VdDataZed::makeSecure() {
    return sendLdDcmd(kOpLdMakeSecure, 0);
}
