// -LDSetPowerPolicy: the power-saving policy of the listed virtual drives.
#include "CpMgmt/CmdPro/vds/LdPowerPolicyCp.h"

#include "CpMgmt/CmdPro/vds/LdListWalk.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/Selectors.h"
#include "parsers/vds/LdPowerPolicyParser.h"
#include "raid/Adapter.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/MfcDefaultsBlock.h"

namespace {

// Information byte 1509.
const u8 kLdPowerSavingBit = 0x10;
// Tested in the same moreCaps byte as the bit above. It decides which number the maximum level
// becomes and whether the do-not-cache word is accepted at all.
const u8 kMaxWithCacheBit = 0x20;
// Manufacturing defaults byte 55; 0xFF means not set.
const u8 kMfcOptionUnset = 0xFF;
const u8 kMfcControllerWideBit = 0x08;
const u8 kMfcNoMaximumBit = 0x10;

const u8 kPolicyDefault = 0;
const u8 kPolicyAutomatic = 1;
const u8 kPolicyMaxWithCache = 2;
const u8 kPolicyMaxWithoutCache = 6;
const u8 kPolicyNone = 0xFE;

// The plain maximum word has two meanings: with maxWithCache it becomes 2, without it 6. The
// do-not-cache word gives 6 in both cases, so process() must refuse it beforehand on a controller
// without the capability. Unlisted words fall back to 0.
u8 policyValue(u16 word, bool maxWithCache) {
    switch (word) {
    case TOKEN_AUTO:
        return kPolicyAutomatic;
    case TOKEN_MAX:
        return maxWithCache ? kPolicyMaxWithCache : kPolicyMaxWithoutCache;
    case TOKEN_DONOTCACHE:
        return kPolicyMaxWithoutCache;
    case TOKEN_NONE:
        return kPolicyNone;
    default:
        return kPolicyDefault;
    }
}

// An id that is absent or of another type yields 0xFFFF, so the success line can still be printed.
u16 ldRefOf(VirtualDisk* vd) {
    VdId* id = dynamic_cast<VdId*>(vd->getId());
    return id ? id->getLdRef() : 0xFFFF;
}

} // namespace

// Controller-wide conditions are checked before the drives are walked, so a refusal there leaves
// every drive unchanged. Refusals inside the loop come later, when earlier drives of the list may
// already have been committed.
int LdPowerPolicyCp::process(CpController* unit, ParsedObject* parsed) {
    const u8 number = unitControllerNumber(unit);
    LdPowerPolicyParsedObject* po = parsedAs<LdPowerPolicyParsedObject>(parsed, unit, "LdPowerPolicyParsedObject");
    if (po == nullptr) {
        return -1;
    }
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(MSG_ADAPTER_NOT_REACHED, int(number));
        return -1;
    }
    CtrlInfoBlock info;
    int status = adapter->getControllerInfo(&info);
    if (status != 0) {
        printMessage(MSG_ADAPTER_NOT_REACHED, int(number));
        return status;
    }
    if (!(info.moreCaps & kLdPowerSavingBit)) {
        printMessage(MSG_TEXT, "Adapter does not support Power savings on logical drives.\n");
        return -1;
    }
    MfcDefaultsBlock mfc;
    status = adapter->readMfcDefaults(&mfc);
    if (status != 0) {
        printMessage(MSG_TEXT, "\nFailed to read MFC default data from adapter\n");
        ARCO_APP_LOG_BY_ID(3, 3, LOG_STR_ZED_ERROR, kOpMfcDefaultsRead, status);
        return -1;
    }
    // The unset marker has to become 0 before the bits are tested: 0xFF contains both 0x08 and
    // 0x10 and would otherwise read as controller-wide and no-maximum at once.
    const u8 option = mfc.powerSavingOption == kMfcOptionUnset ? 0 : mfc.powerSavingOption;
    if (option & kMfcControllerWideBit) {
        printMessage(MSG_TEXT, "Power savings level cannot be set on per logical drive basis.\n");
        return -1;
    }
    const bool maxWithCache = (info.moreCaps & kMaxWithCacheBit) != 0;
    // Without the capability both maximum words would map to 6, so the word that asks for the
    // distinction is refused here.
    if (po->getPowerPolicy() == TOKEN_DONOTCACHE && !maxWithCache) {
        printMessage(MSG_TEXT, "Invalid power savings level input.\n");
        return -1;
    }
    u8 count = 0;
    if (manager->getVdCount(&count) != 0) {
        printMessage(MSG_OPERATION_FAILED, int(number), "LD");
        return -1;
    }
    if (count == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, int(number));
        return -1;
    }
    List<VirtualDisk*>* list = nullptr;
    // A list that cannot be read is not an error yet. It ends the command below only when all
    // drives were asked for; drives named by number are still tried.
    if (manager->getVdList(&list) == 0 && list != nullptr) {
        manager->sortVdList(list);
    }
    const u8 value = policyValue(po->getPowerPolicy(), maxWithCache);
    const LdListWalk walk(manager, po, list, count);
    if (walk.isAll() && list == nullptr) {
        printMessage(MSG_GET_FAILED, "VD object");
        return -1;
    }
    int result = 0;
    for (u32 i = 0; i < walk.size(); ++i) {
        u8 target = 0;
        VirtualDisk* vd = nullptr;
        const LdListWalk::Step step = walk.at(i, &target, &vd);
        if (step == LdListWalk::kPastEnd) {
            break;
        }
        // An unknown target is reported and skipped. It leaves result as the last commit set it,
        // and the remaining drives are still handled.
        if (step == LdListWalk::kUnknown) {
            printMessage(MSG_VD_NOT_FOUND, int(number), int(target));
            noteRefusedChange();
            continue;
        }
        // The drive is fetched again by target id, and vd is cleared first so that the null test
        // judges this fetch and not the pointer from the walk.
        VdIdZed id(0, target, 0xFFFF);
        vd = nullptr;
        if (manager->getVd(&id, &vd) != 0 || vd == nullptr) {
            printMessage(MSG_GET_FAILED, "VD object");
            return -1;
        }
        if (vd->loadInfo() != 0) {
            printMessage(MSG_TEXT, "\nbeginUpdate() failed on Vd object\n");
            return -1;
        }
        // With the no-maximum bit set, both maximum codes, 2 and 6, are refused, while default,
        // automatic and none still pass.
        if ((option & kMfcNoMaximumBit) && (value == kPolicyMaxWithCache || value == kPolicyMaxWithoutCache)) {
            printMessage(MSG_TEXT, "Maximum power saving on logical drives is not allowed\n");
            return -1;
        }
        if (vd->setPowerSavingPolicy(value) != 0) {
            printMessage(MSG_LD_SET_PROPERTY_FAILED, int(number));
            return -1;
        }
        // The setter's value is written back here. A failed commit prints its line and the walk
        // goes on, unlike the load and set steps above, which end the command.
        result = vd->commitProperties();
        if (result == 0) {
            printMessage(MSG_LD_SET_SUCCESS, "LdPowerPolicy", int(number), int(target), int(ldRefOf(vd)));
        } else {
            printMessage(MSG_LD_SET_FAILED, "LdPowerPolicy", int(number), int(target));
        }
    }
    return result;
}

LEGACY_CP_REGISTRATION(LdPowerPolicyCp, TOKEN_LDSETPOWERPOLICY);
