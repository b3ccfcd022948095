// /cx add vd: virtual drives on fresh drives or in a drive group's free space.
#include "CpMgmt/CmdPro/config/AddVDCp.h"

#include <cstdio>
#include <cstring>

#include "CpMgmt/CmdPro/config/NewVdSettings.h"
#include "CpMgmt/CmdPro/config/SscAssociation.h"
#include "CpMgmt/CmdPro/config/SsdCacheVolume.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ObclSubCommands.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/PdId.h"
#include "core/SizeText.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/PdInfo.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/UnCfgdVdOnFreeSpOnPd.h"
#include "raid/UnCfgdVdOnFreshPd.h"
#include "raid/VirtualDisk.h"

namespace {

// Adds virtual drives by one of three routes: a RAID 0 drive on each disk, an SSD cache volume, or
// drives on a set of arrays. process() first turns the typed options into member fields, which the
// routes and the array builder read, so the parse must come first. On the array route the
// manager's group lookup decides between fresh disks and a group's free space, and further sizes
// go into free space. The association helpers put a drive into the cache pool, either while adding
// it or later for an existing one.
const u8 kNotGiven = 255;
// No afterld= given; any typed number, whole, names one virtual drive.
const int kNoAfterLd = -1;
// Must stay outside the levels that can be typed: applyPowerSaving() recognises those as 0 to 6 or
// 254, and 25 slips past that test as not given.
const u8 kPowerSavingNotGiven = 25;
const u8 kPowerSavingDefault = 0;
const u8 kPowerSavingAuto = 1;
const u8 kPowerSavingMax = 2;
const u8 kPowerSavingMaxNoCache = 6;
const u8 kPowerSavingNone = 254;
const u8 kMediaSsd = 1;
const u8 kWriteThrough = 1;
const u8 kWriteBack = 0;
const u8 kReadAhead = 0;
const u8 kNoReadAhead = 2;
const u8 kPiOn = 8;
const u8 kMfcPerVdPowerSavingBlocked = 0x08;
const u8 kLdPowerSavingsBit = 0x10;   // information byte 1509
const u8 kPowerSaveMaxCacheBit = 0x20; // information byte 1509
const int kStatusInvalidArgs = 3;
const int kStatusInsufficientSpace = 13;
const int kStatusRaidLevel = 30;
const int kStatusNotAllowed = 11;
const int kStatusShortArray = 12;
const int kStatusNoAssociation = 1;
const char kRemaining[] = "REMAINING";


struct PowerWord {
    int token;
    u8 level;
};
const PowerWord kPowerWords[] = {{TOKEN_DEFAULT, kPowerSavingDefault}, {TOKEN_MUXAUTO, kPowerSavingAuto},
                                 {TOKEN_NONE, kPowerSavingNone},       {TOKEN_MAX, kPowerSavingMax},
                                 {TOKEN_MAX_NOCACH, kPowerSavingMaxNoCache}};

// Such drives are refused both as members of an array and as hot spares.
bool isShielded(u16 state) {
    return state == PD_STATE_UNCONFIGURED_SHIELDED || state == PD_STATE_HOT_SPARE_SHIELDED ||
           state == PD_STATE_CONFIGURED_SHIELDED;
}

// A null list holds nothing, so a query that returned no list ends as an unsupported level.
bool listHolds(ArrayList<u8>* list, u8 value) {
    for (u32 i = 0; list != nullptr && i < list->size(); ++i) {
        if (list->get(i) == value) {
            return true;
        }
    }
    return false;
}

// The exponent of a strip of blocks (a power of two); 3 as the error for another count, 0 included.
u32 stripFromBlocks(u16 blocks, u8* exponent) {
    *exponent = 0;
    // Zero has to be caught first: shifting never brings it to 1, so the loop below would not end.
    if (blocks == 0) {
        return kStatusInvalidArgs;
    }
    // Halves until 1 is left and counts the steps: 128 blocks give 7. A count of 96 goes through
    // 48, 24, 12 and 6 to the odd 3 and is refused, with *exponent already at 5.
    while (blocks != 1) {
        if (blocks & 1) {
            return kStatusInvalidArgs;
        }
        blocks >>= 1;
        ++*exponent;
    }
    return 0;
}

// Deletes every drive list of a list of arrays, then the list.
void deleteDriveLists(AddVDCp::ArrayDrives* lists) {
    // The lists are owned here, the drives in them are not. A null argument passes through both
    // the loop test and the delete.
    for (u32 i = 0; lists != nullptr && i < lists->size(); ++i) {
        delete lists->get(i);
    }
    delete lists;
}

} // namespace

int deleteSpaceInfoList(ArrayList<ArraySpaceInfo*>* list) {
    return ObCliRootCp::freeOwnedList(list);
}

AddVDCp::AddVDCp(unsigned short variant)
    : ObCliRootCp(variant), arrays(nullptr), allSsd(0), anySsd(0), raidLevel(kNotGiven), stripExponent(kNotGiven),
      writePolicy(0), readPolicy(0), pdCache(0), cachedBadBbu(0), powerSaving(kPowerSavingNotGiven), ioPolicy(1),
      stripError(0), driveCount(0), arrayCount(0), drivesPerArray(0), nameIndex(0), command(nullptr) {}

AddVDCp::~AddVDCp() {
    deleteArrays();
}

ArrayList<unsigned short>* AddVDCp::getTokens() {
    static const unsigned short kIds[] = {TOKEN_CPID_ADD_VD};
    return newIdListOf(kIds);
}

CommandProcessor* AddVDCp::create(unsigned short variant) {
    return new AddVDCp(variant);
}

// Clears the pointer so that a later buildArrays() or the destructor does not delete the same
// lists again.
void AddVDCp::deleteArrays() {
    deleteDriveLists(arrays);
    arrays = nullptr;
}

int AddVDCp::setCommandStatus(int status, const std::string& text) {
    return ObCliRootCp::setCommandStatus(status, text, commandStatusTexts(STATUS_TEXTS_ADD_VD));
}

// The two id types take their parts in opposite order: __pdId is built from slot and enclosure,
// EnclSlotId from enclosure and slot. Without a manager the result is null.
PhysicalDevice* AddVDCp::getPdByPdId(const __pdId& id) {
    EnclSlotId position(id.enclosure, id.slot);
    return raidManager ? raidManager->getPdBySlot(&position) : nullptr;
}

// The index counts through the typed drives and enclosures in parallel. A drive that is not found
// leaves *out null with a return of 0, so callers must test the pointer as well as the status.
int AddVDCp::namedDrive(CpController*, ObjectListView& objects, u32 index, PhysicalDevice** out) {
    *out = nullptr;
    u8 slot = 0;
    u16 enclosure = 0;
    if (driveAddressOf(objects.getObject(TOKEN_OBJ_PD, index), objects.getObject(TOKEN_OBJ_ENCLOSURE, index),
                       &enclosure, &slot)) {
        *out = getPdByPdId(__pdId(slot, enclosure));
    }
    return 0;
}

// Asks whether fresh drives may take another virtual drive. A failed query passes its own status
// on, while a plain refusal gives 11.
int AddVDCp::checkNewConfig() {
    u8 allowed = 0;
    u8 nonPi = 0;
    int status = raidManager->canAddVdOnFreshPds(&allowed, &nonPi);
    if (status != 0) {
        return setCommandStatus(status);
    }
    return allowed ? 0 : setCommandStatus(kStatusNotAllowed, "Configuration not allowed");
}

