// Foreign configurations of a controller (/cx/fall show [all] | import [preview] | del): the summary.
#include "CpMgmt/CmdPro/config/ForeignCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/Selectors.h"
#include "core/SizeText.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/RmCfg.h"
#include "raid/VirtualDisk.h"

namespace {

const char kLegend[] = "NoVDs - Number of VDs in disk group|DG - Diskgroup";
const char* const kSummaryColumns[] = {"DG", "Type", "State", "Size", "NoVDs"};
const char* const kLockedColumns[] = {"DG",    "Arr", "Row",  "EID:Slot", "DID", "Type",
                                      "State", "BT",  "Size", "PDC",      "PI",  "SED"};
const char kReadFailed[] = "Failed to read foreign configuration";

void resetRow(json::Object& row) {
    for (const char* column : kSummaryColumns) {
        row[column] = "-";
    }
}

json::UnknownElement memberOf(const json::Object& row, const char* name) {
    json::Object::iterator it = row.Find(name);
    return it == row.End() ? json::UnknownElement(json::Null()) : it->element;
}

// The virtual drives of a drive group's first array; null when any step fails.
ArrayList<VirtualDisk*>* groupVds(DiskGroup* group) {
    ArrayList<Array*>* arrays = nullptr;
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (group == nullptr || group->getArrayList(&arrays) != 0 || arrays == nullptr || arrays->size() == 0 ||
        arrays->get(0) == nullptr || arrays->get(0)->getVdList(&vds) != 0) {
        return nullptr;
    }
    return vds;
}

// Calls take(drive, row) with the drive-table row of each locked foreign drive of the controller; the
// number of drives taken.
template <class Take> u32 forEachLockedForeignPd(RaidManager* manager, Take take) {
    List<PhysicalDevice*>* pds = nullptr;
    u32 taken = 0;
    if (manager->getPdList(&pds) != 0 || pds == nullptr) {
        return 0;
    }
    for (u32 i = 0; i < pds->size(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        u8 foreignSecured = 0;
        u8 isLocked = 0;
        if (pd == nullptr || pd->isForeignSecured(&foreignSecured) != 0 || foreignSecured != 1 ||
            pd->isLocked(&isLocked) != 0 || isLocked != 1) {
            continue;
        }
        json::Object pdRow;
        if (pd->addToDriveTable(pdRow) == 0) {
            take(pdRow);
            ++taken;
        }
    }
    return taken;
}

} // namespace

void ForeignSecurity::read(Adapter* adapter) {
    *this = ForeignSecurity();
    adapter->isSecuritySupported(&supported);
    if (supported) {
        adapter->isLockKeyAssigned(&lockKeyAssigned);
        adapter->isLockKeyFailedOnBoot(&lockKeyFailedOnBoot);
    }
}

ForeignCp::ForeignCp(unsigned short variant)
    : ObCliRootCp(variant), foreignCount(0), allSelected(0), piSupported(0), adapter(nullptr) {}

int ForeignCp::finish(int status, const std::string& text) {
    return setCommandStatus(status, text, commandStatusTexts(STATUS_TEXTS_FOREIGN));
}

int ForeignCp::finishWithTotals(u32 groups, u32 lockedPds) {
    (*responseData)["Total foreign drive groups"] = json::UnknownElement(groups);
    if (lockedPds != 0) {
        (*responseData)["Total Locked Foreign PDs"] = json::UnknownElement(lockedPds);
    }
    return finish(0, std::string());
}

int ForeignCp::process(CpController*, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    if (command == nullptr) {
        setStatus(u32(-1), std::string());
        return -1;
    }
    if (raidManager == nullptr) {
        return finish(-1, "Failed to get RAID Manager Instance.");
    }
    ObjectListView objects(command->getObjectList());
    int status = prepare(objects);
    if (status != 0) {
        return status;
    }
    if (foreignCount == 0) {
        return finish(0, "Couldn't find any foreign Configuration");
    }
    if (objects.countObjects(TOKEN_SHOW) != 0) {
        return showForeignSummary(objects, 1);
    }
    if (objects.countObjects(TOKEN_DEL) != 0) {
        return deleteForeign();
    }
    if (objects.countObjects(TOKEN_PREVIEW) != 0) {
        return showImportPreview();
    }
    if (objects.countObjects(TOKEN_IMPORT) != 0) {
        return importForeign();
    }
    return finish(0, std::string());
}

int ForeignCp::prepare(ObjectListView& objects) {
    security = ForeignSecurity();
    foreignCount = 0;
    allSelected = 0;
    piSupported = 0;
    adapter = nullptr;
    raidManager->refresh();
    if (raidManager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        adapter = nullptr;
        return finish(-1, std::string());
    }
    security.read(adapter);
    KeyValue* keyEntry = objects.getObject(TOKEN_KEY, 0);
    const std::string key = keyEntry ? keyEntry->getValue() : std::string();
    if (!key.empty()) {
        if (!security.supported) {
            return finish(-1, "Encryption is disabled on adapter");
        }
        const int status = adapter->setEscrowKey(key);
        if (status != 0) {
            return finish(status, "Could not set escrow key");
        }
    }
    const i32 count = raidManager->getForeignConfigCount();
    if (count < 0) {
        return finish(-1, std::string()); // the scan failed: no count
    }
    foreignCount = u8(count);
    KeyValue* first = objects.getObject(TOKEN_OBJ_FOREIGN, 0);
    allSelected = isAllObjects(first) ? 1 : 0;
    if (!allSelected) {
        return finish(-1, "Individual frgn cfg display not supported. Use /fall");
    }
    adapter->isPISupported(&piSupported);
    return 0;
}

int ForeignCp::showForeignSummary(ObjectListView& objects, u8) {
    RaidManager* manager = raidManager;
    if (manager == nullptr) {
        return -1;
    }
    if (objects.countObjects(TOKEN_ALL) != 0) {
        return showForeignTopology();
    }
    json::Object row;
    resetRow(row);
    json::Array rows;

    const i32 count = manager->getForeignConfigCount();
    if (count < 0) {
        return -1; // the scan failed
    }
    foreignCount = static_cast<u8>(count);
    if (foreignCount == 0) {
        return 0;
    }
    RmCfg* cfg = nullptr;
    int status = manager->getForeignConfig(&cfg, ALL_FOREIGN_CONFIGS, 1);
    if (status != 0 || cfg == nullptr || cfg->getDiskGroupList() == nullptr) {
        delete cfg;
        return -1;
    }
    List<DiskGroup*>* groups = cfg->getDiskGroupList();
    const u32 groupCount = groups->size();
    for (u32 i = 0; i < groupCount; ++i) {
        DiskGroup* group = groups->get(i);
        ArrayList<VirtualDisk*>* vds = groupVds(group);
        if (vds == nullptr || vds->size() == 0 || !vds->get(0)) {
            continue; // every foreign group carries a virtual drive; skip one that does not
        }
        VirtualDisk* first = vds->get(0);
        json::Object vdRow;
        first->addToVdTable(vdRow);
        u16 sectorSize = 0;
        if (first->getSectorSize(&sectorSize) != 0) {
            sectorSize = 0;
        }
        row["DG"] = json::UnknownElement(i);
        row["Type"] = memberOf(vdRow, "TYPE");
        row["State"] = "Frgn";
        row["Size"] = sizeText(blocksToKb(group->getTotalSize(), sectorSize));
        row["NoVDs"] = json::UnknownElement(vds->size());
        rows.Insert(row);
    }
    delete cfg;

    // The refresh replaces every list and element taken before it.
    manager->refresh();
    adapter = nullptr;
    resetRow(row);
    const u32 locked = forEachLockedForeignPd(manager, [&](const json::Object& pdRow) {
        row["Type"] = "DRIVE";
        row["State"] = "Locked";
        row["Size"] = memberOf(pdRow, "Size");
        rows.Insert(row);
    });
    if (!rows.Empty()) {
        (*responseData)["FOREIGN CONFIGURATION"] = rows;
        (*responseData)["Legacy Message"] = kLegend;
    }
    return finishWithTotals(groupCount, locked);
}

int ForeignCp::importForeign() {
    RmCfg* cfg = nullptr;
    int status = raidManager->getForeignConfig(&cfg, ALL_FOREIGN_CONFIGS, 1);
    if (status != 0) {
        return finish(status, "Couldn't read foreign configuration");
    }
    delete cfg;
    status = raidManager->importForeignConfig(ALL_FOREIGN_CONFIGS);
    const char* text = "Foreign import failed";
    if (status == 0) {
        text = "Successfully imported foreign configuration";
    } else if (status == -2) {
        text = "Successfully imported, failed exposing to OS";
    } else if (security.supported && security.lockKeyFailedOnBoot) {
        text = "Failed to get lock key";
    } else if (security.supported && !security.lockKeyAssigned) {
        text = "FW does not have Security key";
    }
    return finish(status, text);
}

int ForeignCp::deleteForeign() {
    u8 deleted = 0;
    bool failed = false;
    for (u32 i = 0; i < foreignCount; ++i) {
        const int status = raidManager->clearForeignConfig(u8(i - deleted));
        json::Object row;
        row["Foreign Index"] = json::UnknownElement(i);
        row["ErrCd"] = json::UnknownElement(status);
        row["Status"] = status != 0 ? "Failed" : "Success";
        if (status != 0) {
            failed = true;
        } else {
            ++deleted;
        }
        detailedStatus->Insert(row);
    }
    if (failed) {
        return finish(-1, "Could not delete all/some of foreign configuration");
    }
    return finish(0, "Successfully deleted foreign configuration");
}

int ForeignCp::readAllForeign(RmCfg** cfg) {
    const int status = raidManager->getForeignConfig(cfg, ALL_FOREIGN_CONFIGS, 1);
    if (status != 0 || *cfg == nullptr || (*cfg)->getDiskGroupList() == nullptr) {
        delete *cfg;
        *cfg = nullptr;
        return finish(status != 0 ? status : -1, kReadFailed);
    }
    return 0;
}

int ForeignCp::showImportPreview() {
    RmCfg* cfg = nullptr;
    const int status = readAllForeign(&cfg);
    if (status != 0) {
        return status;
    }
    json::Array preview;
    List<DiskGroup*>* groups = cfg->getDiskGroupList();
    u32 n = 0;
    for (; n < groups->size(); ++n) {
        if (groups->get(n) != nullptr) {
            groups->get(n)->printTopology(preview, u8(n), 0, 0);
        }
    }
    delete cfg;
    (*responseData)["FOREIGN PREVIEW"] = preview;
    (*responseData)["Legacy Message"] = DiskGroup::printLegend();
    (*responseData)["Total foreign drive groups"] = json::UnknownElement(n);
    return finish(0, std::string());
}

int ForeignCp::showForeignTopology() {
    RmCfg* cfg = nullptr;
    const int status = readAllForeign(&cfg);
    if (status != 0) {
        return status;
    }
    json::Array topology;
    json::Array vdList;
    List<DiskGroup*>* groups = cfg->getDiskGroupList();
    u32 n = 0;
    for (; n < groups->size(); ++n) {
        DiskGroup* group = groups->get(n);
        ArrayList<VirtualDisk*>* vds = groupVds(group);
        for (u32 v = 0; vds != nullptr && v < vds->size(); ++v) {
            VirtualDisk* vd = vds->get(v);
            if (vd == nullptr) {
                continue;
            }
            json::Object scratch;
            vd->addToVdTableEx(scratch);
            json::Object row;
            row["DG"] = json::UnknownElement(n);
            row["VD"] = json::UnknownElement(u8(vd->getLdRef()));
            row["Size"] = memberOf(scratch, "Size");
            row["Type"] = memberOf(scratch, "TYPE");
            row["Name"] = memberOf(scratch, "Name");
            vdList.Insert(row);
        }
        if (group != nullptr) {
            group->printTopology(topology, u8(n), 0, 1);
        }
    }
    const std::string legend = DiskGroup::printLegend();
    delete cfg;

    raidManager->refresh();
    adapter = nullptr;
    json::Object locked;
    for (const char* column : kLockedColumns) {
        locked[column] = "-";
    }
    locked["FSpace"] = "-";
    const u32 lockedCount = forEachLockedForeignPd(raidManager, [&](const json::Object& pdRow) {
        locked["EID:Slot"] = memberOf(pdRow, "EID:Slt");
        locked["Type"] = "DRIVE";
        locked["Row"] = "-";
        locked["DID"] = memberOf(pdRow, "DID");
        locked["FSpace"] = "-";
        locked["State"] = "Locked";
        locked["Size"] = memberOf(pdRow, "Size");
        topology.Insert(locked);
    });
    if (!topology.Empty()) {
        (*responseData)["Foreign Topology"] = topology;
        (*responseData)["Foreign VD List"] = vdList;
        (*responseData)["Legacy Message"] = legend;
    }
    return finishWithTotals(n, lockedCount);
}

OBJECT_SYNTAX_CREATOR(ForeignCp)
