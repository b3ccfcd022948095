// /cx/dX|dall show: the topology of drive groups and the hot spares.
#include "CpMgmt/CmdPro/config/ShowDgCp.h"

#include <string>

#include "CpMgmt/CmdPro/config/ShowFreeSpaceCp.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"

namespace {

const int kEarlyFailure = 255;
const char kMissingGroups[] = "Some of the mentioned drive groups doesn't exist";

// The hot-spare row's members: a copy of the drive row's member, or the fixed text.
struct SpareColumn {
    const char* name;
    const char* driveMember;
    const char* text;
};
const SpareColumn kSpareColumns[] = {
    {"DG", nullptr, "-"},          {"Arr", nullptr, "-"},       {"Row", nullptr, "-"},
    {"EID:Slot", "EID:Slt", nullptr}, {"DID", "DID", nullptr},  {"Type", nullptr, "DRIVE"},
    {"State", "State", nullptr},   {"BT", nullptr, "-"},        {"Size", "Size", nullptr},
    {"PDC", nullptr, "-"},         {"PI", nullptr, "-"},        {"SED", nullptr, "-"},
    {"FSpace", nullptr, "-"},
};

json::UnknownElement driveMember(const json::Object& driveRow, const char* name) {
    json::Object::iterator it = driveRow.Find(name);
    return it == driveRow.End() ? json::UnknownElement(json::Null()) : it->element;
}

// One row per hot spare of the controller whose drive row can be built.
void addSpareRows(RaidManager* manager, json::Array& topology) {
    List<Spare*>* spares = nullptr;
    if (manager->getSpareList(&spares) != 0 || spares == nullptr) {
        return;
    }
    for (u32 i = 0; i < spares->size(); ++i) {
        PhysicalDevice* pd = nullptr;
        Spare* spare = spares->get(i);
        u16 enclosure = 0;
        u8 slot = 0;
        json::Object driveRow;
        if (spare == nullptr || spare->getPhysicalDevice(&pd) != 0 || pd == nullptr ||
            pd->getEnclDeviceId(&enclosure) != 0 || pd->getSlotNumber(&slot) != 0 ||
            pd->addToDriveTable(driveRow) != 0) {
            continue;
        }
        json::Object row;
        for (const SpareColumn& column : kSpareColumns) {
            row[column.name] = column.driveMember ? driveMember(driveRow, column.driveMember)
                                                  : json::UnknownElement(json::String(column.text));
        }
        topology.Insert(row);
    }
}

// The first virtual drive of the group's first array is an SSD cache.
bool holdsSsdCache(DiskGroup* group) {
    ArrayList<Array*>* arrays = nullptr;
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (group == nullptr || group->getArrayList(&arrays) != 0 || arrays->size() == 0 || arrays->get(0) == nullptr ||
        arrays->get(0)->getVdList(&vds) != 0 || vds->size() == 0 || vds->get(0) == nullptr) {
        return false;
    }
    return vds->get(0)->isSsdCacheVd() != 0;
}

bool isAllGroups(ObjectListView& objects) {
    KeyValue* first = objects.getObject(TOKEN_OBJ_DG, 0);
    return isAllObjects(first);
}

} // namespace

ShowDgCp::ShowDgCp(unsigned short variant) : ObCliRootCp(variant) {}

int ShowDgCp::process(CpController* unit, ParsedObject* parsed) {
    const CommandStatusTexts& texts = commandStatusTexts(STATUS_TEXTS_DISK_GROUP);
    CmdObject* command = parsedAs<CmdObject>(parsed);
    RaidManager* manager = command ? unitRaidManager(unit) : nullptr;
    if (manager == nullptr) {
        return setCommandStatus(kEarlyFailure, std::string(), texts);
    }
    raidManager = manager;
    cpController = unit;
    ObjectListView objects(command->getObjectList());
    const bool allGroups = isAllGroups(objects);
    const bool full = objects.countObjects(TOKEN_ALL) != 0;
    if (objects.countObjects(TOKEN_VELOTIER) != 0) {
        if (!allGroups || full) {
            return setCommandStatus(kEarlyFailure, std::string(), texts);
        }
        return showVelotierVds(unit);
    }

    json::Object report;
    json::Array topology;
    List<DiskGroup*>* groups = nullptr;
    const u32 groupCount = manager->getDiskGroupList(&groups) == 0 && groups ? groups->size() : 0;
    for (u32 i = 0; i < groupCount && i <= 0xFF; ++i) {
        DiskGroup* group = groups->get(i);
        if (group != nullptr && (allGroups || isDgSelected(int(i), &objects))) {
            group->printTopology(topology, u8(i), 0, 0);
        }
    }
    bool missing = false;
    for (u32 k = 0; !allGroups && k < objects.countObjects(TOKEN_OBJ_DG); ++k) {
        const int number = getObjectNumber(objects.getObject(TOKEN_OBJ_DG, k));
        if (u32(number) >= groupCount) {
            json::Object row;
            row["DG"] = json::Integer(number);
            row["Status"] = "Not found";
            detailedStatus->Insert(row);
            missing = true;
        }
    }
    addSpareRows(manager, topology);
    if (!topology.Empty()) {
        report["TOPOLOGY"] = topology;
        report["Legacy Message"] = DiskGroup::printLegend();
    } else {
        report["Legacy Message"] = "No diskgroups found";
    }
    if (full) {
        addFullReport(manager, objects, allGroups, report);
    }
    (*responseData)["Response Data"] = report;
    return setCommandStatus(missing ? -1 : 0, missing ? kMissingGroups : std::string(), texts);
}