// Fills the fields that later steps read. Contradicting options end here with -1, but a bad strip
// size or an unknown RAID level is just recorded and refused later, when the route and the sector
// size are known.
int AddVDCp::parseOptions(CmdObject* cmd) {
    ObjectListView objects(cmd->getObjectList());
    auto has = [&](u32 token) { return objects.countObjects(token) != 0; };
    driveCount = 0;
    const u32 groups = objects.countObjects(TOKEN_DG);
    for (u32 i = 0; i < groups; ++i) {
        // Comparing neighbours is enough to prove the groups equal. Two groups of 4 give a
        // driveCount of 8; a group of 4 followed by one of 3 is refused.
        const int count = getObjectNumber(objects.getObject(TOKEN_DG, i));
        if (i > 0 && count != getObjectNumber(objects.getObject(TOKEN_DG, i - 1))) {
            return setCommandStatus(-1, "Array size mismatch");
        }
        driveCount += u32(count);
    }
    for (u32 i = 0; i < objects.countObjects(TOKEN_NAME); ++i) {
        if (objects.getObject(TOKEN_NAME, i)->getValue().size() > UnConfiguredVd::kMaxNameLength) {
            return setCommandStatus(-1, "VD name cannot exceed 15 characters");
        }
    }
    if ((has(TOKEN_WB) && has(TOKEN_WT)) || (has(TOKEN_RA) && has(TOKEN_RAN)) || (has(TOKEN_DIO) && has(TOKEN_CIO)) ||
        (has(TOKEN_CACHE_BADBBU) && has(TOKEN_CACHE_BADBBU_NO))) {
        return setCommandStatus(-1, "Invalid combination of caching option");
    }
    // A typed count per array regroups the drives, whatever groups they were typed in: two groups
    // of 4 with 2 per array become four arrays of 2. With 3 per array the remainder of 8 / 3 is 2,
    // and the command is refused.
    drivesPerArray = has(TOKEN_PD_PER_ARRAY) ? u32(getObjectNumber(objects.getObject(TOKEN_PD_PER_ARRAY, 0))) : 0;
    if (drivesPerArray != 0) {
        if (driveCount % drivesPerArray != 0) {
            return setCommandStatus(-1, "PD per array doesn't match with the specifed arrays");
        }
        arrayCount = driveCount / drivesPerArray;
    } else {
        arrayCount = groups;
        if (groups != 0) {
            drivesPerArray = u32(getObjectNumber(objects.getObject(TOKEN_DG, 0)));
        }
    }
    raidLevel = kNotGiven;
    if (has(TOKEN_RAID_TYPE)) {
        // A level without a code stays not given: both are 255.
        static_assert(kNotGiven == UnConfiguredVd::kNoRaidLevel, "one code for no RAID level");
        raidLevel = newvd::raidLevelCode(getObjectNumber(objects.getObject(TOKEN_RAID_TYPE, 0)));
    }
    const bool velotier = has(TOKEN_VELOTIER);
    // The option each needs RAID 0 to be typed: without a type raidLevel is 255, which fails this
    // test as well.
    if (has(TOKEN_EACH) && (raidLevel != 0 || has(TOKEN_SIZE) || has(TOKEN_PD_PER_ARRAY) || has(TOKEN_AFTERLD) ||
                            velotier || has(TOKEN_HOTSPARE) || has(TOKEN_FORCE))) {
        return setCommandStatus(-1, "Invalid attributes specified with option each");
    }
    stripError = 0;
    stripExponent = kNotGiven;
    const u16 strip = has(TOKEN_STRPSZ) ? u16(getObjectNumber(objects.getObject(TOKEN_STRPSZ, 0))) : 0;
    // Both 0 and 0xFFFF count as no strip size. The typed size is in KB, or two 512-byte blocks
    // each: 64 gives 128 blocks and the exponent 7. An error is stored and not returned, because
    // process() repeats the conversion for drives with another sector size.
    if (strip != 0 && strip != 0xFFFF) {
        stripError = stripFromBlocks(u16(strip * 2), &stripExponent);
    }
    Adapter* adapter = nullptr;
    // Later steps use the manager and the adapter without a null test of their own; process()
    // relies on this one.
    if (raidManager == nullptr || raidManager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        return setCommandStatus(-1);
    }
    if (velotier && raidLevel != 0 && raidLevel != 1) {
        return setCommandStatus(-1, "Invalid RAID level specifed for creating velotier VD");
    }
    // A cache volume starts as write-through whatever the controller's default is. A typed
    // write-back still replaces it below, and addSscVd() then asks whether the controller can do
    // it.
    if (velotier) {
        writePolicy = kWriteThrough;
    } else {
        adapter->getDefaultWritePolicy(&writePolicy);
        if (has(TOKEN_WT)) {
            writePolicy = kWriteThrough;
        }
    }
    if (has(TOKEN_WB)) {
        writePolicy = kWriteBack;
    }
    // The controller's default is read first so that a typed option can replace it. Typing both
    // read options was refused above, so the order of the two tests has no effect.
    adapter->getDefaultReadPolicy(&readPolicy);
    if (has(TOKEN_RAN)) {
        readPolicy = kNoReadAhead;
    }
    if (has(TOKEN_RA)) {
        readPolicy = kReadAhead;
    }
    pdCache = 0;
    if (has(TOKEN_PDCACHE)) {
        const int word = getObjectNumber(objects.getObject(TOKEN_PDCACHE, 0));
        // On is 1, off is 2, and another word gives 0, the same value as when the option is
        // absent.
        pdCache = word == TOKEN_ON ? 1 : word == TOKEN_OFF ? 2 : 0;
    }
    ioPolicy = has(TOKEN_CIO) ? 0 : 1;
    cachedBadBbu = has(TOKEN_CACHE_BADBBU) ? 1 : 0;
    powerSaving = kPowerSavingNotGiven;
    if (has(TOKEN_HDL)) {
        const int word = getObjectNumber(objects.getObject(TOKEN_HDL, 0));
        // A word without a row leaves the level at 25, as if none had been typed.
        for (const PowerWord& p : kPowerWords) {
            if (p.token == word) {
                powerSaving = p.level;
            }
        }
    }
    return 0;
}

// Replaces the exponent that the parse computed for 512-byte sectors, and clears the error stored
// with it. With 4096-byte sectors 64 KB is 16 sectors, so the exponent is 4 and not 7; 2 KB comes
// out as 0 sectors and stores error 3 in stripError. The return value is 0 even then.
int AddVDCp::setStripForSectorSize(CmdObject* cmd, u8* exponent, u16 sectorSize) {
    ObjectListView objects(cmd->getObjectList());
    stripError = 0;
    u8 result = kNotGiven;
    const u16 strip =
        objects.countObjects(TOKEN_STRPSZ) ? u16(getObjectNumber(objects.getObject(TOKEN_STRPSZ, 0))) : 0;
    if (strip != 0 && strip != 0xFFFF) {
        const u32 sector = sectorSize == 0 ? 512 : sectorSize;
        stripError = stripFromBlocks(u16(u32(strip) * 1024 / sector), &result);
    }
    *exponent = result;
    return 0;
}

