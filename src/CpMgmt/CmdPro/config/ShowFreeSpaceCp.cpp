// /cx show freespace: the free extents of the drive groups with their sizes.
#include "CpMgmt/CmdPro/config/ShowFreeSpaceCp.h"

#include <string>

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/SizeText.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

// Builds table rows for the unused extents of drive groups and puts them, with their count and a
// legend, into the command's JSON response. Everything rests on getDgFreeSpace, which walks one
// group's extent list; the all-groups and selected-groups builders call it through
// appendRenumbered, which replaces the per-group IDs with one running number. A group that yields
// nothing or fails adds no rows and does not stop the others. The builders are static and keep no
// state between calls, while process also records the manager and controller in the command
// object.
const int kNoManager = 255;
const char kLegend[] = "ID-Index|DG-Drive Group|AftrVD-Identify Freespace After VD";

// Appends the group's rows numbered on from *running; the group's row count or -1.
int appendRenumbered(RaidManager* manager, json::Array& rows, u32 dg, int* running) {
    // Rows are collected apart first, so a group that returns 0 or -1 leaves both the caller's
    // rows and *running as they were.
    json::Array own;
    const int count = ShowFreeSpaceCp::getDgFreeSpace(manager, own, dg);
    if (count <= 0) {
        return count;
    }
    // The numbers from getDgFreeSpace restart at 0 for each group, so they are overwritten here:
    // with *running at 2, a group's two rows become 3 and 4.
    for (json::Array::iterator it = own.Begin(); it != own.End(); ++it) {
        json::UnknownElement::CastVisitor_T<json::Object> row;
        it->Accept(row);
        if (row.element != nullptr) {
            (*row.element)["ID"] = json::Integer(++*running);
            rows.Insert(*row.element);
        }
    }
    return count;
}

} // namespace

ShowFreeSpaceCp::ShowFreeSpaceCp(unsigned short variant) : ObCliRootCp(variant) {}

int ShowFreeSpaceCp::getDgFreeSpace(RaidManager* manager, json::Array& rows, u32 dg) {
    List<DiskGroup*>* groups = nullptr;
    if (manager == nullptr || manager->getDiskGroupList(&groups) != 0 || groups == nullptr ||
        dg >= groups->size() || groups->get(dg) == nullptr) {
        return -1;
    }
    DiskGroup* group = groups->get(dg);
    ArrayList<Array*>* arrays = nullptr;
    if (group->getArrayList(&arrays) != 0 || arrays->size() == 0) {
        return 0;
    }
    // The first array's extents stand for the whole group; the other arrays enter through the size
    // calculation alone.
    ArrayHmg* first = dynamic_cast<ArrayHmg*>(arrays->get(0));
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
    if (first == nullptr || first->getSpaceList(&extents) != 0 || extents == nullptr) {
        return -1;
    }
    // The working row fixes the member order; a used extent leaves its drive in "AftrVD".
    json::Object row;
    row["ID"] = json::Integer(0);
    row["DG"] = json::Integer(0);
    row["AftrVD"] = "-";
    row["Size"] = "0 GB";
    int count = 0;
    for (u32 i = 0; i < extents->size(); ++i) {
        ArraySpaceInfo* extent = extents->get(i);
        if (extent == nullptr) {
            continue;
        }
        // A used extent produces no row but names the drive that the next free extent follows, so
        // the result depends on the order of the list.
        if (extent->getVd() != nullptr) {
            row["AftrVD"] = json::Integer(u8(extent->getVd()->getLdRef()));
            continue;
        }
        u64 blocks = 0;
        if (first->getExtentDataSize(extent, &blocks) != 0) {
            blocks = 0;
        }
        // An extent spans every array of the group, and two blocks make one KB: 4096 blocks across
        // 2 arrays give 4096 * 2 / 2 = 4096 KB. An extent whose size cannot be read counts as 0
        // and gets no row.
        const u64 kb = blocks * u64(arrays->size()) / 2;
        if (kb != 0) {
            row["ID"] = json::Integer(count);
            row["DG"] = json::Integer(long(dg));
            row["Size"] = sizeText(kb);
            rows.Insert(row);
            ++count;
        }
        // The drive applies to the directly following free extent alone: used by VD 3, free, free
        // gives "3" and then "-".
        row["AftrVD"] = "-";
    }
    deleteSpaceList(extents);
    return count;
}

int ShowFreeSpaceCp::getAllFreeSpace(RaidManager* manager, json::Array& rows) {
    List<DiskGroup*>* groups = nullptr;
    if (manager == nullptr || manager->getDiskGroupList(&groups) != 0 || groups == nullptr) {
        return 0;
    }
    int running = 0;
    for (u32 g = 0; g < groups->size(); ++g) {
        // The result is ignored on purpose of the total: a group returning -1 is skipped, and
        // running grows by the rows really added.
        appendRenumbered(manager, rows, g, &running);
    }
    return running;
}

int ShowFreeSpaceCp::getSelectedFreeSpace(RaidManager* manager, json::Array& rows, ObjectListView& objects) {
    const u32 count = objects.countObjects(TOKEN_OBJ_DG);
    if (count == 0) {
        return 0;
    }
    // Looking at the first object is enough to choose the all-groups path; otherwise the groups
    // are reported in the order the command lists them.
    if (isAllObjects(objects.getObject(TOKEN_OBJ_DG, 0))) {
        return getAllFreeSpace(manager, rows);
    }
    int running = 0;
    for (u32 k = 0; k < count; ++k) {
        appendRenumbered(manager, rows, u32(getObjectNumber(objects.getObject(TOKEN_OBJ_DG, k))), &running);
    }
    return running;
}

int ShowFreeSpaceCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    RaidManager* manager = command ? unitRaidManager(unit) : nullptr;
    if (manager == nullptr) {
        return setCommandStatus(kNoManager, std::string(), commandStatusTexts(STATUS_TEXTS_FREE_SPACE));
    }
    raidManager = manager;
    cpController = unit;
    json::Array rows;
    const int count = getAllFreeSpace(manager, rows);
    json::Object report;
    report["FREE SPACE DETAILS"] = rows;
    report["Total Slot Count"] = json::Integer(count);
    report["Legacy Message"] = kLegend;
    (*responseData)["Response Data"] = report;
    return 0;
}

OBJECT_SYNTAX_CREATOR(ShowFreeSpaceCp)
