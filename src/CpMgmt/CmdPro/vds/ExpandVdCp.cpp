// /cx/vX|vall expand size=S: grows virtual drives into free space of their arrays without new drives.
#include "CpMgmt/CmdPro/vds/ExpandVdCp.h"

#include "CpMgmt/CmdPro/vds/ExpansionRoom.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "wire/blocks/LdReconstruction.h"

namespace {

const u64 kMostPercent = 100;
const char kExpandLegend[] = "Size - Current VD size|FreSpc - Freespace available before expansion\n"
                             "%FreSpc - Requested expansion size in % of available free space\n"
                             "AbsUsrSz - User size rounded to nearest %\n";
const char kShowLegend[] = "OCE - Online Capacity Expansion | WithArrExp - With Array Expansion \n"
                           "NoArrExp - Without Array Expansion\n";
const char kNotPossible[] = "Expansion not possible";

// The room of one span's array: its free extents' data sizes and the room on its drives.
struct SpanFacts {
    u64 first = 0; // data size of the first free extent, when counted before the span
    u64 last = 0;  // data size of the free extent the span can take
    u64 arraySize = 0;
    u64 minDrive = 0;
};

// The first and last data sizes as the expansion counts them: first only with two extents or more.
bool extentSizes(Array* array, ArrayList<ArraySpaceInfo*>* free, SpanFacts* facts) {
    const u32 count = free ? free->size() : 0;
    return (count < 2 || expansion::extentDataSize(array, free->get(0), &facts->first) == 0) &&
           (count < 1 || expansion::extentDataSize(array, free->get(count - 1), &facts->last) == 0);
}

std::string sizeOf(u64 blocks) {
    return expansion::sizeShown(blocks, false);
}

} // namespace

int ExpandVdCp::setExpansionStatus(int status, const std::string& text) {
    return setCommandStatus(status, text, commandStatusTexts(STATUS_TEXTS_EXPANSION));
}

int ExpandVdCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    manager = unitRaidManager(unit);
    if (command == nullptr || manager == nullptr) {
        return setExpansionStatus(-1, std::string());
    }
    ObjectListView objects(command->getObjectList());
    return objects.countObjects(TOKEN_SHOW) != 0 ? showExpansion(&objects) : expandVd(&objects);
}

int ExpandVdCp::opening() {
    Adapter* adapter = nullptr;
    const int status = manager->getAdapter(&adapter);
    if (status != 0 || adapter == nullptr) {
        return setExpansionStatus(status != 0 ? status : -1, std::string());
    }
    u8 supported = 0;
    adapter->isOceWithoutAddingDrivesSupported(&supported);
    if (supported == 0) {
        return setExpansionStatus(-1, "Online Capacity Expansion without adding drives is not supported");
    }
    u8 count = 0;
    manager->getVdCount(&count);
    return count == 0 ? setExpansionStatus(-1, "Controller has no VD") : 0;
}

List<VirtualDisk*>* ExpandVdCp::vdList() {
    List<VirtualDisk*>* list = nullptr;
    if (manager->getVdList(&list) != 0) {
        return nullptr;
    }
    return list;
}

bool ExpandVdCp::isSelected(VirtualDisk* vd, ObjectListView* objects) {
    KeyValue* first = objects->getObject(TOKEN_OBJ_VD, 0);
    return isAllObjects(first) || isVdSelected(vd, objects);
}

void ExpandVdCp::addFailure(const char* text) {
    failure["Status"] = text;
    detailedStatus->Insert(failure);
    failed = true;
}

void ExpandVdCp::addNotFoundRows(ObjectListView* objects) {
    failure["VD"] = json::Integer(0);
    failure["Status"] = "-";
    KeyValue* first = objects->getObject(TOKEN_OBJ_VD, 0);
    if (isAllObjects(first)) {
        return;
    }
    for (u32 i = 0; i < objects->countObjects(TOKEN_OBJ_VD); ++i) {
        const int number = getObjectNumber(objects->getObject(TOKEN_OBJ_VD, i));
        failure["VD"] = json::Integer(number);
        // A number beyond a byte would be found by its low byte.
        if (number < 0 || number > 0xFF || manager->isVdInConfig(u8(number), 0) != 1) {
            addFailure("Not Found");
        }
    }
}

