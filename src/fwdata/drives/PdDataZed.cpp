// Drive data over the 524-byte drive information record.
#include "fwdata/drives/PdDataZed.h"

#include "core/ExitStatus.h"
#include "ctrl/Controller.h"
#include "fwdata/AllowedOps.h"
#include "fwdata/FwRead.h"
#include "fwdata/RecordGetter.h"
#include "fwdata/ZedData.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "wire/FwOpcodes.h"

namespace {

// Record allowedOperations bits.
enum : u8 {
    REC_START_COPYBACK = 14,
    REC_STOP_COPYBACK = 15,
    REC_FORCED_ERASE = 17,
    REC_MAKE_JBOD = 18,
    REC_SUSPEND_REBUILD = 20,
    REC_RESUME_REBUILD = 21,
    REC_SUSPEND_COPYBACK = 22,
    REC_RESUME_COPYBACK = 23,
};

} // namespace

PdDataZed::PdDataZed(Controller* controller, PdIdZed* id)
    : PdData(controller, id), pdId(id), info(nullptr), allowedOps(0), cfgState(0xFFFF), cfgMissing(0) {}

PdDataZed::~PdDataZed() {
    delete info;
}

int PdDataZed::loadInfo() {
    if (pdId == nullptr) {
        return -1;
    }
    if (info != nullptr) {
        return 0;
    }
    PdInfoBlock* record = new PdInfoBlock;
    if (record == nullptr) {
        return -1;
    }
    int status = readPdRecord(controller, pdId->getDeviceId(), record);
    if (status != 0) {
        delete record;
        return status;
    }
    info = record;
    return 0;
}

int PdDataZed::readAllowedOps(u8* supported) {
    if (pdId == nullptr) {
        return -1;
    }
    return readAllowedOpsWord(controller, kOpPdAllowedOpsRead, pdId->getDeviceId(), &allowedOps, supported);
}

int PdDataZed::wordBit(u8 bit, u8* out) {
    u8 supported = 0;
    int status = readAllowedOps(&supported);
    if (status == 0) {
        *out = supported ? (allowedOps >> bit) & 1 : 1;
    }
    return status;
}

bool PdDataZed::wordBitOrUnsupported(u8 bit) {
    u8 supported = 1;
    allowedOps = 0;
    readAllowedOps(&supported);
    return !supported || ((allowedOps >> bit) & 1);
}

int PdDataZed::recordOpBit(u8 bit, u8* out) {
    return field(out, [bit](const PdInfoBlock& r) { return (r.allowedOperations >> bit) & 1; });
}

bool PdDataZed::recordFlag(u16 ddfBits) {
    return loadInfo() == 0 && (info->ddfType & ddfBits) != 0;
}

