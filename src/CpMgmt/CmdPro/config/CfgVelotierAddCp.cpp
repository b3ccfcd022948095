// -CfgVelotierAdd: an SSD-cache volume on solid-state drives, optionally with its association.
#include "CpMgmt/CmdPro/config/CfgVelotierAddCp.h"

#include <algorithm>
#include <vector>

#include "CpMgmt/CmdPro/config/NewVdSettings.h"
#include "CpMgmt/CmdPro/config/SscAssociation.h"
#include "CpMgmt/CmdPro/config/SsdCacheVolume.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "core/Selectors.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "parsers/config/CfgSSCDParser.h"
#include "raid/Adapter.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

// Creates an SSD-cache volume on the listed solid-state drives and edits the list of virtual
// drives associated with it. One command only changes the association. The other resolves the
// drives, checks them, writes the volume and, in assign mode, goes on to the association. The
// steps share the manager, the drive lists and the cache volume's target id, which creation stores
// and the association step looks up if it is still unset. The association is read as a whole,
// changed in memory and written back as a whole.
const char kCastText[] = "CfgSSCAddParsedObject *";
const char kNoVelotierText[] = "Failed to associate the VD as there is no Velotier\n";
const int kAssociationReadFailed = 1;
const int kNotWhole = 3;
const u8 kMediaSsd = 1;

// The listed target ids the command works on; every virtual drive of the sorted list for all.
std::vector<u8> listedTargets(List<VirtualDisk*>* vds, ArrayList<unsigned char>* ldList, bool all) {
    std::vector<u8> targets;
    // With all drives asked for, a null list gives no targets. The ids are copied out, so the
    // result does not depend on either list afterwards.
    if (all) {
        for (u32 i = 0; vds != nullptr && i < vds->size(); ++i) {
            targets.push_back(vdTargetId(vds->get(i)));
        }
        return targets;
    }
    for (u32 i = 0; i < ldList->size(); ++i) {
        targets.push_back(ldList->get(i));
    }
    return targets;
}

} // namespace

int CfgVelotierAddCp::process(CpController* unit, ParsedObject* parsedObject) {
    CfgSSCDAddParsedObject* po = parsedAs<CfgSSCDAddParsedObject>(parsedObject, unit, kCastText);
    if (po == nullptr) {
        return -1;
    }
    // Kept in the member because the later steps use it without asking for it again, so it must be
    // set before them.
    raidManager = requireRaidManager(unit);
    if (raidManager == nullptr) {
        return -1;
    }
    raidManager->refresh();
    Adapter* adapter = nullptr;
    if (raidManager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        return -1;
    }
    const int number = int(po->getAdapter());
    // Both start at 0, so if neither size is filled in, the room left is 0 and the command stops.
    // The same happens with a maximum of 512 and 512 in use.
    u16 maxSize = 0;
    u16 currentSize = 0;
    adapter->getMaxSscSize(&maxSize);
    adapter->getCurrentSscSize(&currentSize);
    // A full cache refuses the association commands as well.
    if (int(maxSize) - int(currentSize) <= 0) {
        printMessage(MSG_TEXT, "SSC is not supported \n");
        return -1;
    }
    int status = newvd::checkPiSupport(adapter, po->getEnablePi());
    if (status != 0) {
        return status;
    }
    // Branches off before the drive list is required, as changing the association of an existing
    // volume needs no drives.
    if (po->getCommandId() == TOKEN_VELOTIER) {
        return changeAssociation(unit, po);
    }
    if (po->getPdList() == nullptr) {
        return -1;
    }
    // Write-back needs a successful read as well as the value 1. Other write policies pass without
    // asking the adapter.
    u8 writeBack = 0;
    if (po->getWritePolicy() == CfgSSCDAddParsedObject::kWriteBack &&
        (adapter->isSscWriteBackSupported(&writeBack) != 0 || writeBack != 1)) {
        printMessage(MSG_TEXT, "SSC is not supported WriteBack Mode \n");
        return -1;
    }
    status = resolveDrives(unit, po);
    if (status != 0) {
        return status;
    }
    DiskGroup* group = nullptr;
    if (classifyDriveLists(&group) != 0) {
        return -1;
    }
    if (group == nullptr) {
        status = requireFreshVdPossible(number);
        if (status != 0) {
            return status;
        }
    } else {
        printMessage(MSG_TEXT, "\n error in configuration \n");
    }
    status = createCacheVolume(unit, po);
    // The volume is written at this point, but the association step is not started. The status is
    // handed on as it is, with its own message and not the one for a failed configuration.
    if (status == -2) {
        printMessage(MSG_OS_NOTIFY_FAILED);
        return status;
    }
    if (status != 0) {
        printMessage(MSG_CONFIGURE_FAILED, number);
        return status;
    }
    // The target id stored by createCacheVolume carries over, so the association goes to the new
    // volume without a search.
    return po->mode == CfgSSCDAddParsedObject::kAssign ? changeAssociation(unit, po) : 0;
}