// Drops the previous arrays and looks the typed drives up again, so it can be repeated after a
// refresh. When it fails midway, the arrays finished so far stay in the member until the next
// rebuild or the destructor.
int AddVDCp::buildArrays(CpController* unit, CmdObject* cmd) {
    deleteArrays();
    allSsd = 0;
    anySsd = 0;
    ObjectListView objects(cmd->getObjectList());
    if (objects.countObjects(TOKEN_DG) == 0) {
        return -1;
    }
    arrays = new ArrayDrives(4);
    // Runs on across the arrays and does not restart for each: with 4 drives per array the second
    // one begins at typed drive 4.
    u32 k = 0;
    for (u32 a = 0; a < arrayCount; ++a) {
        ArrayList<PhysicalDevice*>* drives = new ArrayList<PhysicalDevice*>(4);
        if (isAllObjects(objects.getObject(TOKEN_OBJ_PD, 0))) {
            delete drives;
            return setCommandStatus(-1, "No support for auto physical drive selection");
        }
        u32 ssdCount = 0;
        for (u32 d = 0; d < drivesPerArray; ++d) {
            PhysicalDevice* pd = nullptr;
            int status = namedDrive(unit, objects, k, &pd);
            if (status != 0) {
                delete drives;
                return status;
            }
            // A missing drive just ends the row; the size test after the loop turns the short row
            // into status 12.
            if (pd == nullptr) {
                break;
            }
            u8 media = 0;
            if (pd->getMediaType(&media) == 0 && media == kMediaSsd) {
                ++ssdCount;
            }
            u16 state = 0;
            if (pd->getFirmwareState(&state) == 0 && isShielded(state)) {
                delete drives;
                return setCommandStatus(-1, "Some of the specified phisical drives cannot be used for "
                                            "configuration in their current state");
            }
            drives->add(pd);
            ++k;
        }
        if (drives->size() != drivesPerArray) {
            delete drives;
            return kStatusShortArray;
        }
        if (ssdCount > 0) {
            anySsd = 1;
        }
        allSsd = ssdCount == drives->size() ? 1 : 0;
        // From here on the member owns the row. The exits above still have to delete it
        // themselves.
        arrays->add(drives);
    }
    return 0;
}

// The typed value counts 512-byte blocks, so half of it is the size in KB: 2097152 blocks become
// 1048576. For the word REMAINING the number comes from applySize(), which must have run on the
// same option before.
void AddVDCp::addSizeRow(KeyValue* sizeOption, int status, bool first) {
    json::Object row;
    const u64 blocks = u64(sizeOption->getInt64Value());
    row["VD"] = sizeText(blocks / 2);
    row["ErrCd"] = json::Integer(long(status));
    if (status == 0) {
        row["Status"] = "Success";
        row["Description"] = "None";
    } else {
        // The firmware's own text comes first. The fallbacks set -2 apart, because there the drive
        // was made and just handing it to the system failed.
        std::string text = getFwStatusText(status);
        if (text.empty()) {
            text = status == -2 ? (first ? "Failed while adding the configuration to OS" : "Failed exposing to OS")
                                : "VD Add Failed";
        }
        row["Status"] = "Failed";
        row["Description"] = text;
    }
    detailedStatus->Insert(row);
}

// The order of the steps matters: the options give the array layout, the arrays must exist before
// the group lookup, and that lookup decides where the drive goes. With each, buildArrays() is left
// out because addRaid0PerDrive() sets up its own array for every drive.
int AddVDCp::process(CpController* unit, ParsedObject* parsed) {
    command = parsedAs<CmdObject>(parsed);
    if (command == nullptr) {
        return setCommandStatus(-1);
    }
    raidManager = unitRaidManager(unit);
    cpController = unit;
    ObjectListView objects(command->getObjectList());
    auto has = [&](u32 token) { return objects.countObjects(token) != 0; };
    if (!allSelectedDrivesExist(&objects)) {
        return setCommandStatus(-1, "Invalid PDs specified");
    }
    int status = parseOptions(command);
    if (status != 0) {
        return status;
    }
    // Can use the manager without a test, since parseOptions() has refused a null one. The refresh
    // comes before the drives are looked up for the arrays.
    raidManager->refresh();
    if (!has(TOKEN_EACH)) {
        status = buildArrays(unit, command);
        if (status != 0) {
            return setCommandStatus(status);
        }
    }
    if (has(TOKEN_VELOTIER)) {
        return setCommandStatus(addSscVd(unit, command));
    }
    Adapter* adapter = nullptr;
    raidManager->getAdapter(&adapter);
    u8 piSupported = 0;
    status = adapter->isPISupported(&piSupported);
    if (status != 0) {
        return setCommandStatus(status);
    }
    if (has(TOKEN_PI) && !piSupported) {
        return setCommandStatus(-1, "Adapter Doesn't support PI");
    }
    const int typeNumber = has(TOKEN_RAID_TYPE) ? getObjectNumber(objects.getObject(TOKEN_RAID_TYPE, 0)) : 0;
    // Types from 10 upwards span several arrays and need at least two: type 10 with one group of 4
    // ends with status 30, with two groups of 2 it passes.
    if (!has(TOKEN_EACH) && (raidLevel == kNotGiven || (typeNumber >= 10 && arrayCount < 2))) {
        return setCommandStatus(kStatusRaidLevel, "Invalid RAID level");
    }
    if (has(TOKEN_SIZE) && arrayCount >= 2) {
        u8 slicing = 0;
        adapter->isSlicingSpannedArraysSupported(&slicing);
        if (!slicing) {
            return setCommandStatus(kStatusInvalidArgs, "Slicing not allowed");
        }
    }
    if (allSsd && (powerSaving == kPowerSavingMax || powerSaving == kPowerSavingMaxNoCache)) {
        return setCommandStatus(-1, "Invalid power savings level input");
    }
    if (has(TOKEN_EACH)) {
        return addRaid0PerDrive(unit, command);
    }
    // The exponent from the parse is right for 512-byte sectors alone. Other sizes need it
    // recomputed before a plan takes it over.
    u16 sector = 0;
    PhysicalDevice* first = arrays->size() ? arrays->get(0)->get(0) : nullptr;
    if (first && first->getSectorSize(&sector) == 0 && sector != 0 && sector != 512) {
        setStripForSectorSize(command, &stripExponent, sector);
    }
    DiskGroup* dg = nullptr;
    // dg stays null when the drives belong to no group. That decides the route below: fresh
    // drives, or free space in the group that was found.
    int e = raidManager->findDiskGroupForSpans(reinterpret_cast<List<ArrayList<PhysicalDevice*>*>*>(arrays), &dg);
    // Translates the lookup's codes into command statuses: 1 becomes 11, 2 becomes 38, 9 stays 9,
    // and other codes become 3.
    auto groupFailure = [](int code) { return code == 1 ? 11 : code == 2 ? 38 : code == 9 ? 9 : 3; };
    if (e != 0) {
        return setCommandStatus(groupFailure(e));
    }
    int after = has(TOKEN_AFTERLD) ? getObjectNumber(objects.getObject(TOKEN_AFTERLD, 0)) : kNoAfterLd;
    const bool sized = has(TOKEN_SIZE);
    VdIdZed* newId = nullptr;
    u32 start = 0;
    status = 0;
    if (dg == nullptr) {
        if ((status = checkNewConfig()) != 0) {
            return status;
        }
        status = addVdOnFreshDrives(unit, &newId, command);
        if (sized) {
            addSizeRow(objects.getObject(TOKEN_SIZE, 0), status, true);
        }
        // After -2 or -3 the virtual drive exists and a later step failed, which is handing it to
        // the system or adding it to the cache pool. The remaining sizes therefore still go ahead.
        if (status != 0 && status != -2 && status != -3) {
            delete newId;
            return setCommandStatus(status);
        }
        if (status == -3) {
            status = -1;
        }
        // The fresh drives have used up the first size, so the loop begins with the second: of
        // three sizes one is placed here and two in the free space. For an existing group start
        // stays 0 and the loop places all three.
        start = 1;
        if (has(TOKEN_HOTSPARE)) {
            int spares = assignDedicatedSpares(unit, newId, command);
            if (spares != 0) {
                if (sized) {
                    json::Object row;
                    std::string fw = getFwStatusText(spares);
                    row["VD"] = sizeText(u64(objects.getObject(TOKEN_SIZE, 0)->getInt64Value()) / 2);
                    row["ErrCd"] = json::Integer(long(spares));
                    row["Status"] = "Failed";
                    row["Description"] = (fw.empty() ? std::string() : fw + ", ") + "Failed assigning hotspare";
                    detailedStatus->Insert(row);
                }
                delete newId;
                return setCommandStatus(spares, "Failed assigning hotspare");
            }
        }
    }
    // Without a size there is one round at most: round 0 for an existing group, and none after
    // fresh drives, where start is already 1.
    const u8 count = sized ? u8(objects.countObjects(TOKEN_SIZE)) : 1;
    for (u32 i = start; i < count; ++i) {
        if (i > 0) {
            raidManager->refresh();
        }
        // Each further drive goes behind the one just made: if that one got target 5, this round
        // looks for space behind 5. The number has to be read before newId is deleted below.
        if (has(TOKEN_AFTERLD) && newId != nullptr) {
            after = newId->getTargetId();
        }
        // The refresh may have changed what the manager knows, so the drives and their group are
        // looked up again and the results of the previous round are not reused.
        if (buildArrays(unit, command) != 0) {
            break;
        }
        e = raidManager->findDiskGroupForSpans(reinterpret_cast<List<ArrayList<PhysicalDevice*>*>*>(arrays), &dg);
        if (e != 0) {
            delete newId;
            return setCommandStatus(groupFailure(e));
        }
        delete newId;
        newId = nullptr;
        status = addVdOnFreeSpace(unit, dg, &newId, u8(i), after, command);
        if (sized) {
            addSizeRow(objects.getObject(TOKEN_SIZE, i), status, false);
        }
        if (status != 0 && status != -2 && status != -3) {
            break;
        }
        if (status == -3) {
            status = -1;
        }
        // Spares are assigned once, after the first drive. On the fresh route that was done before
        // the loop, which then starts at 1 and does not get here.
        if (i == 0 && has(TOKEN_HOTSPARE)) {
            int spares = assignDedicatedSpares(unit, newId, command);
            if (spares != 0) {
                delete newId;
                return setCommandStatus(spares, "Failed assigning hotspare");
            }
        }
    }
    delete newId;
    return setCommandStatus(status);
}