#define PD_FIELD(name, T, expr) RECORD_GETTER(PdDataZed, field, PdInfoBlock, name, T, expr)
PD_FIELD(getEnclIndex, u8, r.enclIndex)
PD_FIELD(getEnclDeviceId, u16, r.enclDeviceId)
PD_FIELD(getSlotNumber, u8, r.slotNumber)
PD_FIELD(getSeqNum, u16, r.seqNum)
PD_FIELD(getMediaErrorCount, u32, r.mediaErrorCount)
PD_FIELD(getOtherErrorCount, u32, r.otherErrorCount)
PD_FIELD(getPredictiveFailureCount, u32, r.predFailCount)
PD_FIELD(getLastPredFailEventSeqNum, u32, r.lastPredFailEventSeqNum)
PD_FIELD(getRawSize, u64, r.rawSize)
PD_FIELD(getNonCoercedSize, u64, r.nonCoercedSize)
PD_FIELD(getCoercedSize, u64, r.coercedSize)
PD_FIELD(getFirmwareState, u16, r.firmwareState)
PD_FIELD(getScsiDeviceType, u8, r.scsiDeviceType)
PD_FIELD(getInterfaceType, u8, r.ddfType >> kPdDdfInterfaceShift)
PD_FIELD(getMediaType, u8, r.mediaType)
PD_FIELD(getSectorSize, u16, r.userDataBlockSize)
PD_FIELD(getEmulatedSectorSize, u16, r.emulationShift)
PD_FIELD(getDeviceSpeed, u8, r.deviceSpeed)
PD_FIELD(getLinkSpeed, u8, r.linkSpeed)
PD_FIELD(isNotCertified, u8, r.notCertified)
PD_FIELD(isNotSupported, u8, r.notSupported)
PD_FIELD(isForeign, u8, (r.ddfType & PD_DDF_FOREIGN) ? 1 : 0)
PD_FIELD(getPdRef, u32, u32(r.deviceId) | u32(r.seqNum) << 16)
PD_FIELD(getPowerState, u16, r.powerState)
PD_FIELD(isFdeCapable, u16, r.securityFlags& PD_SEC_FDE_CAPABLE)
PD_FIELD(isSecured, u16, (r.securityFlags & PD_SEC_SECURED) ? 1 : 0)
PD_FIELD(hasSataBridge, u8, r.sataBridge ? 1 : 0)
PD_FIELD(needsEkmAttention, u8, (r.securityFlags & PD_SEC_EKM_ATTENTION) ? 1 : 0)
PD_FIELD(isPiEligible, u16, (r.piFlags >> 4) & 1)
PD_FIELD(getPiType, u16, r.piFlags & 0x07)
PD_FIELD(getTemperature, u8, r.temperature)
PD_FIELD(isWidePortCapableEx, u8, (r.pathFlags >> 7) & 1)
PD_FIELD(isUnconfiguredGood, u8,
         r.notSupported == 0 && r.firmwareState == PD_STATE_UNCONFIGURED_GOOD &&
                 (r.ddfType &
                  (PD_DDF_CONFIGURED | PD_DDF_GLOBAL_SPARE | PD_DDF_DEDICATED_SPARE | PD_DDF_FOREIGN)) == 0 &&
                 r.scsiDeviceType == 0
             ? 1
             : 0)
PD_FIELD(isUnusable, u8,
         (r.ddfType & PD_DDF_FOREIGN) || r.firmwareState == PD_STATE_UNCONFIGURED_BAD ||
                 r.firmwareState == PD_STATE_OFFLINE || r.firmwareState == PD_STATE_FAILED ||
                 r.firmwareState == PD_STATE_REBUILD || r.firmwareState == PD_STATE_COPYBACK
             ? 1
             : 0)
#undef PD_FIELD

int PdDataZed::getDeviceId(u16* out) {
    // The id carries the device id: known also for a drive whose record cannot be read.
    if (pdId == nullptr) {
        return -1;
    }
    *out = pdId->getDeviceId();
    return 0;
}

#define PD_WORD_BIT(name, bit) BIT_GETTER(PdDataZed, wordBit, name, bit)
PD_WORD_BIT(isMakeOnlineAllowed, 0)
PD_WORD_BIT(isMakeOfflineAllowed, 1)
PD_WORD_BIT(isAllowedOp2, 2)
PD_WORD_BIT(isAllowedOp3, 3)
PD_WORD_BIT(isMakeGoodAllowed, 4)
PD_WORD_BIT(isMakeHotSpareAllowed, 5)
PD_WORD_BIT(isRemoveHotSpareAllowed, 6)
PD_WORD_BIT(isReplaceMissingAllowed, 7)
PD_WORD_BIT(isBootDriveAllowed, 8)
PD_WORD_BIT(isStartRebuildAllowed, 9)
PD_WORD_BIT(isStopRebuildAllowed, 10)
PD_WORD_BIT(isLocateAllowed, 11)
PD_WORD_BIT(isClearAllowed, 12)
PD_WORD_BIT(isFwDownloadAllowed, 16)
#undef PD_WORD_BIT

#define PD_RECORD_BIT(name, bit)                                                                             \
    int PdDataZed::name(u8* out) {                                                                           \
        return recordOpBit(bit, out);                                                                        \
    }
PD_RECORD_BIT(isStartCopybackAllowed, REC_START_COPYBACK)
PD_RECORD_BIT(isStopCopybackAllowed, REC_STOP_COPYBACK)
PD_RECORD_BIT(isCryptoEraseNeedsForce, REC_FORCED_ERASE)
PD_RECORD_BIT(isMakeJbodAllowed, REC_MAKE_JBOD)
PD_RECORD_BIT(isSuspendRebuildAllowed, REC_SUSPEND_REBUILD)
PD_RECORD_BIT(isResumeRebuildAllowed, REC_RESUME_REBUILD)
PD_RECORD_BIT(isSuspendCopybackAllowed, REC_SUSPEND_COPYBACK)
PD_RECORD_BIT(isResumeCopybackAllowed, REC_RESUME_COPYBACK)
#undef PD_RECORD_BIT

