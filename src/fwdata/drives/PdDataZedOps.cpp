// Drive operations without data: state changes, rebuild, clear, locate, missing rows, removal,
// hot-spare removal, copyback, erase and instant secure erase.
#include "fwdata/drives/PdDataZed.h"

#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "raid/PhysicalDevice.h"
#include "wire/FwOpcodes.h"

namespace {

// Word 1 of the rebuild and copyback suspend commands.
enum : u32 { kSuspend = 0, kResume = 1 };

// What an erase writes for a pattern given as 0.
constexpr u32 kDefaultPatternA = 0xAA;
constexpr u32 kDefaultPatternB = 0x55;

} // namespace

int PdDataZed::sendDcmd(u32 opcode, u32 word0, u32 word1, u32 word2) {
    DcmdZedDpParams params(opcode, word0, word1, word2, nullptr, 0);
    return controller->sendCommand(&params);
}

int PdDataZed::sendWithRef(u32 opcode, u32 word1) {
    u32 ref = 0;
    int status = getPdRef(&ref);
    return status != 0 ? status : sendDcmd(opcode, ref, word1);
}

int PdDataZed::setFirmwareState(u8 state) {
    int status = loadInfo();
    if (status != 0) {
        return status;
    }
    if (info->firmwareState == state) {
        return -1;
    }
    status = sendWithRef(kOpPdStateSet, state);
    if (status == 0) {
        info->firmwareState = state;
        return 0;
    }
    return status == kFwStatusJbodConversionLimit ? status : -1;
}

int PdDataZed::startRebuild() {
    return sendWithRef(kOpPdRebuildStart);
}

int PdDataZed::stopRebuild() {
    return sendWithRef(kOpPdRebuildStop);
}

int PdDataZed::startClear() {
    return sendWithRef(kOpPdClearStart);
}

int PdDataZed::stopClear() {
    return sendWithRef(kOpPdClearStop);
}

int PdDataZed::startLocate(u16 value) {
    u16 deviceId = 0;
    int status = getDeviceId(&deviceId);
    return status != 0 ? status : sendDcmd(kOpPdLocateStart, u32(deviceId) | u32(value) << 16);
}

int PdDataZed::stopLocate() {
    u16 deviceId = 0;
    int status = getDeviceId(&deviceId);
    return status != 0 ? status : sendDcmd(kOpPdLocateStop, deviceId);
}

int PdDataZed::markMissing() {
    return sendWithRef(kOpPdMarkMissing);
}

int PdDataZed::replaceMissing(u16 arrayRef, u8 row) {
    return sendWithRef(kOpPdReplaceMissing, u32(arrayRef) | u32(row) << 16);
}

int PdDataZed::prepareForRemoval() {
    return sendWithRef(kOpPdSpinDown);
}

int PdDataZed::undoPrepareForRemoval() {
    return sendWithRef(kOpPdSpinUp);
}

int PdDataZed::suspendRebuild() {
    return sendWithRef(kOpPdRebuildSuspend, kSuspend);
}

int PdDataZed::resumeRebuild() {
    return sendWithRef(kOpPdRebuildSuspend, kResume);
}

int PdDataZed::removeHotSpare() {
    return sendWithRef(kOpSpareRemove);
}

int PdDataZed::startCopyback(PhysicalDevice* destination) {
    if (destination == nullptr) {
        return -1;
    }
    u32 target = 0;
    int status = destination->getPdRef(&target);
    if (status != 0) {
        return status;
    }
    u32 ref = 0;
    status = getPdRef(&ref);
    return status != 0 ? status : sendDcmd(kOpPdCopybackStart, target, ref);
}

int PdDataZed::stopCopyback() {
    return sendWithRef(kOpPdCopybackStop);
}

int PdDataZed::suspendCopyback() {
    return sendWithRef(kOpPdCopybackSuspend, kSuspend);
}

int PdDataZed::resumeCopyback() {
    return sendWithRef(kOpPdCopybackSuspend, kResume);
}

int PdDataZed::secureErase() {
    return sendWithRef(kOpPdSecureErase);
}

int PdDataZed::secureEraseForced() {
    return sendWithRef(kOpPdSecureEraseForced);
}

int PdDataZed::startErase(u8 mode, u8 patternA, u8 patternB) {
    const u32 a = patternA != 0 ? patternA : kDefaultPatternA;
    const u32 b = patternB != 0 ? patternB : kDefaultPatternB;
    return sendWithRef(kOpPdEraseStart, u32(mode) | a << 8 | b << 16);
}

int PdDataZed::stopErase() {
    return sendWithRef(kOpPdEraseStop);
}
