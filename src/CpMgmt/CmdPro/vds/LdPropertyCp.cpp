// -LDGetProp and -LDSetProp: one property of each requested logical drive shown, or changed and written back.
#include "CpMgmt/CmdPro/vds/LdPropertyCp.h"

#include <cstdio>
#include <string>

#include "CpMgmt/CmdPro/vds/BlockedAccess.h"
#include "CpMgmt/CmdPro/vds/LdListWalk.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/vds/LdPropParser.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "wire/blocks/BbuBlocks.h"
#include "wire/blocks/LdInfo.h"

namespace {

const u8 kSolidState = 1;
const u8 kBatteryNone = 0;
const u8 kBatteryWithoutLearnChecks = 2;
const size_t kNameLimit = 16; // a name must be shorter
const u32 kVdPdListRoom = 32;

// Turns a bit number into a mask, for example 3 into 0x08. The enumerators are positions and must
// not be tested against the status word directly.
u32 bit(BbuStatusBit b) {
    return 1u << b;
}

// A default cache-policy change: bits cleared, then bits set.
struct CacheChange {
    // The new policy byte is (old & ~clear) | set. Clearing comes first, so a field of several
    // bits can move to a value with fewer bits set while the bits outside both masks keep their
    // state.
    u16 token;
    u8 clear;
    u8 set;
    const char* description;
};
// The masks match the decoding in showProperty(): 0x01 write-back, 0x0C the read policy, 0x10
// write cache with a bad BBU, 0x60 cached I/O. Forced write-back sets 0x01 and 0x10 together.
// Plain write-back has no row, because setProperty() ties it to the battery check.
const CacheChange kCacheChanges[] = {
    {TOKEN_RA, 0x0C, 0x04, "Read Policy to ReadAhead"},
    {TOKEN_RAN, 0x0C, 0x00, "Read Policy to NoReadAhead"},
    {TOKEN_WT, 0x01, 0x00, "Write Policy to WriteThrough"},
    {TOKEN_FORCED_WB, 0x00, 0x11, "Write Policy to Forced WriteBack"},
    {TOKEN_CIO, 0x00, 0x60, "Cache Policy to Cached"},
    {TOKEN_DIO, 0x60, 0x00, "Cache Policy to Direct"},
    {TOKEN_CACHE_BADBBU, 0x00, 0x10, "Write Cache OK if bad BBU"},
    {TOKEN_CACHE_BADBBU_NO, 0x10, 0x00, "No Write Cache if bad BBU"},
};

// A value handed to one setter.
struct ValueChange {
    // The member pointer lets one loop serve setters of the same signature. A new row needs a
    // VirtualDisk method that takes a single u8 and returns a status.
    u16 token;
    int (VirtualDisk::*set)(u8);
    u8 value;
    const char* description;
};
// The values are the codes showProperty() turns back into text: access 0, 2 and 3, and disk cache
// 1 and 2. Disk cache 0, shown as the disk's default, has no row here.
const ValueChange kValueChanges[] = {
    {TOKEN_ACCESS_RW, &VirtualDisk::setAccessPolicy, 0, "Access Policy to Read/Write"},
    {TOKEN_ACCESS_RO, &VirtualDisk::setAccessPolicy, 2, "Access Policy to Read Only"},
    {TOKEN_ACCESS_BLK, &VirtualDisk::setAccessPolicy, 3, "Access Policy to Blocked"},
    {TOKEN_DSKCACHE_EN, &VirtualDisk::setDiskCachePolicy, 1, "Disk Cache Policy to Enabled"},
    {TOKEN_DSKCACHE_DIS, &VirtualDisk::setDiskCachePolicy, 2, "Disk Cache Policy to Disabled"},
};

// Indexed by the policy code, so the order matters and the empty entries for 3 and 4 must stay.
// Code 5 shows the same name as code 1.
const char* const kPowerNames[] = {"Controller Defined", "Automatic", "Maximum", "", "", "Automatic"};

// Codes 6 and 254 are handled before the table lookup. Code 6 is called plain maximum when the
// controller has no cached variant to tell it from; with maxWithCache it gets the longer name.
// Other codes past the table, such as 7, give empty text.
std::string powerName(u8 value, bool maxWithCache) {
    if (value == 6) {
        return maxWithCache ? "Maximum without caching" : "Maximum";
    }
    if (value == 254) {
        return "None";
    }
    return value < sizeof kPowerNames / sizeof kPowerNames[0] ? kPowerNames[value] : "";
}


// A query that fails counts as a no, so callers refuse a feature they could not confirm. The
// preset is what the answer stays at if a successful query does not write it.
bool adapterSays(Adapter* adapter, int (Adapter::*query)(u8*), u8 preset = 0) {
    u8 value = preset;
    return (adapter->*query)(&value) == 0 && value != 0;
}

// Codes other than 0, 2 and 3 give empty text, which is why the display tests the current policy
// before adding its line.
const char* accessText(u8 value) {
    return value == 2 ? "ReadOnly" : value == 3 ? "Blocked" : value == 0 ? "Read/Write" : "";
}

void printPiNotSupported() {
    printMessage(MSG_NEWLINE);
    printMessage(MSG_TEXT, "This feature is not supported on Adapter");
    printMessage(MSG_NEWLINE);
}

} // namespace