// Treats each drive as an array of its own. A failure on one drive does not stop the others, so
// some may be configured even though the command ends with -1.
int AddVDCp::addRaid0PerDrive(CpController* unit, CmdObject* cmd) {
    ObjectListView objects(cmd->getObjectList());
    Adapter* adapter = nullptr;
    if (raidManager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        return -1;
    }
    u8 allowed = 0;
    u8 nonPi = 0;
    if (raidManager->canAddVdOnFreshPds(&allowed, &nonPi) != 0 || !allowed) {
        return setCommandStatus(-1, "Configuration not allowed");
    }
    std::vector<__pdId> ids;
    // Also true when all is typed: the drives then come from the unconfigured list but still get
    // their rows. With no drive object the same list is used and no rows are written.
    const bool named = objects.countObjects(TOKEN_OBJ_PD) != 0;
    if (!named || isAllObjects(objects.getObject(TOKEN_OBJ_PD, 0))) {
        List<PhysicalDevice*>* free = nullptr;
        if (raidManager->getUnconfiguredPdList(&free) == 0 && free != nullptr) {
            for (u32 i = 0; i < free->size(); ++i) {
                u8 slot = 0;
                u16 enclosure = 0;
                free->get(i)->getSlotNumber(&slot);
                free->get(i)->getEnclDeviceId(&enclosure);
                ids.push_back(__pdId(slot, enclosure));
            }
        }
    } else {
        // Every drive named exists (checked when the command began).
        for (u32 i = 0; i < objects.countObjects(TOKEN_OBJ_PD); ++i) {
            u8 slot = 0;
            u16 enclosure = 0;
            if (driveAddressOf(objects.getObject(TOKEN_OBJ_PD, i), objects.getObject(TOKEN_OBJ_ENCLOSURE, i),
                               &enclosure, &slot)) {
                ids.push_back(__pdId(slot, enclosure));
            }
        }
    }
    if (ids.empty()) {
        return setCommandStatus(-1, "Couldn't find configurable PDs");
    }
    bool failed = false;
    for (const __pdId& id : ids) {
        PhysicalDevice* pd = getPdByPdId(id);
        u8 good = 0;
        if (pd != nullptr) {
            pd->isUnconfiguredGood(&good);
        }
        json::Object row;
        row["Drive"] = pdIdToText(id);
        // The state is asked for just before use, because the ids were collected before the
        // earlier rounds changed the configuration. A drive that is missing or not good gets a
        // failed row when named; otherwise it is passed over silently.
        if (!good) {
            if (named) {
                row["ErrCd"] = json::Integer(-1);
                row["Status"] = "Failed";
                row["Description"] = "Not Configurable";
                detailedStatus->Insert(row);
                failed = true;
            }
            continue;
        }
        // addVdOnFreshDrives() works from the member arrays, so they are replaced by one array
        // holding this drive. anySsd is set by hand because buildArrays() has not run, and
        // applyDriveCache() needs it.
        deleteArrays();
        arrays = new ArrayDrives(1);
        arrays->add(new ArrayList<PhysicalDevice*>(1));
        arrays->get(0)->add(pd);
        anySsd = 0;
        u8 media = 0;
        if (pd->getMediaType(&media) == 0 && media == kMediaSsd) {
            anySsd = 1;
        }
        VdIdZed* newId = nullptr;
        int status = addVdOnFreshDrives(unit, &newId, cmd);
        delete newId;
        // Lets the next round's lookup see the configuration just written.
        raidManager->refresh();
        if (status != 0) {
            failed = true;
        }
        if (named) {
            row["ErrCd"] = json::Integer(long(status));
            if (status == 0) {
                row["Status"] = "Success";
                row["Description"] = "-";
            } else {
                std::string text = getFwStatusText(status);
                row["Status"] = "Failed";
                row["Description"] = text.empty() ? std::string("Configuration failed on PD") : text;
            }
            detailedStatus->Insert(row);
        }
    }
    if (failed) {
        return setCommandStatus(-1);
    }
    return setCommandStatus(0);
}

// The checks come before the plan is touched, so a refusal leaves its policy as it was. With no
// level typed the plan gets 0 if the controller supports savings on logical drives, else 254.
int AddVDCp::applyPowerSaving(UnConfiguredVd* plan) {
    Adapter* adapter = nullptr;
    raidManager->getAdapter(&adapter);
    u8 mfc = 0;
    if (adapter->getMfcPowerSavingOption(&mfc) != 0) {
        return setCommandStatus(-1, "Failed to read MFC default data from adapter");
    }
    CtrlInfoBlock info;
    std::memset(&info, 0, sizeof info);
    int status = adapter->getControllerInfo(&info);
    if (status != 0) {
        // The power-saving bits would be guessed: stop before anything is written.
        return setCommandStatus(status);
    }
    u8 ps = powerSaving;
    const bool ldSavings = (info.moreCaps & kLdPowerSavingsBit) != 0;
    const bool maxWithCache = (info.moreCaps & kPowerSaveMaxCacheBit) != 0;
    // Lets 25, the mark for not given, pass: without support a typed 0, 2 or 254 is refused, while
    // a command that does not mention power saving goes on.
    if (!ldSavings && (ps <= kPowerSavingMaxNoCache || ps == kPowerSavingNone)) {
        return setCommandStatus(-1, "Adapter does not support Power savings on logical drives");
    }
    // The value 0xFF is not read as flags, although bit 0x08 is set in it.
    if (mfc != 0xFF && (mfc & kMfcPerVdPowerSavingBlocked) && ps != kPowerSavingNotGiven) {
        return setCommandStatus(-1, "Power savings level cannot be selected on per logical drive basis");
    }
    // This refusal must stay ahead of the next step, which turns level 2 into 6. In the other
    // order a typed 2 would be refused here as well.
    if (!maxWithCache && ps == kPowerSavingMaxNoCache) {
        return setCommandStatus(-1, "Invalid power savings level input");
    }
    if (!maxWithCache && ps == kPowerSavingMax) {
        ps = kPowerSavingMaxNoCache;
    }
    if (ps == kPowerSavingNotGiven) {
        ps = ldSavings ? kPowerSavingDefault : kPowerSavingNone;
    }
    plan->setPowerSavingPolicy(ps);
    return 0;
}

