#include "CpMgmt/CmdPro/ForeignCp.h"

#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/Selectors.h"
#include "core/SizeText.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/RmCfg.h"
#include "raid/VirtualDisk.h"

namespace {

const char kLegend[] = "NoVDs - Number of VDs in disk group|DG - Diskgroup";
const char* const kSummaryColumns[] = {"DG", "Type", "State", "Size", "NoVDs"};

void resetRow(json::Object& row) {
    for (const char* column : kSummaryColumns) {
        row[column] = "-";
    }
}

json::UnknownElement memberOf(const json::Object& row, const char* name) {
    json::Object::iterator it = row.Find(name);
    return it == row.End() ? json::UnknownElement(json::Null()) : it->element;
}

} // namespace

ForeignCp::ForeignCp(unsigned short variant) : ObCliRootCp(variant), foreignCount(0) {}

int ForeignCp::process(CpController*, ParsedObject*) {
    setStatus(static_cast<u32>(-1), "Un-supported command");
    return -1;
}

int ForeignCp::showForeignSummary(ObjectListView& objects, u8) {
    RaidManager* manager = raidManager;
    if (manager == nullptr) {
        return -1;
    }
    if (objects.countObjects(TOKEN_ALL) != 0) {
        return -1; // the foreign topology report is not served yet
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
        ArrayList<Array*>* arrays = nullptr;
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (group == nullptr || group->getArrayList(&arrays) != 0 || arrays->size() == 0 || !arrays->get(0) ||
            arrays->get(0)->getVdList(&vds) != 0 || vds == nullptr || vds->size() == 0 || !vds->get(0)) {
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
    List<PhysicalDevice*>* pds = nullptr;
    resetRow(row);
    u32 locked = 0;
    if (manager->getPdList(&pds) == 0 && pds != nullptr) {
        for (u32 i = 0; i < pds->size(); ++i) {
            PhysicalDevice* pd = pds->get(i);
            u8 foreignSecured = 0;
            u8 isLocked = 0;
            if (pd == nullptr || pd->isForeignSecured(&foreignSecured) != 0 || foreignSecured != 1 ||
                pd->isLocked(&isLocked) != 0 || isLocked != 1) {
                continue;
            }
            json::Object pdRow;
            if (pd->addToDriveTable(pdRow) != 0) {
                continue;
            }
            row["Type"] = "DRIVE";
            row["State"] = "Locked";
            row["Size"] = memberOf(pdRow, "Size");
            rows.Insert(row);
            ++locked;
        }
    }
    if (!rows.Empty()) {
        (*responseData)["FOREIGN CONFIGURATION"] = rows;
        (*responseData)["Legacy Message"] = kLegend;
    }
    (*responseData)["Total foreign drive groups"] = json::UnknownElement(groupCount);
    if (locked != 0) {
        (*responseData)["Total Locked Foreign PDs"] = json::UnknownElement(locked);
    }
    return setCommandStatus(0, std::string(), commandStatusTexts(STATUS_TEXTS_FOREIGN));
}