void ShowDgCp::addFullReport(RaidManager* manager, ObjectListView& objects, bool allGroups,
                             json::Object& report) {
    List<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) == 0 && vds != nullptr) {
        json::Array rows;
        for (u32 i = 0; i < vds->size(); ++i) {
            VirtualDisk* vd = vds->get(i);
            if (vd != nullptr && isVdInSelectedDgs(vd, &objects)) {
                json::Object row;
                vd->addToVdTable(row);
                rows.Insert(row);
            }
        }
        if (!rows.Empty()) {
            report["VD LIST"] = rows;
            report["Legacy Message"] = vds->get(0)->getTableLegend();
            report["Total VD Count"] = json::Integer(long(vds->size()));
        }
    }

    List<PhysicalDevice*>* pds = nullptr;
    if (manager->getPdList(&pds) == 0 && pds != nullptr) {
        json::Array inGroups;
        json::Array unconfigured;
        for (u32 i = 0; i < pds->size(); ++i) {
            PhysicalDevice* pd = pds->get(i);
            json::Object row;
            u8 type = 0xFF;
            if (pd == nullptr || pd->addToDriveTable(row) != 0) {
                continue;
            }
            if (pd->getScsiDeviceType(&type) != 0 || type != 0) {
                continue;
            }
            (isDriveInSelectedDgs(pd, &objects) ? inGroups : unconfigured).Insert(row);
        }
        const std::string legend = pds->size() > 0 && pds->get(0) ? pds->get(0)->getTableLegend() : std::string();
        if (!inGroups.Empty()) {
            const long count = long(inGroups.Size());
            report["DG Drive LIST"] = inGroups;
            report["Legacy Message"] = legend;
            report["Total Drive Count"] = json::Integer(count);
        }
        if (!unconfigured.Empty() && allGroups) {
            const long count = long(unconfigured.Size());
            report["UN-CONFIGURED DRIVE LIST"] = unconfigured;
            report["Legacy Message"] = legend;
            report["Unconfigured Drive Count"] = json::Integer(count);
        }
    }

    json::Array free;
    const int slots = ShowFreeSpaceCp::getSelectedFreeSpace(manager, free, objects);
    if (!free.Empty()) {
        report["FREE SPACE DETAILS"] = free;
        report["Total Free Slots"] = json::Integer(slots);
    }
}

int ShowDgCp::showVelotierVds(CpController* unit) {
    const CommandStatusTexts& texts = commandStatusTexts(STATUS_TEXTS_DISK_GROUP);
    RaidManager* manager = unitRaidManager(unit);
    if (manager == nullptr) {
        return setCommandStatus(kEarlyFailure, std::string(), texts);
    }
    json::Array cacheGroups;
    u32 cacheGroupCount = 0;
    List<DiskGroup*>* groups = nullptr;
    if (manager->getDiskGroupList(&groups) == 0 && groups != nullptr) {
        for (u32 i = 0; i < groups->size() && i <= 0xFF; ++i) {
            if (holdsSsdCache(groups->get(i))) {
                groups->get(i)->printTopology(cacheGroups, u8(i), 1, 0);
                ++cacheGroupCount;
            }
        }
    }
    json::Array cached;
    List<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) == 0 && vds != nullptr) {
        for (u32 i = 0; i < vds->size(); ++i) {
            VirtualDisk* vd = vds->get(i);
            u8 associated = 0;
            if (vd == nullptr) {
                continue;
            }
            manager->isVdSscAssociated(u8(vd->getLdRef()), &associated);
            if (associated == 1) {
                json::Object row;
                vd->addToVdTable(row);
                cached.Insert(row);
            }
        }
    }
    json::Object report;
    if (!cacheGroups.Empty()) {
        const long cachedCount = long(cached.Size());
        report["Velo Tier Virtual Drives"] = cacheGroups;
        report["Total Velo Tier Virtual  Drives"] = json::Integer(long(cacheGroupCount));
        report["Cached Virtual Drives"] = cached;
        report["Total Cached Drives"] = json::Integer(cachedCount);
    } else {
        report["Legacy Message"] = "Couldn't find any velotier configuration";
    }
    (*responseData)["Response Data"] = report;
    return setCommandStatus(0, std::string(), texts);
}

OBJECT_SYNTAX_CREATOR(ShowDgCp)