// The first condition that fails prints its reason and ends the check, so at most one reason
// appears. setProperty() uses the result in two ways: as a gate before an immediate change, and as
// a notice after a deferred one.
int LdPropertyCp::writeBackReady(RaidManager* manager, Adapter* adapter, int number) {
    if (manager == nullptr) {
        printMessage(MSG_NO_RAID_MANAGER, number);
        return -1;
    }
    BbuStatusBlock bbu{};
    if (adapter->readBbuStatusBlock(&bbu) != 0) {
        printMessage(MSG_ADAPTER_TEXT, number, "Get BBU Status Failed.");
        return -1;
    }
    const u32 status = bbu.fwStatus;
    // The battery type is tested before the status bits, so an absent battery is reported as such
    // and not by whatever bits its status holds.
    if (bbu.type == kBatteryNone) {
        printMessage(MSG_NO_BATTERY_PRESENT);
        return -1;
    }
    if (status & bit(kBbuReplacePack)) {
        printMessage(MSG_BATTERY_NEEDS_REPLACEMENT);
        return -1;
    }
    if (status & bit(kBbuCapacityLow)) {
        printMessage(MSG_BATTERY_CAPACITY_LOW);
        return -1;
    }
    // Battery type 2 skips this test but not the replacement and capacity tests above. For other
    // types an active learn cycle, discharging or low voltage refuses at once. A requested learn
    // cycle refuses only while the periodic-learn-required bit is clear; with both bits set and
    // the other three clear the check passes.
    if (bbu.type != kBatteryWithoutLearnChecks &&
        ((status & (bit(kBbuLearnActive) | bit(kBbuDischarging) | bit(kBbuVoltageLow))) ||
         ((status & bit(kBbuLearnRequested)) && !(status & bit(kBbuPeriodicLearnRequired))))) {
        printMessage(MSG_LEARN_CYCLE_ACTIVE);
        return -1;
    }
    // One reconstruction anywhere on the controller refuses, not just one on the drive being
    // changed. A list or progress record that cannot be read does not count as a reconstruction.
    List<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) == 0 && vds != nullptr) {
        manager->sortVdList(vds);
        for (u32 i = 0; i < vds->size(); ++i) {
            LdProgressBlock progress{};
            if (vds->get(i) && vds->get(i)->getProgress(&progress) == 0 && (progress.active & LD_ACTIVE_RECON)) {
                printMessage(MSG_RECONSTRUCTION_IN_PROGRESS);
                return -1;
            }
        }
    }
    return 0;
}

