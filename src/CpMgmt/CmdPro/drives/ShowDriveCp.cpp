// /cx[/ex]/sx show: the drive table with its legend and the detail sections of each drive.
#include "CpMgmt/CmdPro/drives/ShowDriveCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "fwdata/drives/DriveTexts.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// A drive row's message when the drive's own report fails: the status without a text.
const char kNoText[] = "-";
const char kNoHotSpareInfo[] = "Failed to get HSP Info";

// Any doubt counts as unsupported: a failed adapter lookup, a null adapter, a failed query or an
// answer other than 1 gives false. The order of the tests keeps the null adapter from being
// dereferenced.
bool securitySupported(RaidManager* manager) {
    Adapter* adapter = nullptr;
    u8 supported = 0;
    return manager->getAdapter(&adapter) == 0 && adapter != nullptr &&
           adapter->isSecuritySupported(&supported) == 0 && supported == 1;
}

// The getters' statuses are not looked at; enclosure and slot start at 0, so the text is built
// from defined values even if a getter writes nothing.
std::string pathOf(u8 controller, PhysicalDevice* drive) {
    u16 enclosure = 0;
    u8 slot = 0;
    drive->getEnclDeviceId(&enclosure);
    drive->getSlotNumber(&slot);
    return drivePathText(controller, enclosure, slot);
}

} // namespace

ShowDriveCp::ShowDriveCp(unsigned short variant) : ObCliRootCp(variant) {
    operationName = "Show Drive Information";
}

// Picks one of three modes up front and applies it to each drive: key ids, detail sections, or the
// summary table. The word for detail wins when both it and the key id word are given.
int ShowDriveCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    if (!command) {
        setStatus(u32(-1), std::string());
        return -1;
    }
    ObjectListView objects(command->getObjectList());
    const bool detail = objects.countObjects(TOKEN_ALL) != 0;
    const bool keyIds = !detail && objects.countObjects(TOKEN_KEYID) != 0;
    const u8 controller = getControllerId();
    RaidManager* manager = unitRaidManager(unit);
    // Without a manager the drive run fails with its own text.
    if (keyIds && manager && !securitySupported(manager)) {
        // This refusal comes before the drive run, so no drive is queried for its key.
        setStatus(u32(-1), printed("On Controller %d, Security is disabled.", controller));
        return -1;
    }

    // Rows are collected here and attached to the response after the run, because the table is one
    // section shared by the drives.
    json::Array table;
    PhysicalDevice* last = nullptr;
    auto step = [&](PhysicalDevice* drive) -> DriveOutcome {
        if (keyIds) {
            std::string keyId;
            int status = drive->getKeyId(&keyId);
            if (status == 0) {
                json::Object row;
                row["Drive-ID"] = pathOf(controller, drive);
                row["Key-ID"] = keyId;
                responseArray->Insert(row);
            }
            return DriveOutcome::done(status);
        }
        if (!detail) {
            json::Object row;
            int status = drive->addToDriveTable(row);
            // The row goes in even when the drive's report failed, so the table still has a line
            // for that drive.
            table.Insert(row);
            last = drive;
            return DriveOutcome::failed(status, kNoText);
        }
        int status = drive->addDetailedInfo(*responseData);
        // Only global and dedicated spares go on to the hot-spare section; for other drives the
        // detail status is the result.
        if (!drive->isGlobalSpareType() && !drive->isDedicatedSpareType()) {
            return DriveOutcome::failed(status, kNoText);
        }
        // Filled apart from the response, so a failed read leaves no half-built spare section
        // there.
        json::Object spare;
        status = drive->addHotSpareInfo(&spare);
        if (status != 0) {
            return DriveOutcome::failed(status, kNoHotSpareInfo);
        }
        (*responseData)["Drive " + pathOf(controller, drive) + " Hot Spare Information"] = spare;
        return DriveOutcome::done(0);
    };
    int status = runOnDrives(unit, command, step);
    // Set only in table mode, so it also tells whether there is a table to attach. The legend is
    // taken from the last drive listed, which means the drive object must still exist after the
    // run.
    if (last != nullptr) {
        (*responseData)["Drive Information"] = table;
        (*responseData)["Legacy Message"] = last->getTableLegend();
    }
    return status;
}

OBJECT_SYNTAX_CREATOR(ShowDriveCp)