int CfgVelotierAddCp::resolveDrives(CpController* unit, CfgSSCDAddParsedObject* parsed) {
    // The lists of an earlier run are dropped first. The single new list is added to driveLists
    // before it is filled, so the early returns below leave nothing without an owner.
    deleteDriveLists();
    driveLists = new PdSpanList(4);
    ArrayList<PhysicalDevice*>* drives = new ArrayList<PhysicalDevice*>(4);
    driveLists->add(drives);
    ArrayList<EnclSlotId*>* listed = parsed->getPdList();
    const int number = int(parsed->getAdapter());
    for (u32 i = 0; i < listed->size(); ++i) {
        // Works on a copy, because the look-up may replace the id. The position and the messages
        // below use the resolved one, and the parsed object keeps what was typed.
        u16 enclosure = listed->get(i)->getEnclId();
        int status = resolveEnclosureId(unit, &enclosure);
        if (status != 0) {
            return status;
        }
        EnclSlotId position(enclosure, listed->get(i)->getSlot());
        PhysicalDevice* pd = raidManager->getPdBySlot(&position);
        if (pd == nullptr) {
            printMessage(MSG_PD_NOT_FOUND, number, u16ToText(enclosure), int(position.getSlot()));
            return -1;
        }
        u8 media = 0;
        // A drive whose media type cannot be read is treated like one that is not solid-state.
        if (pd->getMediaType(&media) != 0 || media != kMediaSsd) {
            printMessage(MSG_PD_NOT_SSD, number, u16ToText(enclosure), int(position.getSlot()));
            return -1;
        }
        drives->add(pd);
    }
    return 0;
}

int CfgVelotierAddCp::createCacheVolume(CpController* unit, CfgSSCDAddParsedObject* parsed) {
    Adapter* adapter = nullptr;
    if (parsed == nullptr || driveLists == nullptr || driveLists->size() == 0 ||
        raidManager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        return -1;
    }
    ssc::VolumeRequest request;
    request.raidLevel = parsed->getRaidLevel();
    request.writePolicy = parsed->getWritePolicy();
    request.drivesPerArray = u8(driveLists->get(0)->size());
    request.pi = parsed->getEnablePi() != 0;
    request.name = *parsed->getName() ? parsed->getName() : nullptr;
    request.arrays = driveLists;
    int status = 0;
    VdIdZed* id = nullptr;
    // Two results come back: the outcome says how far the build got, and status is what the write
    // reported. The outcomes other than kVolumeWritten return inside the switch, so status counts
    // only after a write and can still be -2 there.
    switch (ssc::buildCacheVolume(unit->getController(), raidManager, adapter, request, &status, &id)) {
    case ssc::kVolumeWritten:
        break;
    case ssc::kVolumeLevel:
        printMessage(MSG_TEXT, "Unsupported RAID level \n");
        return -1;
    case ssc::kVolumeRowTooLong:
        printMessage(MSG_TEXT, "Can't Configure more than Max Row Size =");
        printMessage(MSG_NUMBER, int(ssc::kMaxRowDrives));
        printMessage(MSG_NEWLINE);
        return -1;
    case ssc::kVolumePiNotEligible:
        printMessage(MSG_TEXT, "PD Doesn't support PI\n");
        return -1;
    case ssc::kVolumeNotWhole:
        printMessage(MSG_OPERATION_FAILED, int(unitControllerNumber(unit)), "configuration");
        return kNotWhole;
    case ssc::kVolumePiReadFailed:
    case ssc::kVolumeNoPlan:
    default:
        return -1;
    }
    if (id == nullptr) {
        return kNotWhole;
    }
    // Stored before the status is looked at, so the volume is known even when its write was
    // reported with a failure. The id object is owned here and is not needed after this.
    cacheTarget = id->getTargetId();
    delete id;
    if (status == 0) {
        printMessage(MSG_CREATED_VD, int(unitControllerNumber(unit)), int(cacheTarget));
    }
    return status;
}

