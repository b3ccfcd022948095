// Battery commands: the properties write, the learn start, manufacturing sleep and seal, the mode list,
// the gas-gauge word and the firmware clock.
#include "fwdata/controller/AdapterDataZed.h"

#include <cstring>
#include <vector>

#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "wire/FwOpcodes.h"

int AdapterDataZed::writeBbuPropertiesBlock(const BbuPropertiesBlock* block) {
    if (block == nullptr) {
        return -1;
    }
    BbuPropertiesBlock copy = *block;
    // The cached copy no longer tells what the battery holds.
    releaseBlock(BLOCK_BbuProperties);
    return sendDcmd(kOpBbuPropertiesWrite, &copy, sizeof copy);
}

int AdapterDataZed::startBbuLearn() {
    return sendDcmd(kOpBbuLearnStart, nullptr, 0);
}

int AdapterDataZed::setBbuMfgSleep() {
    return sendDcmd(kOpBbuSleep, nullptr, 0);
}

int AdapterDataZed::setBbuMfgSeal() {
    return sendDcmd(kOpBbuSeal, nullptr, 0);
}

int AdapterDataZed::readBbuModes(std::vector<BbuModeEntry>* out) {
    if (out == nullptr) {
        return -1;
    }
    u8 head[kBbuModeListFirstRead] = {};
    int status = sendDcmd(kOpBbuModeListRead, head, sizeof head);
    if (status != 0) {
        return status;
    }
    u32 count = 0;
    std::memcpy(&count, head, sizeof count);
    if (count > kBbuMaxModes) {
        return kBbuModeListTooLong;
    }
    const u32 length = kBbuModeListHeader + count * u32(sizeof(BbuModeEntry));
    std::vector<u8> list(length, 0);
    status = sendDcmd(kOpBbuModeListRead, list.data(), length);
    if (status != 0) {
        return status;
    }
    // The second answer's count, no more than the bytes read hold.
    std::memcpy(&count, list.data(), sizeof count);
    const u32 fits = (length - kBbuModeListHeader) / u32(sizeof(BbuModeEntry));
    if (count > fits) {
        count = fits;
    }
    out->resize(count);
    if (count != 0) {
        std::memcpy(out->data(), list.data() + kBbuModeListHeader, count * sizeof(BbuModeEntry));
    }
    return 0;
}

int AdapterDataZed::readBbuGasGaugeWord(u16 offset, u32 count, u16* out) {
    Controller* ctrl = getController();
    if (ctrl == nullptr || out == nullptr) {
        return -1;
    }
    u8 reply[kBbuGasGaugeReadLength] = {};
    DcmdZedDpPrvParams params(kOpPrvGasGaugeRead, kBbuGasGaugeReadMode, offset, count, reply, sizeof reply);
    int status = ctrl->sendCommand(&params);
    // The word is handed out whatever the status: the report shows it either way.
    *out = u16(reply[kBbuGasGaugeWordAt] | reply[kBbuGasGaugeWordAt + 1] << 8);
    return status;
}

int AdapterDataZed::getFwTime(u32* out) {
    if (out == nullptr) {
        return -1;
    }
    u32 seconds = 0;
    int status = sendDcmd(kOpFwTimeRead, &seconds, sizeof seconds);
    if (status == 0) {
        *out = seconds;
    }
    return status;
}
