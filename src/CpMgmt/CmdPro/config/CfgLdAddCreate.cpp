// The creation step of CfgLdAddCp: one new virtual drive on fresh drives or on a group's free space, and
// the spin-up that comes before a creation on fresh drives.
// The log lines keep this file's former name.
#define ARCO_LOG_SOURCE "LdAddCpCreate.cpp"
#include "CpMgmt/CmdPro/config/CfgLdAddCp.h"

#include "CpMgmt/CmdPro/config/NewVdSettings.h"
#include "CpMgmt/CmdPro/controller/CtrlCapability.h"
#include "CpMgmt/CpController.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "parsers/config/CfgAddParsedObject.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/UnCfgdVdOnFreeSpOnPd.h"
#include "raid/UnCfgdVdOnFreshPd.h"
#include "raid/VirtualDisk.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/MfcDefaultsBlock.h"

namespace {

// Turns the parsed options of one new virtual drive into a plan and has the manager write it, on
// unconfigured drives or on a free extent of an existing group. Both ways check the RAID level
// against what the plan reports as possible, set strip size, size, policies, write cache, power
// saving and PI on the plan, write it, and then take the new drive's id from it. The drive lists
// and the manager are members that must be set before either way is entered. A failed check ends
// the creation before the write, with one of the numbers below, -1 or the failing call's own
// status.
const int kLevelNotPossible = 30;
const int kBadLayout = 3;
const int kTooLarge = 13;
const int kPiReadFailed = 1;
// Made, but not associated with the SSD cache.
const int kNotAssociated = -3;

// Manufacturing-defaults byte 55.
const u8 kMfcUnset = 0xFF;
const u8 kMfcPerControllerOnly = 0x08;
const u8 kMfcNoMaximumOnVds = 0x10;

bool listHolds(ArrayList<u8>* list, u8 value) {
    // A null list counts as empty, so a read that hands back no list ends as a level that is not
    // supported or not possible.
    for (u32 i = 0; list != nullptr && i < list->size(); ++i) {
        if (list->get(i) == value) {
            return true;
        }
    }
    return false;
}

// The manufacturing defaults and the controller information the power-saving rules read: 0, or the
// failed read's status (the defaults after their message and log line).
int readPowerSavingBlocks(Adapter* adapter, MfcDefaultsBlock* mfc, CtrlInfoBlock* info) {
    // The defaults come first, and the controller information is not read when they fail. A
    // failure here comes back as -1, with the real status kept in the log line, while the second
    // read passes its own status on without a message.
    int status = adapter->readMfcDefaults(mfc);
    if (status != 0) {
        printMessage(MSG_TEXT, "\nFailed to read MFC default data from adapter\n");
        ARCO_APP_LOG_BY_ID(3, 3, LOG_STR_ZED_ERROR, kOpMfcDefaultsRead, status);
        return -1;
    }
    return adapter->getControllerInfo(info);
}

// The power-save policy of the new drive by the controller's rules: 0, or -1 after the refusal's message.
int applyPowerSaving(Adapter* adapter, UnConfiguredVd* plan, u8 policy) {
    MfcDefaultsBlock mfc;
    CtrlInfoBlock info;
    int status = readPowerSavingBlocks(adapter, &mfc, &info);
    if (status != 0) {
        return status;
    }
    const bool onVds = hasCapability(info, CtrlCapability::LD_POWER_SAVINGS);
    const bool maxWithCache = hasCapability(info, CtrlCapability::MAX_POWER_SAVING_WITH_CACHE);
    const u8 byte55 = mfc.powerSavingOption;
    if (!onVds && (policy <= newvd::kPowerSaveMaximumWithoutCaching || policy == newvd::kPowerSaveNone)) {
        printMessage(MSG_TEXT, "Adapter does not support Power savings on logical drives.\n");
        return -1;
    }
    // The unset value 0xFF has bit 0x08 set as well, so it has to be ruled out before the bit is
    // tested. With byte 55 at 0x08 a chosen policy is refused, and with 0xFF this test lets it
    // pass.
    if (byte55 != kMfcUnset && (byte55 & kMfcPerControllerOnly) && policy != newvd::kPowerSaveNotGiven) {
        printMessage(MSG_TEXT, "Power savings level cannot be selected on per logical drive basis.\n");
        return -1;
    }
    const bool maximum = newvd::isMaximumPowerSave(policy);
    if ((byte55 & kMfcNoMaximumOnVds) && maximum) {
        printMessage(MSG_TEXT, "Maximum power saving on logical drives is not allowed\n");
        return -1;
    }
    if (!maxWithCache && policy == newvd::kPowerSaveMaximumWithoutCaching) {
        printMessage(MSG_TEXT, "Invalid power savings level input.\n");
        return -1;
    }
    // The order of these two steps matters. Naming the maximum without caching is refused just
    // above on such a controller, while a plain maximum is turned into that same value here and
    // reaches the plan. Converting first would refuse both.
    if (!maxWithCache && policy == newvd::kPowerSaveMaximum) {
        policy = newvd::kPowerSaveMaximumWithoutCaching;
    }
    // A policy that was not given becomes a real one last, so the refusals above judge what was
    // asked for and not the value filled in here.
    if (policy == newvd::kPowerSaveNotGiven) {
        policy = onVds ? newvd::kPowerSaveDefault : newvd::kPowerSaveNone;
    }
    return plan->setPowerSavingPolicy(policy);
}

// The plan's span lists and the plan itself.
void releaseFreshPlan(UnCfgdVdOnFreshPd* plan) {
    // Frees the span lists but not the drives in them, which belong to the manager. The plan's
    // pointer is cleared before the plan is deleted, so it does not point at freed lists by then.
    UnCfgdVdOnFreshPd::SpanList** spans = plan->getPdList();
    if (*spans != nullptr) {
        for (u32 i = 0; i < (*spans)->size(); ++i) {
            delete (*spans)->get(i);
        }
        delete *spans;
        *spans = nullptr;
    }
    delete plan;
}

// The new drive's id handed over by the plan; the caller owns it.
VdId* takeNewVdId(UnConfiguredVd* plan) {
    // Stays null when the plan has no id to give, so the callers test the pointer before they use
    // it.
    VdIdZed* id = nullptr;
    plan->getNewVdId(&id);
    return id;
}

} // namespace