// One solid-state drive among the arrays is enough for the block to count. With hard disks alone
// the typed setting is applied even when the controller reports the change as blocked.
int AddVDCp::applyDriveCache(UnConfiguredVd* plan, const char* failureText) {
    Adapter* adapter = nullptr;
    raidManager->getAdapter(&adapter);
    u8 blocked = 0;
    int status = adapter->getBlockSSDWriteCacheChange(&blocked);
    if (status != 0) {
        return setCommandStatus(status, failureText);
    }
    // A blocked change keeps the drives' own cache on solid-state drives.
    plan->setDiskCachePolicy(blocked == 1 && anySsd ? 0 : pdCache);
    return 0;
}

// With no size option the plan takes max. A typed size counts 512-byte blocks and is converted to
// the drives' sectors before it is compared: 2097152 with 4096-byte sectors is divided by 8 and
// becomes 262144.
int AddVDCp::applySize(UnConfiguredVd* plan, KeyValue* sizeOption, u64 max, u16 sectorSize) {
    u64 size = max;
    if (sizeOption != nullptr) {
        if (sizeOption->getValue() == kRemaining) {
            char text[32];
            snprintf(text, sizeof text, "%lld", (long long)max);
            // Writes the number into the command's own option, because addSizeRow() later reads
            // the size from there and could not use the word.
            sizeOption->getValueRef() = text;
        } else {
            size = u64(sizeOption->getInt64Value());
            // The second test keeps the divisor from being 0 when the sector size is below 512.
            if (sectorSize != 0 && sectorSize / 512 != 0) {
                size /= sectorSize / 512;
            }
        }
    }
    if (size > max) {
        return setCommandStatus(kStatusInsufficientSpace, "Insufficient space");
    }
    // The plan must hold the requested size before getActualSize() can work out the usable one. If
    // that call fails, the requested size stands.
    plan->setSize(size);
    u64 actual = size;
    if (plan->getActualSize(&actual) == 0) {
        plan->setSize(actual);
    }
    return 0;
}

// Repeats the request for as long as 85 or 86 comes back. After that a status of 0 is still not
// enough: when drives needed spinning up, at least that many must have done so.
int AddVDCp::spinUpDrives(ArrayDrives* drives) {
    u32 spun = 0;
    u32 needed = 0;
    int status = 0;
    do {
        status = raidManager->spinUpPds(drives, &spun, &needed);
    } while (status == 85 || status == 86);
    if (status != 0) {
        return status;
    }
    if (needed != 0 && spun < needed) {
        return setCommandStatus(-1, "Failed to spinup some of the phisical drives");
    }
    return 0;
}

// Fills a plan from the member arrays and options and lets the manager write it. The caller owns
// *newId and must delete it on a nonzero return too, because it can be set together with -2 or -3.
// Exits before the write leave it null.
int AddVDCp::addVdOnFreshDrives(CpController* unit, VdIdZed** newId, CmdObject* cmd) {
    ObjectListView objects(cmd->getObjectList());
    auto has = [&](u32 token) { return objects.countObjects(token) != 0; };
    *newId = nullptr;
    Adapter* adapter = nullptr;
    raidManager->getAdapter(&adapter);
    ArrayList<u8>* levels = nullptr;
    int status = adapter->getSupportedRaidLevels(&levels);
    u8 piSupported = 0;
    if (status == 0) {
        status = adapter->isPISupported(&piSupported);
    }
    if (status != 0) {
        delete levels;
        return setCommandStatus(status);
    }
    if (has(TOKEN_PI) && !piSupported) {
        delete levels;
        return setCommandStatus(-1, "Adapter Doesn't support PI");
    }
    const bool supported = listHolds(levels, raidLevel);
    delete levels;
    if (!supported) {
        return setCommandStatus(kStatusRaidLevel, "Un-supported RAID level");
    }
    UnCfgdVdOnFreshPd* plan = UnCfgdVdOnFreshPd::create(unit ? unit->getController() : nullptr);
    if (plan == nullptr) {
        return setCommandStatus(-1);
    }
    List<PhysicalDevice*>* candidates = nullptr;
    plan->collectCandidates(&candidates);
    ArrayList<u8>* possible = nullptr;
    // The level must be on two lists: the one the controller supports, tested above, and the one
    // this plan can take.
    status = plan->getPossibleRaidLevels(&possible);
    const bool possibleLevel = listHolds(possible, raidLevel);
    // Noted before the list is deleted, since a missing list and a list without the level end with
    // different texts.
    const bool anyList = possible != nullptr;
    delete possible;
    // Exits go through here once the plan exists. The drive lists hung into it below are deleted
    // first and the pointer is cleared, so the plan is not left with a stale one when it is
    // deleted. A result of 0 with no text returns without touching the command status.
    auto finish = [&](int result, const std::string& text) {
        deleteDriveLists(*plan->getPdList());
        *plan->getPdList() = nullptr;
        delete plan;
        return text.empty() && result == 0 ? result : setCommandStatus(result, text);
    };
    if (status != 0) {
        return finish(status, std::string());
    }
    if (!anyList) {
        return finish(kStatusRaidLevel, std::string());
    }
    if (!possibleLevel) {
        return finish(kStatusRaidLevel, "Un-supported RAID level");
    }
    plan->setRaidLevel(raidLevel);
    // The first array stands for the others, as buildArrays() accepts no array of another length.
    // The limits start at 0, so a maximum that was not filled in refuses the drives.
    const u8 perArray = u8(arrays->get(0)->size());
    u8 minDrives = 0;
    u8 maxDrives = 0;
    adapter->getMinDrivesForRaidLevel(&minDrives, raidLevel);
    adapter->getMaxDrivesForRaidLevel(&maxDrives, raidLevel);
    if (perArray < minDrives || perArray > maxDrives) {
        return finish(kStatusInvalidArgs, "Invalid parameter");
    }
    plan->setPdPerArray(perArray);
    *plan->getPdList() = new ArrayDrives(1);
    bool whole = true;
    for (u32 a = 0; a < arrays->size(); ++a) {
        ArrayList<PhysicalDevice*>* source = arrays->get(a);
        // The row joins the plan's list while still empty, so that finish() also frees it when a
        // check below ends the loop early.
        ArrayList<PhysicalDevice*>* taken = new ArrayList<PhysicalDevice*>(source->size());
        (*plan->getPdList())->add(taken);
        u16 firstSector = 0;
        for (u32 d = 0; d < source->size(); ++d) {
            PhysicalDevice* pd = source->get(d);
            u16 secured = 0;
            u16 sector = 0;
            pd->isSecured(&secured);
            pd->getSectorSize(&sector);
            if (d == 0) {
                firstSector = sector;
            } else if (sector != firstSector) {
                return finish(-1, "Cannot create configuration with disks of different block size.");
            }
            if (has(TOKEN_PI)) {
                u16 eligible = 0;
                if (pd->isPiEligible(&eligible) != 0 || !eligible) {
                    // A drive passed over here leaves its row short, as does the break below. The
                    // comparison of sizes after the inner loop notices it, and the request ends
                    // with 3 without leaving a drive out unannounced.
                    continue;
                }
            }
            if (!plan->checkPdMix(pd) || !plan->canAddPd(pd)) {
                break;
            }
            if (secured == 1 && !has(TOKEN_SED) && !has(TOKEN_FORCE)) {
                return finish(-1, "using SED for not secured VD ! use force to complete the operation.");
            }
            taken->add(pd);
        }
        whole = whole && taken->size() == source->size();
    }
    if (!whole) {
        return finish(kStatusInvalidArgs, std::string());
    }
    // Comes after the drive checks, so that drives refused by them are not spun up.
    status = spinUpDrives(arrays);
    if (status != 0) {
        return finish(status, std::string());
    }
    // An error stored by parseOptions() or setStripForSectorSize() is reported here, before the
    // exponent is used.
    if (stripError != 0) {
        return finish(int(stripError), "Strip size error");
    }
    if (stripExponent != kNotGiven) {
        plan->setStripSize(stripExponent);
    }
    plan->setWritePolicy(writePolicy);
    plan->setReadPolicy(readPolicy);
    plan->setIoPolicy(ioPolicy);
    plan->setCacheWhenBbuBad(cachedBadBbu);
    // The index lives on between calls: with each, the first drive that gets this far takes the
    // first name and the next one the second. It moves on even if no name was typed.
    KeyValue* name = objects.getObject(TOKEN_NAME, nameIndex);
    ++nameIndex;
    if (name != nullptr) {
        plan->setName(name->getValueText());
    }
    if ((status = applyDriveCache(plan, "Fail To Get Adapter blockSSDWriteCacheChange bit.")) != 0) {
        return finish(status, std::string());
    }
    plan->setEncryptionType(has(TOKEN_SED) ? 1 : 0);
    u64 max = 0;
    plan->computeMaxSize(&max);
    // One drive is enough for the sector size of its array, because the loop above refused arrays
    // with mixed sizes. applySize() needs the value to convert a typed size.
    ArrayList<PhysicalDevice*>* last = arrays->get(arrays->size() - 1);
    u16 sector = 0;
    last->get(0)->getSectorSize(&sector);
    if ((status = applySize(plan, objects.getObject(TOKEN_SIZE, 0), max, sector)) != 0 ||
        (status = applyPowerSaving(plan)) != 0) {
        return finish(status, std::string());
    }
    plan->setEnablePi(has(TOKEN_PI) ? kPiOn : 0);
    status = raidManager->addVdFromFreshPlan(plan);
    VdIdZed* id = nullptr;
    // The id has to be taken out before finish() deletes the plan. A null id counts as a failure
    // even if the write reported 0, which then becomes 3.
    plan->getNewVdId(&id);
    *newId = id;
    finish(0, std::string());
    if (id == nullptr) {
        return setCommandStatus(status != 0 ? status : kStatusInvalidArgs);
    }
    // The drive exists by now, so a failed association does not undo it. It replaces the status
    // with -3, and *newId stays set for the caller.
    if (has(TOKEN_CACHEVD) && addVdToCachePool(unit, id->getTargetId()) != 0) {
        status = -3;
    }
    return status;
}