bool ExpandVdCp::expandSpan(VirtualDisk* vd, Span* span, u64 request, bool growArray, json::Object& row,
                            json::Array& results, bool* unknownLevel) {
    Array* array = nullptr;
    if (span == nullptr || span->getArray(&array) != 0 || array == nullptr) {
        addFailure(kNotPossible);
        return false;
    }
    u8 missing = 0;
    array->isMissing(&missing);
    if (missing == 1) {
        return true;
    }
    ArrayList<ArraySpaceInfo*>* free = nullptr;
    int kept = array->getFreeSpaceList(&free);
    if (kept != 0) {
        free = nullptr;
        if (kept == expansion::kNoFreeExtent) {
            failure["Status"] = "OCE Not possible";
            kept = 0;
        }
        detailedStatus->Insert(failure);
        failed = true;
    }
    SpanFacts facts;
    const bool readable = extentSizes(array, free, &facts);
    const bool anyExtent = free != nullptr && free->size() > 0;
    freeOwnedList(free);
    if (!readable) {
        return true;
    }
    if (anyExtent) {
        row["NoArrExp"] = expansion::sizeShown(facts.last, true);
    }
    if (array->getSize(&facts.arraySize) != 0 || array->getMinPdSize(&facts.minDrive) != 0) {
        addFailure(kNotPossible);
        return false;
    }
    u64 grow = 0;
    if (facts.arraySize < facts.minDrive &&
        expansion::growthOnDrives(vd, facts.minDrive, facts.first + facts.last, &grow) != 0) {
        *unknownLevel = true;
        return false;
    }
    if (request > facts.last) {
        if (!growArray && facts.last + grow >= request) {
            addFailure("Insufficient Space, expand array to get the additional space");
            return false;
        }
        if (facts.last + grow < request) {
            addFailure("Insufficient Space");
            return false;
        }
    }
    u64 available = facts.last;
    if (growArray) {
        kept = array->updateArraySize();
        available = facts.last + grow;
    }
    if (kept != 0) {
        addFailure("Array Expansion Failed");
        return false;
    }
    u8 level = 0;
    ArrayList<PhysicalDevice*>* drives = nullptr;
    vd->getRaidLevel(&level);
    if (array->getPdList(&drives) != 0 || drives == nullptr) {
        return false;
    }
    // The smallest whole percentage that covers the request.
    u8 percent = u8(request * kMostPercent / available);
    if (percent < kMostPercent && request * kMostPercent % available != 0) {
        ++percent;
    }
    if (vd->startReconstruction(level, kReconNoDrives, drives, percent) != 0) {
        addFailure("Reconstruction Failed");
        return false;
    }
    u64 size = 0;
    vd->getSize(&size);
    const u64 granted = percent * available / kMostPercent;
    row["FreSpc"] = sizeOf(available);
    row["%FreSpc"] = json::Integer(percent);
    row["AbsUsrSz"] = sizeOf(granted);
    row["NewSize"] = sizeOf(granted + size);
    results.Insert(row);
    return true;
}

int ExpandVdCp::walkSelected(ObjectListView* objects, std::initializer_list<const char*> dashed,
                             json::Object& row, const std::function<bool(VirtualDisk*)>& visit) {
    List<VirtualDisk*>* list = vdList();
    if (list == nullptr) {
        return setExpansionStatus(-1, std::string());
    }
    failure["VD"] = json::Integer(0);
    failure["Status"] = "-";
    for (u32 v = 0; v < list->size(); ++v) {
        VirtualDisk* vd = list->get(v);
        if (vd == nullptr) {
            continue;
        }
        row["VD"] = json::Integer(0);
        for (const char* name : dashed) {
            row[name] = "-";
        }
        // Once there, the column starts every drive empty too.
        if (row.Find("NoArrExp") != row.End()) {
            row["NoArrExp"] = "-";
        }
        json::Object table;
        vd->addToVdTable(table);
        if (table.Find("Size") != table.End()) {
            row["Size"] = table["Size"];
        }
        const u8 target = vdTargetId(vd);
        row["VD"] = json::Integer(target);
        failure["VD"] = json::Integer(target);
        if (isSelected(vd, objects) && !visit(vd)) {
            return -1;
        }
    }
    addNotFoundRows(objects);
    return 0;
}

