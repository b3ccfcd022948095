// -CfgForeign: counts, prints, previews, imports and clears the foreign configurations of one controller.
#include "CpMgmt/CmdPro/config/ForeignCfgCp.h"

#include <string>

#include "CpMgmt/CmdPro/config/ForeignCp.h"
#include "CpMgmt/CmdPro/drives/DriveLines.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "core/Selectors.h"
#include "parsers/config/ForeignCfgParser.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/RmCfg.h"
#include "raid/VirtualDisk.h"

namespace {

const char kOperation[] = "Foreign Config";
// The drive reference compared against this in printForeignCfg; a virtual drive carrying it gets
// the additional state check after an import preview.
const u16 kNoTarget = 0xFF;
const u8 kRaid1 = 1;
// 17 is 0x11, that is level 1 with bit 4 set, so reportMissingDrive has to accept both values as a
// mirror.
const u8 kRaid1Reported = 17; // a mirror some firmware reports with the qualifier bit
const u32 kConflictListRoom = 4;

// The drive groups of a snapshot and the adapter of the unit, printing why either is missing; -1 then.
int openSnapshot(RmCfg* cfg, CpController* unit, List<DiskGroup*>** groups, Adapter** adapter) {
    if (cfg == nullptr) {
        return -1;
    }
    *groups = cfg->getDiskGroupList();
    if (*groups == nullptr) {
        printMessage(MSG_DG_LIST_FAILED);
        return -1;
    }
    RaidManager* manager = unitRaidManager(unit);
    if (manager == nullptr) {
        printMessage(MSG_NO_RAID_MANAGER, int(unitControllerNumber(unit)));
        return -1;
    }
    if (manager->getAdapter(adapter) != 0 || *adapter == nullptr) {
        printMessage(MSG_ADAPTER_NOT_REACHED, int(unitControllerNumber(unit)));
        return -1;
    }
    return 0;
}

// Whether the snapshot holds more virtual drives than the controller takes.
bool tooManyVds(RmCfg* cfg, Adapter* adapter) {
    List<VirtualDisk*>* vds = cfg->getVdList();
    u8 maxVds = 0;
    // The count has to exceed the limit: with a limit of 64, a snapshot of 64 virtual drives
    // passes and one of 65 does not. A null list counts as not too many, which is why
    // printForeignCfg tests for it separately beforehand.
    adapter->getMaxVdCount(&maxVds);
    return vds != nullptr && vds->size() > maxVds;
}

// One array of a snapshot with its drives (none for a missing array) and virtual drives.
struct SpanLists {
    u8 missing = 0;
    ArrayList<PhysicalDevice*>* pds = nullptr;
    ArrayList<VirtualDisk*>* vds = nullptr;
};

// The RAID level of the drive, then, for a span that is not missing, at the first drive whose information
// is unavailable: the warning of a mirror, else the refusal. -1 when the level or a drive cannot be read.
int reportMissingDrive(VirtualDisk* vd, const SpanLists& span) {
    u8 raidLevel = 0;
    if (vd->getRaidLevel(&raidLevel) != 0) {
        return -1;
    }
    for (u32 m = 0; !span.missing && span.pds != nullptr && m < span.pds->size(); ++m) {
        u8 unavailable = 0;
        if (span.pds->get(m) == nullptr || span.pds->get(m)->isInfoUnavailable(&unavailable) != 0) {
            return -1;
        }
        if (unavailable) {
            const bool mirror = raidLevel == kRaid1 || raidLevel == kRaid1Reported;
            printMessage(mirror ? MSG_IMPORT_WARN_OUTDATED : MSG_IMPORT_DRIVES_MISSING);
            // One message per virtual drive is enough, so the drives after the first unavailable
            // one are not looked at here.
            break;
        }
    }
    return 0;
}

// Reads the lists of an array, printing "(Missing Span)" for a missing one and what could not be read:
// 0, -1 or the failed read's status.
int readSpan(Array* array, SpanLists* span) {
    if (array == nullptr) {
        printMessage(MSG_GET_FAILED, "Array");
        return -1;
    }
    int status = array->isMissing(&span->missing);
    if (status != 0) {
        return status;
    }
    // A missing span skips the physical drives but not the virtual drive list below, so its
    // virtual drives can still be listed and checked.
    if (span->missing) {
        printMessage(MSG_TEXT, "(Missing Span)\n");
    } else if ((status = array->getPdList(&span->pds)) != 0) {
        printMessage(MSG_GET_FAILED, "PD");
        return status;
    }
    if ((status = array->getVdList(&span->vds)) != 0) {
        printMessage(MSG_GET_FAILED, "VD");
        return status;
    }
    return 0;
}

// The arrays of a drive group and, for an unspanned one, the virtual drives of its array; printed failures
// as readSpan.
int readGroup(DiskGroup* group, ArrayList<Array*>** arrays, ArrayList<VirtualDisk*>** firstVds) {
    // A null group is handled like a failed read, and so is a success that delivers no list. After
    // a return of 0 the callers can therefore use arrays without a null test and rely on at least
    // one entry.
    int status = group ? group->getArrayList(arrays) : -1;
    if (status != 0 || *arrays == nullptr) {
        printMessage(MSG_GET_FAILED, "Array List");
        return status != 0 ? status : -1;
    }
    *firstVds = nullptr;
    // A spanned group leaves firstVds null, because its heading depends on the number of arrays
    // and not on what the first one holds.
    if ((*arrays)->size() > 1) {
        return 0;
    }
    Array* first = (*arrays)->size() != 0 ? (*arrays)->get(0) : nullptr;
    if (first == nullptr) {
        printMessage(MSG_GET_FAILED, "Array");
        return -1;
    }
    if ((status = first->getVdList(firstVds)) != 0) {
        printMessage(MSG_GET_FAILED, "VD");
    }
    return status;
}

// Called after a failed import, ahead of the failure message, to name a likely key problem. A key
// that failed at boot takes precedence over one that was never assigned, and a controller without
// security support gets no hint.
void printLockKeyHint(const ForeignSecurity& security, int adapter) {
    if (!security.supported) {
        return;
    }
    if (security.lockKeyFailedOnBoot) {
        printMessage(MSG_LOCK_KEY_BOOT_FAILED, adapter);
    } else if (!security.lockKeyAssigned) {
        printMessage(MSG_NO_SECURITY_KEY);
    }
}

// The drives that an import of all configurations cannot take, with the conflict explanation each.
void printConflictDrives(RaidManager* manager) {
    ArrayList<PhysicalDevice*> conflicts(kConflictListRoom);
    // This list is an extra to the preview: if it cannot be read nothing is printed, and the
    // result of the command is unaffected.
    if (manager->getForeignPds(&conflicts) != 0) {
        return;
    }
    for (u32 i = 0; i < conflicts.size(); ++i) {
        u16 enclosure = 0;
        u8 slot = 0;
        PhysicalDevice* pd = conflicts.get(i);
        // Both numbers are needed to name the drive, so one that lacks either is left out along
        // with its explanation.
        if (pd != nullptr && pd->getEnclDeviceId(&enclosure) == 0 && pd->getSlotNumber(&slot) == 0) {
            printMessage(MSG_ENCL_SLOT, u16ToText(enclosure), int(slot));
            printMessage(MSG_IMPORT_CONFLICT);
        }
    }
}

} // namespace