// Chooses a free extent from the first array's space list, finds the same extent in the plan's own
// list and hands that one to the plan. The caller owns *newId, which is set for -2 and -3 as well
// when an id was obtained.
int AddVDCp::addVdOnFreeSpace(CpController* unit, DiskGroup* dg, VdIdZed** newId, u8 index, int after,
                              CmdObject* cmd) {
    *newId = nullptr;
    if (cmd == nullptr) {
        return -1;
    }
    ObjectListView objects(cmd->getObjectList());
    auto has = [&](u32 token) { return objects.countObjects(token) != 0; };
    ArrayList<Array*>* groupArrays = nullptr;
    int status = dg->getArrayList(&groupArrays);
    if (status != 0) {
        return setCommandStatus(status);
    }
    if (groupArrays == nullptr) {
        return setCommandStatus(kStatusInvalidArgs);
    }
    Array* firstArray = groupArrays->size() ? groupArrays->get(0) : nullptr;
    if (firstArray == nullptr) {
        return setCommandStatus(-1);
    }
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
    status = firstArray->getSpaceList(&extents);
    if (status != 0) {
        return setCommandStatus(status);
    }
    if (extents == nullptr) {
        return setCommandStatus(kStatusInvalidArgs);
    }
    ArrayList<ArraySpaceInfo*>* free = nullptr;
    UnCfgdVdOnFreeSpOnPd* plan = nullptr;
    // chosen points into extents and planned into free, so neither list may be deleted before the
    // last use of the plan. Exits after this point therefore go through here.
    auto finish = [&](int result, const std::string& text) {
        delete plan;
        deleteSpaceInfoList(extents);
        deleteSpaceInfoList(free);
        return text.empty() && result == 0 ? result : setCommandStatus(result, text);
    };
    ArraySpaceInfo* chosen = nullptr;
    // Without afterld the first extent that holds no virtual drive is taken. With it, the extent
    // right behind the named drive must be free. Given drive 0, a free extent and drive 1, the
    // value 0 picks the middle extent, while 1 finds nothing behind it and ends with 3.
    for (u32 i = 0; i < extents->size() && chosen == nullptr; ++i) {
        ArraySpaceInfo* extent = extents->get(i);
        VirtualDisk* vd = extent->getVd();
        if (after == kNoAfterLd) {
            if (vd == nullptr) {
                chosen = extent;
            }
            continue;
        }
        if (vd == nullptr || int(vdTargetId(vd)) != after) {
            continue;
        }
        if (i + 1 == extents->size()) {
            break;
        }
        if (extents->get(i + 1)->getVd() != nullptr) {
            return finish(kStatusInvalidArgs, "Insufficient space after specified ld");
        }
        chosen = extents->get(i + 1);
    }
    if (chosen == nullptr) {
        return finish(kStatusInvalidArgs, std::string());
    }
    plan = UnCfgdVdOnFreeSpOnPd::create(unit ? unit->getController() : nullptr, dg);
    if (plan == nullptr) {
        return finish(-1, std::string());
    }
    if (plan->getFreeSpaceInfo(&free) != 0 || free == nullptr || free->size() == 0) {
        return finish(kStatusInvalidArgs, std::string());
    }
    ArraySpaceInfo* planned = nullptr;
    // The plan's list holds extent objects of its own, so the match is made with equals() and not
    // by comparing pointers.
    for (u32 i = 0; i < free->size() && planned == nullptr; ++i) {
        if (free->get(i)->equals(chosen)) {
            planned = free->get(i);
        }
    }
    if (planned == nullptr) {
        return finish(kStatusInvalidArgs, std::string());
    }
    ArrayList<u8>* possible = nullptr;
    plan->getPossibleRaidLevels(&possible);
    const bool possibleLevel = listHolds(possible, raidLevel);
    delete possible;
    if (!possibleLevel) {
        return finish(kStatusRaidLevel, "Invalid RAID level");
    }
    plan->setFreeExtent(planned);
    if (!plan->isOnFreeSpace()) {
        return finish(kStatusInvalidArgs, std::string());
    }
    // Must agree in both directions: an encrypted plan without the sed option is refused, and so
    // is the option on a plan that is not encrypted.
    u8 secure = 0;
    plan->getEncryptionType(&secure);
    if ((secure == 1) != has(TOKEN_SED)) {
        return finish(-1, "Encryption type missmatch");
    }
    if ((status = applyPowerSaving(plan)) != 0) {
        return finish(status, std::string());
    }
    plan->setRaidLevel(raidLevel);
    plan->setEnablePi(has(TOKEN_PI) ? kPiOn : 0);
    // The strip error is checked before the size is worked out, so a bad strip is what gets
    // reported when both are wrong.
    if (stripError != 0) {
        return finish(int(stripError), "Invalid strip size");
    }
    if (stripExponent != kNotGiven) {
        plan->setStripSize(stripExponent);
    }
    u64 max = 0;
    plan->computeMaxSize(&max);
    u16 sector = 0;
    ArrayList<PhysicalDevice*>* firstDrives = nullptr;
    // If no drive can be read the sector size stays 0, and applySize() then takes the typed size
    // without converting it.
    if (firstArray->getPdList(&firstDrives) == 0 && firstDrives != nullptr && firstDrives->size() != 0) {
        firstDrives->get(0)->getSectorSize(&sector);
    }
    if ((status = applySize(plan, objects.getObject(TOKEN_SIZE, index), max, sector)) != 0) {
        return finish(status, std::string());
    }
    // Sizes and names are paired by position: the third size takes the third name, or an empty one
    // when fewer names were typed.
    KeyValue* name = objects.getObject(TOKEN_NAME, index);
    plan->setName(name ? name->getValueText() : "");
    if (writePolicy != kNotGiven) {
        plan->setWritePolicy(writePolicy);
    }
    if (readPolicy != kNotGiven) {
        plan->setReadPolicy(readPolicy);
    }
    plan->setIoPolicy(ioPolicy);
    if (cachedBadBbu != kNotGiven) {
        plan->setCacheWhenBbuBad(cachedBadBbu);
    }
    if ((status = applyDriveCache(plan, "Failed To get adapter blockSSDWriteCacheChange bit")) != 0) {
        return finish(status, std::string());
    }
    status = raidManager->addVdFromFreeSpacePlan(plan);
    VdIdZed* id = nullptr;
    // With another status no id is fetched and *newId stays null. -2 is included because the drive
    // exists although it was not handed to the system.
    if (status == 0 || status == -2) {
        plan->getNewVdId(&id);
    }
    *newId = id;
    // *newId is already set, so after -3 the caller can still use the id and has to delete it.
    if (id != nullptr && has(TOKEN_CACHEVD) && addVdToCachePool(unit, id->getTargetId()) != 0) {
        return finish(-3, "Failed to associate VD with velotier");
    }
    finish(0, std::string());
    return status;
}