int ExpandVdCp::expandVd(ObjectListView* objects) {
    KeyValue* sizeEntry = objects->getObject(TOKEN_SIZE, 0);
    const i64 given = sizeEntry != nullptr ? sizeEntry->getInt64Value() : 0;
    const u64 request = given > 0 ? u64(given) : 0;
    if (int status = opening()) {
        return status;
    }
    if (request == 0) {
        return setExpansionStatus(-1, "Online Capacity Expansion with size zero is not needed");
    }
    const bool growArray = objects->countObjects(TOKEN_EXPANDARRAY) != 0;
    json::Array results;
    json::Object row;
    const int walked = walkSelected(
        objects, {"Size", "FreSpc", "ReqSize", "AbsUsrSz", "%FreSpc", "NewSize", "Status"}, row,
        [&](VirtualDisk* vd) {
            row["ReqSize"] = sizeOf(request);
            u8 allowed = 0;
            vd->isReconstructionAllowed(&allowed);
            ArrayList<Span*>* spans = nullptr;
            if (allowed != 1 || vd->getSpanList(&spans) != 0 || spans == nullptr) {
                addFailure(kNotPossible);
                return true;
            }
            bool unknownLevel = false;
            for (u32 s = 0; s < spans->size() && !unknownLevel; ++s) {
                if (!expandSpan(vd, spans->get(s), request, growArray, row, results, &unknownLevel)) {
                    break;
                }
            }
            return !unknownLevel;
        });
    if (walked != 0) {
        return walked;
    }
    if (!results.Empty()) {
        (*responseData)["EXPANSION RESULT"] = results;
        (*responseData)["Legacy Message"] = kExpandLegend;
    }
    return setExpansionStatus(failed ? -1 : 0, std::string());
}

bool ExpandVdCp::reportSpan(VirtualDisk* vd, Span* span, json::Object& row, bool* unknownLevel) {
    Array* array = nullptr;
    u64 start = 0;
    u64 blocks = 0;
    if (span == nullptr || span->getArray(&array) != 0 || array == nullptr ||
        span->getStartBlock(&start) != 0 || span->getNumBlocks(&blocks) != 0) {
        addFailure(kNotPossible);
        return false;
    }
    ArrayList<ArraySpaceInfo*>* free = nullptr;
    const int status = array->getFreeSpaceList(&free);
    if (status != 0) {
        free = nullptr;
        if (status == expansion::kNoFreeExtent) {
            row["OCE"] = "N";
        }
    }
    const bool after = expansion::roomAfterSpan(free, start, blocks);
    if (!after) {
        row["OCE"] = "N";
    }
    u8 missing = 0;
    array->isMissing(&missing);
    const u32 count = free ? free->size() : 0;
    SpanFacts facts;
    bool readable = true;
    if (missing != 1 && count == 1) {
        readable = expansion::extentDataSize(array, free->get(0), after ? &facts.last : &facts.first) == 0;
    } else if (missing != 1 && count > 1) {
        readable = extentSizes(array, free, &facts);
    }
    freeOwnedList(free);
    if (missing == 1 || !readable) {
        return false;
    }
    if (count > 1 || (count == 1 && after)) {
        row["OCE"] = "Y";
        row["NoArrExp"] = expansion::sizeShown(facts.last, true);
    }
    if (array->getSize(&facts.arraySize) != 0 || array->getMinPdSize(&facts.minDrive) != 0) {
        addFailure(kNotPossible);
        return false;
    }
    if (facts.arraySize < facts.minDrive) {
        u64 grow = 0;
        if (expansion::growthOnDrives(vd, facts.minDrive, facts.first, &grow) != 0) {
            *unknownLevel = true;
            return false;
        }
        row["WithArrExp"] = expansion::sizeShown(grow, true);
        row["OCE"] = "Y";
    }
    return true;
}

int ExpandVdCp::showExpansion(ObjectListView* objects) {
    showDetailedAlways = 1;
    if (int status = opening()) {
        return status;
    }
    json::Array table;
    json::Object row;
    const int walked =
        walkSelected(objects, {"Size", "OCE", "NoArrExp", "WithArrExp", "Status"}, row, [&](VirtualDisk* vd) {
            u8 allowed = 0;
            vd->isReconstructionAllowed(&allowed);
            if (allowed != 1) {
                row["OCE"] = "N";
                table.Insert(row);
                return true;
            }
            ArrayList<Span*>* spans = nullptr;
            if (vd->getSpanList(&spans) != 0 || spans == nullptr) {
                addFailure(kNotPossible);
                return true;
            }
            for (u32 s = 0; s < spans->size(); ++s) {
                bool unknownLevel = false;
                if (reportSpan(vd, spans->get(s), row, &unknownLevel)) {
                    table.Insert(row);
                }
                if (unknownLevel) {
                    return false;
                }
            }
            return true;
        });
    if (walked != 0) {
        return walked;
    }
    if (!table.Empty()) {
        (*responseData)["EXPANSION INFORMATION"] = table;
        (*responseData)["Legacy Message"] = kShowLegend;
    }
    return setExpansionStatus(failed ? -1 : 0, std::string());
}

OBJECT_SYNTAX_CREATOR(ExpandVdCp)