// Works in stages: validate the key type, read the controller's abilities, set the key if one was
// given, count the configurations, then run the action on one or all of them. The order matters,
// because the count must follow the key and its refresh, and the positions used in the loop rest
// on that count.
int ForeignCfgCp::process(CpController* unit, ParsedObject* parsed) {
    ForeignCfgParsedObject* po = parsedAs<ForeignCfgParsedObject>(parsed, unit, "ForeignCfgParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    const int number = po->getAdapter();
    RaidManager* manager = unitRaidManager(unit);
    if (manager == nullptr) {
        printMessage(MSG_TEXT, "\nFailed to get RM instance\n");
        return -1;
    }
    // The refresh has to come before getAdapter, since refreshing discards an adapter obtained
    // earlier.
    manager->refresh();
    Adapter* adapter = nullptr;
    int status = manager->getAdapter(&adapter);
    if (status != 0) {
        printMessage(MSG_ADAPTER_NOT_REACHED, number);
        return status;
    }
    if (adapter == nullptr) {
        printMessage(MSG_OPERATION_FAILED, number, kOperation);
        return -1;
    }
    u32 oemMode = 0;
    adapter->getOemMode(&oemMode);
    const bool passphraseMode = oemMode == kOemModeDriveWording;
    // A passphrase is accepted in the drive-wording mode alone, and a security key outside it
    // alone. Any other key type passes in both modes.
    if ((po->keyType == ForeignCfgParsedObject::KEY_PASSPHRASE && !passphraseMode) ||
        (po->keyType == ForeignCfgParsedObject::KEY_SECURITY && passphraseMode)) {
        printMessage(MSG_TEXT, "Invalid input\n");
        return -1;
    }
    // Security state and the enhanced-import flag are copied into locals here, while the adapter
    // is still valid. The refresh after setting the key invalidates the adapter pointer, so later
    // code must use these copies or fetch the adapter again.
    ForeignSecurity security;
    security.read(adapter);
    u8 enhanced = 0;
    if ((status = adapter->isEnhancedForeignImportSupported(&enhanced)) != 0) {
        printMessage(MSG_OPERATION_FAILED, number, kOperation);
        return status;
    }
    const std::string key = po->getSecurityKey();
    // Without a key this step is skipped and the configurations are counted as they stand. A key
    // given to a controller without security support stops the command before anything is changed.
    if (!key.empty()) {
        if (!security.supported) {
            printMessage(MSG_ENCRYPTION_DISABLED, number);
            return -1;
        }
        if ((status = adapter->setEscrowKey(key)) != 0) {
            printMessage(MSG_ESCROW_KEY_FAILED, number);
            return status;
        }
        manager->refresh(); // the adapter read above is gone
    }
    const i32 counted = manager->getForeignConfigCount();
    // A negative count is a failed read and ends in an error, while zero is a valid answer handled
    // below.
    if (counted < 0) {
        printMessage(MSG_OPERATION_FAILED, number, kOperation);
        return -1;
    }
    const u8 count = u8(counted);
    const u16 action = po->getAction();
    const int index = po->getIndex();
    const bool one = index != ForeignCfgParsedObject::kAllConfigs;
    // An import or a clear of a configuration that is not there is refused; with none to take or clear
    // the command for all of them has nothing to do.
    const bool changesOne = one && (action == TOKEN_IMPORT || action == TOKEN_CLEAR);
    if (count == 0) {
        printMessage(MSG_FOREIGN_NONE, number);
        // The return value is 0 even for a refused change, so besides the message it is
        // noteRefusedChange that marks the refusal.
        if (changesOne) {
            noteRefusedChange();
        }
        return 0;
    }
    // Answered before the index is examined, so a scan reports the total whatever index was given.
    if (action == TOKEN_SCAN) {
        printMessage(MSG_FOREIGN_COUNT, int(count), number);
        return 0;
    }
    // Indexes start at 0: with 3 configurations, 0 to 2 are valid and 3 is reported as not found.
    if (one && index >= int(count)) {
        printMessage(MSG_FOREIGN_NOT_FOUND, int(index), number);
        if (changesOne) {
            noteRefusedChange();
        }
        return 0;
    }
    // One call for all configurations needs an enhanced controller and no index. It applies to
    // preview and import; display and clear go through the configurations one at a time
    // regardless.
    const bool allTogether = enhanced && !one;
    int result = 0;
    u8 removed = 0; // configurations that left the list: later positions move down
    bool done = false;
    for (u32 i = 0; i < count && !done; ++i) {
        if (one && int(i) != index) {
            continue;
        }
        // Messages use i, the number the user knows, while import and clear use the shifted
        // position. With 3 configurations, a success at i = 0 makes removed 1, so i = 1 works on
        // position 0. If that one fails it stays in the list, removed remains 1, and i = 2 works
        // on position 1.
        const u8 position = u8(i - removed);
        // The snapshot received here belongs to this loop: printForeignCfg and checkImport read it
        // without freeing it.
        RmCfg* cfg = nullptr;
        switch (action) {
        case TOKEN_DISPLAY:
            // Neither display nor preview removes anything from the list, so i itself is the
            // position in both.
            if ((status = manager->getForeignConfig(&cfg, u8(i), 0)) != 0) {
                printMessage(MSG_FOREIGN_GET_FAILED, int(i), number);
                return status;
            }
            printMessage(MSG_FOREIGN_SHOWN, int(i), number);
            result = printForeignCfg(cfg, unit, 0);
            break;
        case TOKEN_PREVIEW:
            if ((result = manager->getForeignConfig(&cfg, allTogether ? ALL_FOREIGN_CONFIGS : u8(i), 1)) !=
                0) {
                if (allTogether) {
                    printMessage(MSG_FOREIGN_ALL_GET_FAILED, number);
                } else {
                    printMessage(MSG_FOREIGN_GET_FAILED, int(i), number);
                }
                break;
            }
            if (allTogether) {
                printMessage(MSG_FOREIGN_ALL_PREVIEW, number);
                // The combined preview passes 1 to add the import warnings. A preview of a single
                // configuration passes 0 and prints the plain listing.
                result = printForeignCfg(cfg, unit, 1);
                printConflictDrives(manager);
                done = true;
            } else {
                printMessage(MSG_FOREIGN_PREVIEW, int(i), number);
                result = printForeignCfg(cfg, unit, 0);
            }
            break;
        case TOKEN_IMPORT: {
            // The snapshot that is checked and the import that follows must use the same target,
            // otherwise the check would describe a different configuration.
            const u8 target = allTogether ? ALL_FOREIGN_CONFIGS : position;
            if ((result = manager->getForeignConfig(&cfg, target, 1)) != 0) {
                printMessage(MSG_FOREIGN_ALL_GET_FAILED, number);
                break;
            }
            // A check that fails ends the whole command, with later configurations untouched,
            // whereas a failed import below lets the loop go on to the next one.
            if ((status = checkImport(cfg, unit)) != 0) {
                delete cfg;
                return status;
            }
            result = manager->importForeignConfig(target);
            // A result of -2 means the import took place but the operating system could not be
            // notified. It therefore counts as imported, prints both messages and increases
            // removed; without that increase the next position would be off by one.
            if (result != 0 && result != -2) {
                printLockKeyHint(security, number);
                if (allTogether) {
                    printMessage(MSG_FOREIGN_ALL_IMPORT_FAILED, number);
                } else {
                    printMessage(MSG_FOREIGN_IMPORT_FAILED, int(i), number);
                }
            } else {
                if (allTogether) {
                    printMessage(MSG_FOREIGN_ALL_IMPORTED, number);
                } else {
                    printMessage(MSG_FOREIGN_IMPORTED, int(i), number);
                }
                if (result == -2) {
                    printMessage(MSG_OS_NOTIFY_FAILED);
                }
                ++removed;
            }
            // The single call covered all configurations, so the loop ends whether it succeeded or
            // not.
            done = allTogether;
            break;
        }
        case TOKEN_CLEAR:
            // Clearing fetches no snapshot, so cfg is still null at the delete after the switch,
            // which then does nothing.
            result = manager->clearForeignConfig(position);
            if (result != 0) {
                printMessage(MSG_FOREIGN_CLEAR_FAILED, int(i), number);
            } else {
                printMessage(MSG_FOREIGN_CLEARED, int(i), number);
                ++removed;
            }
            break;
        default:
            return -1;
        }
        delete cfg;
    }
    // Each configuration handled overwrites result, so this is the outcome of the last one.
    return result;
}

// Prints the groups of a snapshot, their spans, and the virtual and physical drives of each. With
// afterImport set it adds the warnings an import would raise; these do not change the result,
// which becomes nonzero when something cannot be read.
int ForeignCfgCp::printForeignCfg(RmCfg* cfg, CpController* unit, u8 afterImport) {
    List<DiskGroup*>* groups = nullptr;
    Adapter* adapter = nullptr;
    if (openSnapshot(cfg, unit, &groups, &adapter) != 0) {
        return -1;
    }
    bool exceeded = false;
    if (afterImport) {
        if (cfg->getVdList() == nullptr) {
            printMessage(MSG_VD_LIST_FAILED);
            return -1;
        }
        exceeded = tooManyVds(cfg, adapter);
        if (exceeded) {
            printMessage(MSG_IMPORT_TOO_MANY_VDS);
        }
    }
    printMessage(MSG_DG_COUNT, int(groups->size()));
    u32 plain = 0;
    u32 spanned = 0;
    u32 cached = 0;
    for (u32 g = 0; g < groups->size(); ++g) {
        ArrayList<Array*>* arrays = nullptr;
        ArrayList<VirtualDisk*>* firstVds = nullptr;
        int status = readGroup(groups->get(g), &arrays, &firstVds);
        if (status != 0) {
            return status;
        }
        const char* prefix = "";
        // Each kind of group has its own numbering: a plain, a spanned and another plain group are
        // headed 0, SPANNED 0 and 1.
        u32* counter = &plain;
        if (arrays->size() > 1) {
            prefix = "SPANNED ";
            counter = &spanned;
        } else if (firstVds != nullptr && firstVds->size() != 0 && firstVds->get(0) &&
                   firstVds->get(0)->isSsdCacheVd()) {
            prefix = "VELOTIER ";
            counter = &cached;
        }
        printMessage(MSG_DG_HEADING, prefix, int((*counter)++));
        printMessage(MSG_TEXT, groups->get(g)->toString().c_str());
        for (u32 j = 0; j < arrays->size(); ++j) {
            printMessage(MSG_SPAN_NUMBER, int(j));
            SpanLists span;
            if ((status = readSpan(arrays->get(j), &span)) != 0) {
                return status;
            }
            for (u32 k = 0; span.vds != nullptr && k < span.vds->size(); ++k) {
                VirtualDisk* vd = span.vds->get(k);
                if (vd == nullptr) {
                    continue;
                }
                const char* vdPrefix = vd->isSsdCacheVd() ? "Velotier " : "";
                const u16 ref = vd->getLdRef();
                if (k == 0) {
                    printMessage(MSG_VD_INFO_TITLE, vdPrefix);
                }
                printMessage(MSG_VD_HEADER, vdPrefix, int(k), int(ref));
                printMessage(MSG_TEXT, vd->toString().c_str());
                if (!afterImport) {
                    continue;
                }
                u8 state = 0;
                // Once the excess of virtual drives has been reported, a drive without a target is
                // not examined further. Otherwise a state other than 0 brings the RAID level
                // message.
                if (!exceeded && ref == kNoTarget) {
                    if (vd->getState(&state) != 0) {
                        return -1;
                    }
                    if (state != 0) {
                        printMessage(MSG_IMPORT_RAID_LEVEL);
                    }
                }
                if (reportMissingDrive(vd, span) != 0) {
                    return -1;
                }
            }
            // A missing span has no physical drive list, so its section ends after the virtual
            // drives, without the drive title.
            if (span.missing) {
                continue;
            }
            printMessage(MSG_PD_INFO_TITLE);
            for (u32 m = 0; span.pds != nullptr && m < span.pds->size(); ++m) {
                PhysicalDevice* pd = span.pds->get(m);
                printMessage(MSG_PD_NUMBER, int(m));
                u8 unavailable = 0;
                if (pd == nullptr || pd->isInfoUnavailable(&unavailable) != 0) {
                    return -1;
                }
                // An unavailable drive keeps its number and gets a placeholder, so the others
                // still show their position in the span: if drive 1 of three is unavailable, 0 and
                // 2 are printed in full.
                if (unavailable) {
                    printMessage(MSG_PD_MISSING);
                    continue;
                }
                printDriveTexts(pd);
                if (afterImport && pd->isCfgMissing()) {
                    printMessage(MSG_IMPORT_OUTDATED);
                }
            }
        }
    }
    return 0;
}

// Goes over the same lists as printForeignCfg but prints warnings and read failures alone. A
// nonzero result means something could not be read and makes process abandon the import; warnings
// leave it at 0.
int ForeignCfgCp::checkImport(RmCfg* cfg, CpController* unit) {
    List<DiskGroup*>* groups = nullptr;
    Adapter* adapter = nullptr;
    if (openSnapshot(cfg, unit, &groups, &adapter) != 0) {
        return -1;
    }
    // Advice only: the check continues, and the import is still attempted.
    if (tooManyVds(cfg, adapter)) {
        printMessage(MSG_IMPORT_TOO_MANY_VDS);
    }
    for (u32 g = 0; g < groups->size(); ++g) {
        ArrayList<Array*>* arrays = nullptr;
        ArrayList<VirtualDisk*>* firstVds = nullptr;
        int status = readGroup(groups->get(g), &arrays, &firstVds);
        if (status != 0) {
            return status;
        }
        for (u32 j = 0; j < arrays->size(); ++j) {
            SpanLists span;
            if ((status = readSpan(arrays->get(j), &span)) != 0) {
                return status;
            }
            for (u32 k = 0; span.vds != nullptr && k < span.vds->size(); ++k) {
                VirtualDisk* vd = span.vds->get(k);
                u8 pi = 0;
                if (vd == nullptr) {
                    continue;
                }
                if ((status = vd->getPiSetting(&pi)) != 0) {
                    return status;
                }
                // Returning 0 lets the import proceed, and it skips the remaining spans and groups
                // as well as the rest of this one.
                if (pi) {
                    return 0; // a drive with protection information ends the check
                }
                if (reportMissingDrive(vd, span) != 0) {
                    return -1;
                }
            }
            // Makes sure each drive record can be read; whether the drive is unavailable does not
            // matter here. The loop above does not cover this: it never runs for a span without
            // virtual drives, and reportMissingDrive stops at the first unavailable drive. If
            // drive 1 of four is unavailable, drives 2 and 3 are read here for the first time.
            for (u32 m = 0; !span.missing && span.pds != nullptr && m < span.pds->size(); ++m) {
                u8 unavailable = 0;
                if (span.pds->get(m) == nullptr || span.pds->get(m)->isInfoUnavailable(&unavailable) != 0) {
                    return -1;
                }
            }
        }
    }
    return 0;
}

LEGACY_CP_REGISTRATION(ForeignCfgCp, TOKEN_ADPFRNCFG);