// The spares are typed behind the array drives in the same list, so spare k sits at driveCount +
// k: with 8 array drives and a count of 2 they are entries 8 and 9. A missing or zero count
// assigns nothing and returns 0.
int AddVDCp::assignDedicatedSpares(CpController* unit, VdIdZed* newId, CmdObject* cmd) {
    ObjectListView objects(cmd->getObjectList());
    const u32 n = objects.countObjects(TOKEN_HOTSPARE)
                      ? u32(getObjectNumber(objects.getObject(TOKEN_HOTSPARE, 0)))
                      : 0;
    if (n == 0) {
        return 0;
    }
    // The virtual drive has just been written, so the manager must read the configuration again
    // before getVd() can find it.
    raidManager->refresh();
    ArrayList<Array*>* spanArrays = nullptr;
    u16 vdSector = 0xFFFF;
    if (newId != nullptr) {
        VirtualDisk* vd = nullptr;
        int status = raidManager->getVd(newId, &vd);
        if (status != 0 || vd == nullptr) {
            return status != 0 ? status : kStatusInvalidArgs;
        }
        ArrayList<Span*>* spans = nullptr;
        status = vd->getSpanList(&spans);
        if (status != 0 || spans == nullptr) {
            return status != 0 ? status : kStatusInvalidArgs;
        }
        // This list belongs to the method and is deleted on the exits below; the arrays it points
        // to are not.
        spanArrays = new ArrayList<Array*>(spans->size());
        for (u32 i = 0; i < spans->size(); ++i) {
            Array* array = nullptr;
            status = spans->get(i)->getArray(&array);
            if (status != 0 || array == nullptr) {
                delete spanArrays;
                return status != 0 ? status : kStatusInvalidArgs;
            }
            spanArrays->add(array);
        }
        vd->getSectorSize(&vdSector);
    }
    int status = 0;
    for (u32 k = 0; k < n; ++k) {
        PhysicalDevice* pd = nullptr;
        int resolved = namedDrive(unit, objects, driveCount + k, &pd);
        if (resolved != 0) {
            delete spanArrays;
            return resolved;
        }
        if (pd == nullptr) {
            break;
        }
        u16 state = 0;
        if (pd->getFirmwareState(&state) == 0 && isShielded(state)) {
            delete spanArrays;
            return setCommandStatus(-1, "Cannot set a disk in Shielded state as hotspare.\n");
        }
        u16 sector = 0;
        pd->getSectorSize(&sector);
        // A spare must have the sector size of the new virtual drive, so a 4096-byte disk is
        // refused for a drive with 512-byte sectors.
        if (sector != vdSector) {
            delete spanArrays;
            return setCommandStatus(-2, "Cannot set a disk with different block size as hotspare.\n");
        }
        // A failure ends the loop, and spares assigned in earlier rounds stay assigned.
        status = pd->makeHotSpare(spanArrays, 1, 0);
        if (status != 0) {
            break;
        }
    }
    delete spanArrays;
    return status;
}

// Makes the cache volume first and associates the named virtual drives afterwards, because
// addVdToCachePool() looks for the cache drive and fails without one. It uses the arrays that
// process() has built.
int AddVDCp::addSscVd(CpController* unit, CmdObject* cmd) {
    ObjectListView objects(cmd->getObjectList());
    Adapter* adapter = nullptr;
    raidManager->getAdapter(&adapter);
    u8 supported = 0;
    u8 full = 0;
    adapter->checkSscCapacity(&supported, &full);
    if (!supported) {
        return setCommandStatus(-1, "SSC is not supported");
    }
    if (full) {
        return setCommandStatus(-1, "Maximum SSC is already configured");
    }
    u8 piSupported = 0;
    int status = adapter->isPISupported(&piSupported);
    if (status != 0) {
        return setCommandStatus(status);
    }
    if (objects.countObjects(TOKEN_PI) == 1 && !piSupported) {
        return setCommandStatus(-1, "Adapter Doesn't support PI");
    }
    if (objects.countObjects(TOKEN_DG) == 0) {
        return -1;
    }
    u8 writeBack = 0;
    adapter->isSscWriteBackSupported(&writeBack);
    // parseOptions() sets write-through for a cache volume unless write-back is typed, so this
    // refuses a typed option and not a controller default.
    if (writePolicy == kWriteBack && !writeBack) {
        return setCommandStatus(-1, "SSC doesn't support WriteBack Mode");
    }
    if (!allSsd) {
        return setCommandStatus(-1, "Some of the PDs specified are not SSD");
    }
    DiskGroup* dg = nullptr;
    if (raidManager->findDiskGroupForSpans(reinterpret_cast<List<ArrayList<PhysicalDevice*>*>*>(arrays), &dg) != 0) {
        return setCommandStatus(-1);
    }
    if (dg == nullptr) {
        if ((status = checkNewConfig()) != 0) {
            return status;
        }
    }
    status = buildSscVd(unit, cmd);
    if (status == -2) {
        return setCommandStatus(-2, "Failed while adding config to OS");
    }
    if (status != 0) {
        return setCommandStatus(status);
    }
    if (objects.countObjects(TOKEN_OBJ_VD) != 0) {
        // Needed so that the lists and the association lookup below include the cache drive just
        // made.
        raidManager->refresh();
        List<VirtualDisk*>* vds = nullptr;
        if (raidManager->getVdList(&vds) != 0 || vds == nullptr) {
            return setCommandStatus(-1);
        }
        raidManager->sortVdList(vds);
        std::vector<int> targets;
        if (isAllObjects(objects.getObject(TOKEN_OBJ_VD, 0))) {
            u8 count = 0;
            raidManager->getVdCount(&count);
            // Bounded by both the list and the manager's own count. Cache drives are left out,
            // since they provide the pool and are not members of it.
            for (u32 i = 0; i < vds->size() && i < count; ++i) {
                if (!vds->get(i)->isSsdCacheVd()) {
                    targets.push_back(vdTargetId(vds->get(i)));
                }
            }
        } else {
            for (u32 i = 0; i < objects.countObjects(TOKEN_OBJ_VD); ++i) {
                targets.push_back(getObjectNumber(objects.getObject(TOKEN_OBJ_VD, i)));
            }
        }
        // The first failure ends the command; drives associated before it stay in the pool.
        for (int target : targets) {
            status = addVdToCachePool(unit, target);
            if (status != 0) {
                return status;
            }
        }
    }
    return setCommandStatus(status);
}