int CfgLdAddCp::createVdOnFreshDrives(CpController* unit, CfgAddParsedObject* parsed, VdId** newVd) {
    *newVd = nullptr;
    Adapter* adapter = nullptr;
    // The tests run from left to right, so the manager is known to exist before it is asked for
    // its adapter.
    if (parsed == nullptr || raidManager == nullptr || raidManager->getAdapter(&adapter) != 0 || !adapter) {
        return -1;
    }
    ArrayList<u8>* supported = nullptr;
    int status = adapter->getSupportedRaidLevels(&supported);
    if (status != 0) {
        return status;
    }
    status = newvd::checkPiSupport(adapter, parsed->getEnablePi());
    if (status != 0) {
        delete supported;
        return status;
    }
    // The level has to pass twice: here against what the adapter supports at all, and further down
    // against what the plan finds possible. The answer is kept in a flag so that the list can be
    // freed before the branches.
    const u8 code = newvd::raidLevelCode(parsed->raidLevel);
    const bool levelSupported = listHolds(supported, code);
    delete supported;
    // An empty set of drive lists gives the same result as an unsupported level. The test also
    // makes the access to the first list below valid.
    if (!levelSupported || driveLists == nullptr || driveLists->size() == 0) {
        return kLevelNotPossible;
    }
    // The first span's length stands for all of them, which holds because buildDriveLists refuses
    // spans of different sizes.
    const u32 perSpan = driveLists->get(0)->size();
    UnCfgdVdOnFreshPd* plan = UnCfgdVdOnFreshPd::create(unit->getController());
    if (plan == nullptr) {
        return -1;
    }
    List<PhysicalDevice*>* candidates = nullptr;
    plan->collectCandidates(&candidates);
    ArrayList<u8>* possible = nullptr;
    status = plan->getPossibleRaidLevels(&possible);
    const bool levelPossible = listHolds(possible, code);
    delete possible;
    if (status != 0 || !levelPossible) {
        delete plan;
        return status != 0 ? status : kLevelNotPossible;
    }
    plan->setRaidLevel(code);
    // Both limits start at 0, so if the adapter fills in neither, a span with drives is refused as
    // too long. With limits of 3 and 32, a span of 2 drives ends in kBadLayout. As the upper limit
    // is a u8, a length that passes also fits the cast to u8 below.
    u8 fewest = 0;
    u8 most = 0;
    adapter->getMinDrivesForRaidLevel(&fewest, code);
    adapter->getMaxDrivesForRaidLevel(&most, code);
    if (perSpan > most || perSpan < fewest) {
        delete plan;
        return kBadLayout;
    }
    plan->setPdPerArray(u8(perSpan));
    // The list is hung into the plan while still empty. From here on an early exit must go through
    // releaseFreshPlan, as deleting the plan alone was enough only up to this point.
    UnCfgdVdOnFreshPd::SpanList* spans = new UnCfgdVdOnFreshPd::SpanList(1);
    *plan->getPdList() = spans;
    const u8 encryption = newvd::encryptionCode(parsed->encryptionType);
    const int number = int(unitControllerNumber(unit));
    for (u32 s = 0; s < driveLists->size(); ++s) {
        ArrayList<PhysicalDevice*>* drives = driveLists->get(s);
        ArrayList<PhysicalDevice*>* span = new ArrayList<PhysicalDevice*>(drives->size() > 0 ? drives->size() : 1);
        // The block size to match is taken anew from the first drive of each span. In a span of
        // 512, 512 and 4096 byte drives the third one ends the whole creation.
        u16 reference = 0;
        if (drives->size() > 0) {
            drives->get(0)->getSectorSize(&reference);
        }
        for (u32 d = 0; d < drives->size(); ++d) {
            PhysicalDevice* pd = drives->get(d);
            u16 secured = 0;
            u16 sector = 0;
            pd->isSecured(&secured);
            pd->getSectorSize(&sector);
            if (sector != reference) {
                // This span is not in the plan's list yet, so releaseFreshPlan would miss it and
                // it is deleted on its own.
                delete span;
                releaseFreshPlan(plan);
                printMessage(MSG_TEXT, "Cannot create configuration with disks of different block size.");
                return -1;
            }
            if (parsed->getEnablePi()) {
                u16 eligible = 0;
                if (pd->isPiEligible(&eligible) != 0) {
                    delete span;
                    releaseFreshPlan(plan);
                    return kPiReadFailed;
                }
                if (!eligible) {
                    continue;
                }
            }
            if (!plan->checkPdMix(pd) || !plan->canAddPd(pd)) {
                break;
            }
            // A secured drive enters the span if the new drive uses FDE as well or if force is 1.
            // Otherwise the message is printed and the span takes no further drives.
            if (secured && encryption != newvd::kEncryptionFde && parsed->getForce() != 1) {
                printMessage(MSG_DG_SECURED_FDE, number);
                break;
            }
            span->add(pd);
        }
        spans->add(span);
    }
    // Waits on the command's own drive lists and not on the spans built above, so drives left out
    // of a span are waited for too. It has to come before the write, and a failure leaves the
    // drives unconfigured.
    status = ::waitForSpinUp(raidManager, driveLists);
    if (status != 0) {
        releaseFreshPlan(plan);
        return status;
    }
    // There is at least one span here, since empty drive lists were turned away earlier. The block
    // size stays 0 if the last span took no drive.
    ArrayList<PhysicalDevice*>* last = spans->get(spans->size() - 1);
    u16 sectorSize = 0;
    if (last->size() > 0) {
        last->get(0)->getSectorSize(&sectorSize);
    }
    status = newvd::applyStripSize(this, plan, parsed, sectorSize);
    if (status == 0) {
        newvd::applyPolicies(plan, parsed);
        status = newvd::applyDriveWriteCache(adapter, plan, anyDriveSsd);
    }
    if (status != 0) {
        releaseFreshPlan(plan);
        return status;
    }
    // Set before the largest size is computed, as are the level, the spans and the strip size, so
    // that the size is asked of a plan that already has its layout.
    plan->setEncryptionType(encryption);
    u64 largest = 0;
    plan->computeMaxSize(&largest);
    // Without a size the whole room is used, and of several sizes the first one counts. If 1000
    // sectors are free, a request for 800 gives 800, one for 1200 ends in kTooLarge and none gives
    // 1000.
    u64 size = largest;
    SizeList* sizes = parsed->getSizeList();
    if (sizes != nullptr && sizes->size() > 0) {
        size = newvd::toSectors(*sizes->get(0), sectorSize);
        if (size > largest) {
            releaseFreshPlan(plan);
            return kTooLarge;
        }
    }
    newvd::setActualSize(plan, size);
    status = applyPowerSaving(adapter, plan, parsed->getPowerSavePolicy());
    if (status != 0) {
        releaseFreshPlan(plan);
        return status;
    }
    plan->setEnablePi(newvd::piSetting(parsed->getEnablePi()));
    // From here the drive may exist even if the result is not 0. The id must be fetched before the
    // plan is released, because it is the plan that hands it over.
    int result = raidManager->addVdFromFreshPlan(plan);
    *newVd = takeNewVdId(plan);
    releaseFreshPlan(plan);
    // The message needs both a result of 0 and an id. With -2 the id still goes to the caller, but
    // the drive is not announced here.
    if (result == 0 && *newVd != nullptr) {
        printMessage(MSG_CREATED_VD, number, int((*newVd)->getTargetId()));
    }
    // A failed association replaces the creation's result, so a -2 from the write comes back as
    // -3. The new drive stays, and its id stays with the caller.
    if (*newVd != nullptr && parsed->getCache() &&
        newvd::associateWithSsdCache(raidManager, number, (*newVd)->getTargetId()) != 0) {
        result = kNotAssociated;
    }
    return result;
}