bool PdDataZed::isStartEraseAllowed() {
    return wordBitOrUnsupported(24);
}

bool PdDataZed::isStopEraseAllowed() {
    return wordBitOrUnsupported(25);
}

bool PdDataZed::isEnclosureUnknown() {
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr || loadInfo() != 0) {
        return false;
    }
    u8 index = 255;
    return manager->getEnclIndex(info->enclDeviceId, &index) == 0 && index == 255;
}

u8 PdDataZed::isWidePortCapable() {
    return loadInfo() == 0 && (info->pathFlags & 0x80) ? 1 : 0;
}

int PdDataZed::getSasAddress(u8** out) {
    int status = loadInfo();
    if (status == 0) {
        *out = reinterpret_cast<u8*>(info) + offsetof(PdInfoBlock, sasAddress);
    }
    return status;
}

int PdDataZed::getInquiryData(u8** out) {
    int status = loadInfo();
    if (status == 0) {
        *out = info->inquiryData;
    }
    return status;
}

int PdDataZed::reserved38() {
    return -1;
}

int PdDataZed::isInfoUnavailable(u8* out) {
    int status = loadInfo();
    *out = status != 0 ? 1 : 0;
    if (status == kFwStatusNoDevice) {
        setExitStatus(0);
    }
    return 0;
}

int PdDataZed::getCopybackPartner(PhysicalDevice** out) {
    int status = loadInfo();
    if (status != 0) {
        return status;
    }
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr || info->copybackPartnerId == 0xFFFF) {
        return -1;
    }
    *out = manager->getPd(info->copybackPartnerId);
    return 0;
}

int PdDataZed::setCfgState(u16 state) {
    cfgState = state;
    return 0;
}

int PdDataZed::getCfgState(u16* out) {
    *out = cfgState;
    return 0;
}

u8 PdDataZed::isCfgMissing() {
    return cfgMissing;
}

bool PdDataZed::isForeignFlag() {
    return recordFlag(PD_DDF_FOREIGN);
}

int PdDataZed::setCfgMissing() {
    cfgMissing = 1;
    return 0;
}

bool PdDataZed::isCommissionedSpare() {
    return loadInfo() == 0 && (info->piFlags & 0x80) != 0;
}

bool PdDataZed::isEmergencySpare() {
    return loadInfo() == 0 && (info->spareFlags & 0x01) != 0;
}

bool PdDataZed::isForeignWithoutOp13() {
    if (!isForeignFlag()) {
        return false;
    }
    u8 supported = 0;
    allowedOps = 0;
    if (readAllowedOps(&supported) != 0 || !supported) {
        return false;
    }
    return ((allowedOps >> 13) & 1) == 0;
}

int PdDataZed::getEnclPartnerDeviceId(u16* out) {
    Adapter* adapter = controllerAdapter(controller);
    u8 multipath = 0;
    if (adapter == nullptr || adapter->isMultipathSupported(&multipath) != 0 || !multipath) {
        return -1;
    }
    return field(out, [](const PdInfoBlock& r) { return r.enclPartnerDeviceId; });
}

u8 PdDataZed::isForeignSecured(u8* out) {
    if (loadInfo() != 0) {
        return 1;
    }
    *out = (info->securityFlags & PD_SEC_FOREIGN) ? 1 : 0;
    return 0;
}

u8 PdDataZed::isLocked(u8* out) {
    if (loadInfo() != 0) {
        return 1;
    }
    *out = (info->securityFlags & PD_SEC_LOCKED) ? 1 : 0;
    return 0;
}

u8 PdDataZed::isDisabledForRemoval() {
    int status = loadInfo();
    return status != 0 ? static_cast<u8>(status & 0xFF) : info->disabledForRemoval;
}

bool PdDataZed::isGlobalSpareType() {
    return recordFlag(PD_DDF_GLOBAL_SPARE);
}

bool PdDataZed::isDedicatedSpareType() {
    return recordFlag(PD_DDF_DEDICATED_SPARE);
}