// Prints one property of one drive. The -1 for a missing controller feature or an unknown property
// also ends the walk in process(), so the remaining drives are not shown.
int LdPropertyCp::showProperty(Adapter* adapter, VirtualDisk* vd, u16 property, int number) {
    const int t = vdTargetId(vd);
    u8 value = 0;
    switch (property) {
    case TOKEN_DSKCACHE: {
        vd->getDiskCachePolicy(&value);
        printMessage(MSG_LD_DISK_CACHE, number, t, t);
        printMessage(MSG_TEXT, value == 0 ? "Disk's Default\n" : value == 1 ? "Enabled\n" : "Disabled\n");
        return 0;
    }
    case TOKEN_CACHE: {
        vd->getCurrentCachePolicy(&value);
        printMessage(MSG_LD_CACHE_POLICY, number, t, t);
        // Each part of the line comes from its own bits of the byte. For example 0x15 gives
        // WriteBack (0x01), ReadAhead (0x04 within 0x0C), Direct (0x60 clear) and write cache OK
        // with a bad BBU (0x10).
        std::string text = (value & 0x01) ? "WriteBack, " : "WriteThrough, ";
        // The read policy is a two-bit field compared as a whole: 0x0C is adaptive, 0x04
        // read-ahead, and both 0x00 and 0x08 are shown as none.
        const u8 read = value & 0x0C;
        text += read == 0x0C ? "ReadAdaptive, " : read == 0x04 ? "ReadAhead, " : "ReadAheadNone, ";
        // Both bits of 0x60 must be set for Cached; one alone is shown as Direct. The cached-I/O
        // row of the change table therefore sets both.
        text += (value & 0x60) == 0x60 ? "Cached, " : "Direct, ";
        text += (value & 0x10) ? "Write Cache OK if bad BBU" : "No Write Cache if bad BBU";
        text += "\n";
        printMessage(MSG_TEXT, text.c_str());
        return 0;
    }
    case TOKEN_ACCESS: {
        // The configured policy is in value and the one in effect in current. The two can differ,
        // so both are shown.
        u8 current = 0;
        u8 offline = 0;
        vd->getAccessPolicy(&value);
        vd->getLdParam19(&current);
        vd->getLdParam18(&offline);
        printMessage(MSG_LD_ACCESS_POLICY, number, t, t);
        std::string text = accessText(value);
        text += "\n";
        if (current == 0 || current == 2 || current == 3) {
            text += std::string("Current Access Policy: ") + accessText(current) + "\n";
        }
        // The reason is added only when the drive is blocked now, is not configured as blocked,
        // and its offline flag is 1. removeBlocked() looks for the same three values.
        if (!vd->isSsdCacheVd() && current == 3 && value != 3 && offline == 1) {
            text += "Reason for difference in Access Policy: Associated Velotier - SSD Caching virtual drive is "
                    "offline\n";
        }
        text += "\n";
        printMessage(MSG_TEXT, text.c_str());
        return 0;
    }
    case TOKEN_CONSISTENCY:
        vd->isConsistent(&value);
        printMessage(MSG_LD_TARGET_LINE, t, t, value ? "Consistent" : "Inconsistent");
        return 0;
    case TOKEN_PSPOLICY: {
        if (!adapterSays(adapter, &Adapter::isLdPowerSavingsSupported)) {
            printMessage(MSG_TEXT, "Adapter does not support Power savings on logical drives.\n");
            return -1;
        }
        // Needed only for naming: it decides whether code 6 is shown as plain maximum or as
        // maximum without caching.
        const bool maxWithCache = adapterSays(adapter, &Adapter::isPowerSaveMaxWithCacheSupported);
        u8 current = 0;
        vd->getPowerSavingPolicy(&value);
        vd->getProperty27(&current);
        printMessage(MSG_NEWLINE);
        printMessage(MSG_LD_TARGET_LINE, t, t, " ");
        std::string text = "\n\nDefault power saving policy : " + powerName(value, maxWithCache) +
                           "\nCurrent power saving policy : " + powerName(current, maxWithCache) + "\n\n";
        printMessage(MSG_TEXT, text.c_str());
        return 0;
    }
    case TOKEN_DSBLPI: {
        u8 pi = 0;
        if (!adapterSays(adapter, &Adapter::isPISupported)) {
            printPiNotSupported();
            return -1;
        }
        vd->getPiSetting(&pi);
        printMessage(MSG_LD_TARGET_LINE, t, t, "");
        std::string text = "PI Enabled : ";
        if (pi == 0) {
            text += " No \n ";
        } else if (pi <= 7) {
            // This branch sees 1 to 7, so the number is one digit and the line takes 20
            // characters, well within the buffer.
            char line[32];
            snprintf(line, sizeof line, " Yes,PI with type %d\n", pi);
            text += line;
        } else if (pi == 8) {
            text += " Yes,Proprietary type\n";
        } else {
            text += " Unknown \n";
        }
        printMessage(MSG_TEXT, text.c_str());
        return 0;
    }
    case TOKEN_NAME: {
        char* name = nullptr;
        vd->getName(&name);
        printMessage(MSG_LD_NAME, number, t, t, name ? name : "");
        return 0;
    }
    default:
        printMessage(MSG_INVALID_OPTION);
        return -1;
    }
}