int CfgVelotierAddCp::changeAssociation(CpController* unit, CfgSSCDAddParsedObject* parsed) {
    Adapter* adapter = nullptr;
    if (raidManager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        return -1;
    }
    // Starts at 0 and must be read as 1, so a failed read refuses the change just as a plain no
    // does.
    u8 manual = 0;
    if (adapter->isSscAssociationSupported(&manual) != 0 || manual != 1) {
        printMessage(MSG_TEXT, "Manual SSC Association is not allowed\n");
        return -1;
    }
    if (parsed == nullptr) {
        reportCastFailure(unit, kCastText);
        return -1;
    }
    const bool removing = parsed->mode == CfgSSCDAddParsedObject::kRemove;
    CtrlInfoBlock info;
    int status = adapter->getControllerInfo(&info);
    if (status != 0) {
        return status;
    }
    // The id is already set when this run has just made the volume. For the association command
    // alone the existing cache volume is searched for and remembered.
    if (cacheTarget == kNoCacheVolume) {
        VirtualDisk* cache = ssc::findCacheVd(raidManager);
        if (cache == nullptr) {
            printMessage(MSG_TEXT, kNoVelotierText);
            return -1;
        }
        cacheTarget = vdTargetId(cache);
    }
    if (info.currentSscSize == 0) {
        printMessage(MSG_TEXT, removing ? "NO VD is associated with Velotier\n" : kNoVelotierText);
        return -1;
    }
    std::vector<u8> targets;
    if (ssc::readAssociation(raidManager, u8(cacheTarget), &targets) != 0) {
        return kAssociationReadFailed;
    }
    // The size as read is the yardstick for whether anything changed. Adding can only lengthen the
    // list and removing only shorten it, so an equal size at the end means no change.
    const size_t readCount = targets.size();
    SelectionList* ldList = parsed->getLdList();
    // No listed drives is not an error: the result is 0, and nothing is written.
    if (ldList->size() == 0) {
        return 0;
    }
    const int number = int(parsed->getAdapter());
    u8 vdCount = 0;
    if (raidManager->getVdCount(&vdCount) != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "LD");
        return -1;
    }
    // The word for all counts when it is the only entry. Removing all skips the checks of single
    // drives below and simply writes an empty list.
    const bool all = ldList->size() == 1 && ldList->startsWithAll();
    const bool removeAll = all && removing;
    if (vdCount == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, number);
    } else if (!removeAll) {
        List<VirtualDisk*>* vds = nullptr;
        if (raidManager->getVdList(&vds) == 0 && vds != nullptr) {
            raidManager->sortVdList(vds);
        }
        // Changes are made to the copy in memory, and the write comes after the loop. A return in
        // the middle therefore leaves the controller's association as it was, even if earlier
        // drives had passed.
        for (u8 t : listedTargets(vds, ldList, all)) {
            if (!all && !raidManager->isVdInConfig(t, 0)) {
                printMessage(MSG_VD_NOT_FOUND, number, int(t));
                return -1;
            }
            VirtualDisk* vd = findVdByTarget(vds, t);
            // The cache volume cannot be a member of its own pool. It is passed over and the other
            // drives are still handled.
            if (vd != nullptr && vd->isSsdCacheVd()) {
                printMessage(MSG_TEXT, " VD : ");
                printMessage(MSG_NUMBER, int(t));
                printMessage(MSG_TEXT, " is SSCD VD, Can't associate to Velo Tier Pool\n");
                // All drives take in the cache drive itself: only a listed one was asked for.
                if (!all) {
                    noteRefusedChange();
                }
                continue;
            }
            // With nothing associated the loop ends at once, and the unchanged size leads to the
            // general failure message below.
            if (removing && readCount == 0) {
                break;
            }
            if (removing) {
                // Listing a drive twice matters here: for 3,3 the first entry is erased, the
                // second is no longer found, and the command ends with -1 and nothing written.
                // When adding, the second 3 is skipped because the list already holds it.
                auto at = std::find(targets.begin(), targets.end(), t);
                if (at == targets.end()) {
                    printMessage(MSG_TEXT, "VD is not associated with Velotier\n");
                    return -1;
                }
                targets.erase(at);
            } else if (!ssc::holds(targets, t)) {
                targets.push_back(t);
            }
        }
    }
    // Removing all is exempt, since it leaves targets untouched and would look like no change.
    // Adding a drive that is already associated does end here: 2 before, 2 after, so -1.
    if (targets.size() == readCount && !removeAll) {
        printMessage(MSG_TEXT,
                     removing ? "failed to remove VD from Cache\n" : "failed to add VD to Cache \n");
        return -1;
    }
    // Passes the complete new list, not the difference. Drives associated earlier stay in it
    // unless they were erased above.
    status = ssc::writeAssociation(adapter, removeAll ? std::vector<u8>() : targets);
    if (status == 0) {
        printMessage(MSG_TEXT, removing ? "Successfully removed VD from Cache  \n"
                                        : "Successfully assigned VD to Cache  \n");
    } else {
        printMessage(MSG_TEXT, removing ? "Dis-association failed ! \n" : "Association failed ! \n");
    }
    // Cut to one byte, so a status of -1 comes back as 255.
    return u8(status);
}

// Registers both commands on this class, and process tells them apart by the command id.
LEGACY_CP_REGISTRATION(CfgVelotierAddCp, TOKEN_CFGVELOTIERADD, TOKEN_VELOTIER);