// Once the plan exists there are no early returns: each step runs while result is still 0, and the
// clean-up at the end is reached on every path. A new step has to keep to this, or the plan and
// the extent lists leak.
int CfgLdAddCp::createVdOnFreeSpace(CpController* unit, CfgAddParsedObject* parsed, DiskGroup* group,
                                    VdId** newVd, u8 sizeIndex, u8 afterLd) {
    *newVd = nullptr;
    if (parsed == nullptr || group == nullptr) {
        return -1;
    }
    ArrayList<Array*>* arrays = nullptr;
    int status = group->getArrayList(&arrays);
    if (status != 0 || arrays == nullptr) {
        return status != 0 ? status : kBadLayout;
    }
    // The group's first array stands for the whole group: its extents decide where the new drive
    // goes, and its first drive gives the block size.
    Array* first = arrays->size() > 0 ? arrays->get(0) : nullptr;
    if (first == nullptr) {
        return -1;
    }
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
    status = first->getSpaceList(&extents);
    if (status != 0 || extents == nullptr) {
        return status != 0 ? status : kBadLayout;
    }
    ArraySpaceInfo* chosen = nullptr;
    // Take the extents drive 0, free, drive 1, free. With afterLd 255 the second is chosen, and
    // with afterLd 1 the fourth. For drive 0, drive 1, free and afterLd 0, the neighbour is in
    // use, so the search stops with nothing chosen and the result is kBadLayout.
    for (u32 i = 0; i < extents->size() && chosen == nullptr; ++i) {
        ArraySpaceInfo* extent = extents->get(i);
        if (afterLd == CfgAddParsedObject::NO_AFTER_LD) {
            chosen = extent->getVd() == nullptr ? extent : nullptr;
            continue;
        }
        VdId* id = extent->getVd() ? dynamic_cast<VdId*>(extent->getVd()->getId()) : nullptr;
        if (id != nullptr && id->getTargetId() == afterLd) {
            ArraySpaceInfo* next = i + 1 < extents->size() ? extents->get(i + 1) : nullptr;
            if (next == nullptr || next->getVd() != nullptr) {
                break;
            }
            chosen = next;
        }
    }
    // A null plan, whether from no chosen extent or a failed create, needs no exit of its own: no
    // extent is found below and the result becomes kBadLayout.
    UnCfgdVdOnFreeSpOnPd* plan = chosen ? UnCfgdVdOnFreeSpOnPd::create(unit->getController(), group) : nullptr;
    ArrayList<ArraySpaceInfo*>* freeExtents = nullptr;
    ArraySpaceInfo* extent = nullptr;
    if (plan != nullptr && plan->getFreeSpaceInfo(&freeExtents) == 0) {
        // The chosen extent comes from the array's list, but the plan has a list of its own. The
        // equal entry of that list is looked up, and this is the one the plan is given.
        for (u32 i = 0; freeExtents != nullptr && i < freeExtents->size() && extent == nullptr; ++i) {
            extent = chosen->equals(freeExtents->get(i)) ? freeExtents->get(i) : nullptr;
        }
    }
    const int number = int(unitControllerNumber(unit));
    int result = extent == nullptr ? kBadLayout : 0;
    const u8 code = newvd::raidLevelCode(parsed->raidLevel);
    Adapter* adapter = nullptr;
    if (result == 0) {
        ArrayList<u8>* possible = nullptr;
        plan->getPossibleRaidLevels(&possible);
        result = listHolds(possible, code) ? 0 : kLevelNotPossible;
        delete possible;
    }
    if (result == 0) {
        plan->setFreeExtent(extent);
        result = plan->isOnFreeSpace() ? 0 : kBadLayout;
    }
    if (result == 0) {
        // The group's encryption is fixed by the drives already on it, so the new drive has to ask
        // for the same kind. A mismatch is refused, not adjusted.
        u8 groupEncryption = 0;
        plan->getEncryptionType(&groupEncryption);
        if (newvd::encryptionCode(parsed->encryptionType) != groupEncryption) {
            printMessage(MSG_ENCRYPTION_MISMATCH);
            result = -1;
        }
    }
    // The adapter is fetched inside the condition. A result still at 0 after this step therefore
    // means that the pointer is valid for the power-saving and write-cache steps.
    if (result == 0 && (raidManager->getAdapter(&adapter) != 0 || adapter == nullptr)) {
        printMessage(MSG_ADAPTER_NOT_REACHED, number);
        result = -1;
    }
    if (result == 0) {
        u8 policy = 0;
        getPowerSavePolicy(parsed, &policy);
        result = applyPowerSaving(adapter, plan, policy);
    }
    if (result == 0) {
        plan->setRaidLevel(code);
        plan->setEnablePi(newvd::piSetting(parsed->getEnablePi()));
        ArrayList<PhysicalDevice*>* drives = nullptr;
        u16 sectorSize = 0;
        if (first->getPdList(&drives) == 0 && drives != nullptr && drives->size() > 0) {
            drives->get(0)->getSectorSize(&sectorSize);
        }
        result = newvd::applyStripSize(this, plan, parsed, sectorSize);
        if (result == 0) {
            SizeList* sizes = parsed->getSizeList();
            // An index past the end of the sizes gives 0, and 0 stands for the largest size. With
            // two sizes and index 2, a limit of 5000 sectors is used in full, while a listed size
            // of 6000 would end in kTooLarge.
            u64 size = sizes != nullptr && sizeIndex < sizes->size()
                           ? newvd::toSectors(*sizes->get(sizeIndex), sectorSize)
                           : 0;
            u64 limit = 0;
            plan->computeMaxSize(&limit);
            if (size > limit) {
                result = kTooLarge;
            } else {
                newvd::setActualSize(plan, size == 0 ? limit : size);
            }
        }
    }
    if (result == 0) {
        newvd::applyPolicies(plan, parsed);
        result = newvd::applyDriveWriteCache(adapter, plan, anyDriveSsd);
    }
    if (result == 0) {
        result = raidManager->addVdFromFreeSpacePlan(plan);
        VdId* id = takeNewVdId(plan);
        // With -2 the drive was written and only the notification failed, so the id is kept. For
        // other failures it is deleted and the caller's pointer stays null.
        if (result == 0 || result == -2) {
            *newVd = id;
        } else {
            delete id;
        }
    }
    // From here a set id, not a result of 0, is the sign of a new drive. One written with -2 is
    // therefore announced and associated too, and a failed association turns the -2 into -3.
    if (*newVd != nullptr) {
        printMessage(MSG_CREATED_VD, number, int((*newVd)->getTargetId()));
        if (parsed->getCache() &&
            newvd::associateWithSsdCache(raidManager, number, (*newVd)->getTargetId()) != 0) {
            result = kNotAssociated;
        }
    }
    // The plan goes first, because it was given an entry of freeExtents.
    delete plan;
    deleteSpaceList(freeExtents);
    deleteSpaceList(extents);
    return result;
}