// Changes one drive in a fixed order: disk-cache restriction, load, setter, commit. Setter
// failures come back as -1, except those of the PI case, which keep their own status; the commit
// status is returned as it is. process() relies on this difference to decide whether to go on.
int LdPropertyCp::setProperty(RaidManager* manager, Adapter* adapter, VirtualDisk* vd, LdPropParsedObject* po,
                              int number) {
    const int t = vdTargetId(vd);
    const u16 property = po->getProperty();
    if (property == TOKEN_DSKCACHE_EN || property == TOKEN_DSKCACHE_DIS) {
        u8 blocked = 0;
        int status = adapter->getBlockSSDWriteCacheChange(&blocked);
        if (status != 0) {
            printMessage(MSG_TEXT, "Fail To Get Adapter blockSSDWriteCacheChange bit. AdpID = ");
            printMessage(MSG_NUMBER, number);
            printMessage(MSG_NEWLINE);
            return status;
        }
        // While the controller blocks the change, one solid-state member is enough to refuse it
        // for the whole drive. A member whose media type cannot be read does not count as solid
        // state. This runs before the drive's properties are loaded, so a refusal leaves no change
        // half made.
        if (blocked) {
            ArrayList<PhysicalDevice*> pds(kVdPdListRoom);
            if ((status = manager->getVdPds(&pds, u8(t))) != 0) {
                printMessage(MSG_TEXT, "Fail To Get Pd List in LD. AdpID =");
                printMessage(MSG_NUMBER, number);
                printMessage(MSG_NEWLINE);
                return status;
            }
            for (u32 i = 0; i < pds.size(); ++i) {
                u8 media = 0;
                if (pds.get(i) && pds.get(i)->getMediaType(&media) == 0 && media == kSolidState) {
                    printMessage(MSG_TEXT, "Not Allowed To Change Disk Cache Policy. AdpID =");
                    printMessage(MSG_NUMBER, number);
                    printMessage(MSG_NEWLINE);
                    return -1;
                }
            }
        }
    }
    if (vd->loadInfo() != 0) {
        printMessage(MSG_TEXT, "\nbeginUpdate() failed on Vd object\n");
        return -1;
    }
    u8 cache = 0;
    // The setter takes the whole policy byte, so the current default is read first and used as the
    // base. Without it, changing the read policy would wipe the write and I/O bits.
    vd->getDefaultCachePolicy(&cache);
    std::string description;
    int status = 0;
    bool handled = false;
    for (const CacheChange& c : kCacheChanges) {
        if (c.token == property) {
            // With cache 0x61 and the read-ahead row, 0x61 & ~0x0C stays 0x61 and | 0x04 gives
            // 0x65: only the read policy has changed.
            status = vd->setDefaultCachePolicy(u8((cache & ~c.clear) | c.set));
            description = c.description;
            handled = true;
        }
    }
    for (const ValueChange& c : kValueChanges) {
        if (c.token == property) {
            status = (vd->*c.set)(c.value);
            description = c.description;
            handled = true;
        }
    }
    // The properties left over need a check, a name or an operation of their own and do not fit
    // the tables.
    if (!handled) {
        switch (property) {
        case TOKEN_WB:
            description = "Write Policy to WriteBack";
            // An immediate request needs a ready battery first, and otherwise nothing is set. A
            // deferred one stores the bit regardless and uses the check only to print that
            // write-back does not take effect yet.
            if (po->getImmediate()) {
                status = writeBackReady(manager, adapter, number);
                if (status == 0) {
                    status = vd->setDefaultCachePolicy(u8(cache | 0x01));
                }
            } else {
                status = vd->setDefaultCachePolicy(u8(cache | 0x01));
                if (status == 0 && writeBackReady(manager, adapter, number) != 0) {
                    printMessage(MSG_WB_NOT_IMMEDIATE, number);
                }
            }
            break;
        case TOKEN_NAME: {
            // The buffer serves the message only, and snprintf cuts a longer text to fit. The
            // drive gets the full name from the parsed object.
            char text[100];
            snprintf(text, sizeof text, "name to %s", po->getName().c_str());
            description = text;
            // A name of 15 characters passes and one of 16 gives -1 without reaching the drive.
            status = po->getName().size() < kNameLimit ? vd->setName(po->getName().c_str()) : -1;
            break;
        }
        case TOKEN_CONSISTENT:
        case TOKEN_INCONSISTENT:
            description = property == TOKEN_CONSISTENT ? "target Consistent" : "target Inconsistent";
            // The operation is sent at once, yet the case still runs into the common commit below,
            // which prints the result line.
            status = vd->sendPrivateLdOp(property == TOKEN_CONSISTENT ? 1 : 0);
            break;
        case TOKEN_DSBLPI:
            description = "PI Disabled";
            if (!adapterSays(adapter, &Adapter::isPISupported)) {
                printPiNotSupported();
                return -1;
            }
            // A failure here prints its own text and returns the raw status, bypassing the general
            // message below. Since 1 and 12 are not -1, process() goes on to the next drive after
            // them.
            status = vd->disableProtectionInfo();
            if (status != 0) {
                printMessage(MSG_ADAPTER_TEXT, number,
                             status == 1    ? "PI is not enabled on LD."
                             : status == 12 ? "TargetId is invalid."
                                            : "Set PI Disable Failed.");
                return status;
            }
            break;
        default:
            printMessage(MSG_INVALID_OPTION);
            return -1;
        }
    }
    // Any setter failure becomes -1, which stops the walk in process(). Nothing is committed for
    // this drive.
    if (status != 0) {
        printMessage(MSG_LD_SET_PROPERTY_FAILED, number);
        return -1;
    }
    status = vd->commitProperties();
    if (status == 0) {
        printMessage(MSG_LD_SET_SUCCESS, description.c_str(), number, t, t);
    } else {
        printMessage(MSG_LD_SET_FAILED, description.c_str(), number, t);
    }
    return status;
}

