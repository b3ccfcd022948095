// The settings of a new virtual drive's plan that the creation commands share.
#include "CpMgmt/CmdPro/config/NewVdSettings.h"

#include "CpMgmt/CmdPro/config/SscAssociation.h"
#include "CpMgmt/ConfigurationCp.h"
#include "core/Messages.h"
#include "parsers/config/CfgParsedObject.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/UnConfiguredVd.h"
#include "raid/VirtualDisk.h"
#include "wire/blocks/CtrlInfoBlock.h"

namespace {

const u16 kBaseSector = 512;
const u8 kPiOn = 8;
// The OEM mode of the drive wording, with its own encryption types.
const u32 kOemModeDrive = 2;
const u8 kEncryptionCtrlBased = 2;
// The OEM mode that keeps the drive write cache as the user left it.
const u32 kOemModeKeepsDriveCache = 7;
const int kAssociationReadFailed = 1;
const char kNoVelotierText[] = "Failed to associate the VD as there is no Velotier\n";

struct LevelCode {
    int level;
    u8 code;
};

const LevelCode kLevelCodes[] = {
    {0, 0}, {1, 1}, {5, 5}, {6, 6}, {10, UnConfiguredVd::kRaid10}, {50, UnConfiguredVd::kRaid50},
    {60, UnConfiguredVd::kRaid60},
};

} // namespace

namespace newvd {

bool isMaximumPowerSave(u8 policy) {
    return policy == kPowerSaveMaximum || policy == kPowerSaveMaximumWithoutCaching;
}

u8 piSetting(u8 enablePi) {
    return enablePi ? kPiOn : 0;
}

bool checkEncryptionForOemMode(Adapter* adapter, u8 type) {
    u32 oemMode = 0;
    adapter->getOemMode(&oemMode);
    if (oemMode == kOemModeDrive ? (type == kEncryptionFde || type == kEncryptionCtrlBased)
                                 : type == kEncryptionSecure) {
        printMessage(MSG_TEXT, "Invalid input\n");
        return false;
    }
    return true;
}

int checkPiSupport(Adapter* adapter, u8 enablePi) {
    u8 supported = 0;
    int status = adapter->isPISupported(&supported);
    if (status != 0) {
        return status;
    }
    if (enablePi && !supported) {
        printMessage(MSG_TEXT, "Adapter Doesn't support PI\n");
        return -1;
    }
    return 0;
}

void setActualSize(UnConfiguredVd* plan, u64 size) {
    plan->setSize(size);
    u64 actual = 0;
    if (plan->getActualSize(&actual) == 0) {
        plan->setSize(actual);
    }
}

u8 raidLevelCode(int level) {
    for (const LevelCode& row : kLevelCodes) {
        if (row.level == level) {
            return row.code;
        }
    }
    return UnConfiguredVd::kNoRaidLevel;
}

u8 encryptionCode(u8 type) {
    return type == kEncryptionSecure ? kEncryptionFde : type;
}

int applyStripSize(ConfigurationCp* cp, UnConfiguredVd* plan, CfgParsedObject* parsed, u16 sectorSize) {
    u8 exponent = kNotGiven;
    u16 sector = sectorSize;
    int status = cp->getStripSizeExponent(parsed, &exponent, &sector);
    if (status != 0) {
        return status;
    }
    if (exponent != kNotGiven) {
        return plan->setStripSize(exponent);
    }
    // The default is in 512-byte blocks: larger sectors take fewer of them.
    u8 halvings = 0;
    for (u16 q = sector / kBaseSector; q > 1; q /= 2) {
        ++halvings;
    }
    u8 standard = 0;
    plan->getStripSize(&standard);
    return plan->setStripSize(u8(standard - halvings));
}

void applyPolicies(UnConfiguredVd* plan, CfgParsedObject* parsed) {
    if (parsed->writePolicy != kNotGiven) {
        plan->setWritePolicy(parsed->writePolicy);
    }
    if (parsed->readPolicy != kNotGiven) {
        plan->setReadPolicy(parsed->readPolicy);
    }
    if (parsed->ioPolicy != kNotGiven) {
        plan->setIoPolicy(parsed->ioPolicy);
    }
    if (parsed->cachedBadBbu != kNotGiven) {
        plan->setCacheWhenBbuBad(parsed->cachedBadBbu);
    }
}

int applyDriveWriteCache(Adapter* adapter, UnConfiguredVd* plan, u8 solidState) {
    u8 blocked = 0;
    int status = adapter->getBlockSSDWriteCacheChange(&blocked);
    if (status != 0) {
        printMessage(MSG_TEXT, "Fail To Get Adapter blockSSDWriteCacheChange bit.");
        printMessage(MSG_NEWLINE);
        return status;
    }
    u32 oemMode = 0;
    if (adapter->getOemMode(&oemMode) != 0) {
        oemMode = u32(-1);
    }
    if (oemMode != kOemModeKeepsDriveCache && blocked && solidState) {
        plan->setDiskCachePolicy(0);
    }
    return 0;
}

int checkFreshVdPossible(RaidManager* manager, int number, u8* possible) {
    u8 piMissing = 0;
    *possible = 0;
    int status = manager->canAddVdOnFreshPds(possible, &piMissing);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "configuration");
    }
    return status;
}

int associateWithSsdCache(RaidManager* manager, int number, u8 targetId) {
    Adapter* adapter = nullptr;
    u8 supported = 0;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr || adapter->isSscSupported(&supported) != 0) {
        return -1;
    }
    if (!supported) {
        printMessage(MSG_TEXT, "Velotier is not supported \n");
        return -1;
    }
    u8 byCommand = 0;
    adapter->isSscAssociationSupported(&byCommand);
    if (byCommand != 1) {
        printMessage(MSG_TEXT, "Vd association is not supported \n");
        return -1;
    }
    VirtualDisk* cache = ssc::findCacheVd(manager);
    if (cache == nullptr) {
        printMessage(MSG_TEXT, kNoVelotierText);
        return -1;
    }
    CtrlInfoBlock info;
    int status = adapter->getControllerInfo(&info);
    if (status != 0) {
        return status;
    }
    if (info.currentSscSize == 0) {
        printMessage(MSG_TEXT, kNoVelotierText);
        return -1;
    }
    std::vector<u8> targets;
    if (ssc::readAssociation(manager, vdTargetId(cache), &targets) != 0) {
        return kAssociationReadFailed;
    }
    if (!manager->isVdInConfig(targetId, 1)) {
        printMessage(MSG_VD_NOT_FOUND, number, int(targetId));
        return -1;
    }
    if (!ssc::holds(targets, targetId)) {
        targets.push_back(targetId);
    }
    status = ssc::writeAssociation(adapter, targets);
    printMessage(MSG_TEXT, status == 0 ? "Successfully assigned VD to Cache  \n" : "Association failed ! \n");
    return u8(status);
}

u64 toSectors(u64 blocks, u16 sectorSize) {
    return sectorSize / kBaseSector > 1 ? blocks / (sectorSize / kBaseSector) : blocks;
}

} // namespace newvd