// Hands the options to the shared builder and turns its outcome into a command status. The outcome
// tells whether a volume was written at all; after kVolumeWritten, status holds the result of the
// write, such as the -2 that addSscVd() tests for.
int AddVDCp::buildSscVd(CpController* unit, CmdObject* cmd) {
    ObjectListView objects(cmd->getObjectList());
    if (objects.countObjects(TOKEN_DG) == 0) {
        return setCommandStatus(-1);
    }
    Adapter* adapter = nullptr;
    raidManager->getAdapter(&adapter);
    KeyValue* name = objects.getObject(TOKEN_NAME, 0);
    ssc::VolumeRequest request;
    request.raidLevel = raidLevel;
    request.writePolicy = writePolicy;
    request.drivesPerArray = u8(getObjectNumber(objects.getObject(TOKEN_DG, 0)));
    request.pi = objects.countObjects(TOKEN_PI) != 0;
    request.name = name ? name->getValueText() : nullptr;
    request.arrays = arrays;
    int status = 0;
    VdIdZed* id = nullptr;
    switch (ssc::buildCacheVolume(unit ? unit->getController() : nullptr, raidManager, adapter, request,
                                  &status, &id)) {
    case ssc::kVolumeWritten:
        break;
    case ssc::kVolumeLevel:
        return setCommandStatus(-1, "Unsupported RAID level");
    case ssc::kVolumeRowTooLong:
        return setCommandStatus(-1, "Can't Configure more than Max Row Size");
    case ssc::kVolumePiReadFailed:
        return setCommandStatus(-1, "-");
    case ssc::kVolumePiNotEligible:
        return setCommandStatus(-1, "PD Doesn't support PI");
    case ssc::kVolumeNotWhole:
        return setCommandStatus(kStatusInvalidArgs);
    case ssc::kVolumeNoPlan:
    default:
        return setCommandStatus(-1);
    }
    // A write without an id counts as 3. Otherwise the id can be deleted at once, because the
    // association step finds the cache drive by itself.
    if (id == nullptr) {
        return setCommandStatus(kStatusInvalidArgs);
    }
    delete id;
    return status;
}

// Reads the pool's list of targets, which needs a cache drive and a current cache size other than
// 0. Callers change this list and pass the whole of it to writeAssociation(), so starting from an
// unread list would lose the existing members.
int AddVDCp::readAssociation(const char* noAssociationText, u8* cacheTarget, std::vector<u8>* targets) {
    VirtualDisk* cache = ssc::findCacheVd(raidManager);
    if (cache == nullptr) {
        return setCommandStatus(-1, "Cannot Find any SSCD VD");
    }
    Adapter* adapter = nullptr;
    raidManager->getAdapter(&adapter);
    CtrlInfoBlock info;
    std::memset(&info, 0, sizeof info);
    if (adapter->getControllerInfo(&info) != 0 || info.currentSscSize == 0) {
        return setCommandStatus(-1, noAssociationText);
    }
    *cacheTarget = vdTargetId(cache);
    if (ssc::readAssociation(raidManager, *cacheTarget, targets) != 0) {
        return setCommandStatus(kStatusNoAssociation);
    }
    return 0;
}

int AddVDCp::writeAssociation(const std::vector<u8>& targets) {
    Adapter* adapter = nullptr;
    raidManager->getAdapter(&adapter);
    return ssc::writeAssociation(adapter, targets);
}

// Common start for adding a drive to the pool and for switching its caching. A return of 0 means
// that targetId lies between 0 and 255 and is in the configuration. Callers rely on this when they
// cast it to u8: 256 would otherwise turn into 0 and name another drive.
int AddVDCp::openAssociation(u8 supported, const char* noCacheInUseText, int targetId,
                             std::vector<u8>* targets) {
    if (!supported) {
        return setCommandStatus(-1, "Controller has no SSC support");
    }
    Adapter* adapter = nullptr;
    raidManager->getAdapter(&adapter);
    u8 manual = 0;
    if (adapter->isSscAssociationSupported(&manual) != 0 || manual != 1) {
        return setCommandStatus(-1, "Controller doesn't support manual SSC Association");
    }
    u8 cacheTarget = 0;
    int status = readAssociation(noCacheInUseText, &cacheTarget, targets);
    if (status != 0) {
        return status;
    }
    // Read again: a drive this command has just made is not in the configuration read before. A number
    // beyond a byte names no target.
    if (targetId < 0 || targetId > 0xFF || !raidManager->isVdInConfig(u8(targetId), 1)) {
        return setCommandStatus(-1, "Not a valid VD target ID");
    }
    return 0;
}

int AddVDCp::addVdToCachePool(CpController*, int targetId) {
    Adapter* adapter = nullptr;
    raidManager->getAdapter(&adapter);
    u8 supported = 0;
    u8 full = 0;
    adapter->checkSscCapacity(&supported, &full);
    std::vector<u8> targets;
    int status = openAssociation(supported, "Could not associave VD to cache pool", targetId, &targets);
    if (status != 0) {
        return status;
    }
    // A drive already in the pool is no error here: the list is written back as it was.
    // setSsdCaching() refuses the same case.
    if (!ssc::holds(targets, u8(targetId))) {
        targets.push_back(u8(targetId));
    }
    status = writeAssociation(targets);
    if (status != 0) {
        // Narrowed to a signed byte before it is reported: 255 becomes -1.
        return setCommandStatus(i8(status), "Could not associave VD to cache pool");
    }
    return 0;
}

// Finds the manager itself, so it does not depend on process(). A null unit keeps the controller
// set earlier. The change is made to a local copy of the list first, and the checks that follow
// can still refuse it without anything having been written.
int AddVDCp::setSsdCaching(u8 targetId, u8 enable, CpController* unit) {
    if (unit != nullptr) {
        cpController = unit;
    }
    raidManager = unitRaidManager(cpController);
    Adapter* adapter = nullptr;
    if (raidManager == nullptr || raidManager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        return setCommandStatus(-1);
    }
    u8 supported = 0;
    adapter->isSscSupported(&supported);
    std::vector<u8> targets;
    int status = openAssociation(supported, "Could not associate VD to cache pool", targetId, &targets);
    if (status != 0) {
        return status;
    }
    // The size of the list stands for not found: with the targets 1, 3 and 5, target 3 gives 1 and
    // target 4 gives 3.
    size_t at = targets.size();
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] == targetId) {
            at = i;
        }
    }
    if (!enable && at == targets.size()) {
        return setCommandStatus(-1, "SSD Caching is not enabled for this VD");
    }
    if (enable && at != targets.size()) {
        return setCommandStatus(-1, "SSD Caching is already enabled");
    }
    if (enable) {
        targets.push_back(targetId);
    } else {
        targets.erase(targets.begin() + long(at));
    }
    VdIdZed id(0, targetId, 0xFFFF);
    VirtualDisk* vd = nullptr;
    raidManager->getVd(&id, &vd);
    // Tested before the general permission, so that a cache drive gets a message of its own.
    if (vd != nullptr && vd->isSsdCacheVd()) {
        return setCommandStatus(-1, "VD is part of Cache pool");
    }
    u8 allowed = 0;
    // A drive that cannot be found, a failed query and a plain refusal share one message.
    if (vd == nullptr || vd->isSsdCachingAllowed(&allowed) != 0 || allowed != 1) {
        return setCommandStatus(-1, "SSD Caching is blocked for this VD");
    }
    // Sends the complete list, now one target longer or shorter than the one read.
    status = writeAssociation(targets);
    if (status != 0) {
        return setCommandStatus(i8(status), enable ? "Could not associate VD to cache pool"
                                                   : "Could not disassociate VD from cache pool");
    }
    return 0;
}

OBJECT_SYNTAX_CREATOR(AddVDCp)