// Handles at most one drive: the first match is passed on and its result returned, so later drives
// in the same state are left as they are.
int LdPropertyCp::removeBlocked(const LdListWalk& walk, int number) {
    const bool allDrives = walk.isAll();
    for (u32 i = 0; i < walk.size(); ++i) {
        u8 targetId = 0;
        VirtualDisk* vd = nullptr;
        // The pointer is preset to null and tested below, so a position that yields no drive is
        // passed over without a message.
        walk.at(i, &targetId, &vd);
        u8 offline = 0;
        u8 access = 0;
        u8 current = 0;
        // A drive qualifies when it is blocked now (3), is not configured as blocked, and its
        // offline flag is 1. A failed read of one of these values disqualifies it.
        if (vd == nullptr || vd->getLdParam18(&offline) != 0 || vd->getAccessPolicy(&access) != 0 ||
            vd->getLdParam19(&current) != 0 || access == 3 || current != 3 || offline != 1) {
            continue;
        }
        return removeBlockedAccessReported(vd, allDrives, number, vdTargetId(vd));
    }
    printMessage(MSG_TEXT, "Access Policy is not Blocked on Vd object or SSCD is not Offline \n");
    return 0;
}

// One body serves both commands. The controller-wide conditions are settled first, then the drives
// are walked and each goes to setProperty() or showProperty().
int LdPropertyCp::process(CpController* unit, ParsedObject* parsed) {
    const int number = unitControllerNumber(unit);
    LdPropParsedObject* po = parsedAs<LdPropParsedObject>(parsed, unit, "ldPropPoPtr");
    if (po == nullptr) {
        return -1;
    }
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    Adapter* adapter = requireAdapter(unit);
    if (adapter == nullptr) {
        return -1;
    }
    const u16 property = po->getProperty();
    const bool set = po->getCommandId() == TOKEN_SET_LDPROPERTY;
    // Controller support for the disk cache policy is asked once, before any drive is touched. The
    // restriction that depends on a drive's members is checked per drive in setProperty().
    if (set && (property == TOKEN_DSKCACHE_EN || property == TOKEN_DSKCACHE_DIS)) {
        u8 supported = 1;
        if (adapter->isDiskCachePolicySupported(&supported) != 0) {
            printMessage(MSG_OPERATION_FAILED, number, "LD properties");
            return -1;
        }
        if (supported == 0) {
            printMessage(MSG_LD_CHANGE_NOT_SUPPORTED, "DiskCache Policy", number);
            return -1;
        }
    }
    u8 vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(MSG_VD_COUNT_FAILED, number);
        return -1;
    }
    if (vdCount == 0) {
        printMessage(MSG_TEXT, "No Logical drive configured.\n");
        return -1;
    }
    List<VirtualDisk*>* list = nullptr;
    if (manager->getVdList(&list) != 0 || list == nullptr) {
        printMessage(MSG_GET_FAILED, "VD object");
        return -1;
    }
    manager->sortVdList(list);
    const LdListWalk walk(manager, po, list, vdCount);
    // This property must be taken out before the loop. setProperty() has no entry for it and would
    // answer with the invalid-option message.
    if (set && property == TOKEN_REMOVE_BLKACCESS) {
        return removeBlocked(walk, number);
    }
    int result = 0;
    for (u32 i = 0; i < walk.size(); ++i) {
        // A position without a usable drive is skipped and leaves result as the previous drive set
        // it.
        VirtualDisk* vd = walk.drive(i, number, set);
        if (vd == nullptr) {
            continue;
        }
        result = set ? setProperty(manager, adapter, vd, po, number) : showProperty(adapter, vd, property, number);
        // Showing stops at the first status other than 0. Changing stops only at -1, so a commit
        // that fails with another status, 12 for example, still lets the remaining drives be
        // tried.
        if (result != 0 && (result == -1 || !set)) {
            return result;
        }
    }
    return result;
}

// Both tokens create the same class; process() tells them apart by the command id of the parsed
// object.
LEGACY_CP_REGISTRATION(LdPropertyCp, TOKEN_SET_LDPROPERTY, TOKEN_GET_LDPROPERTY);
