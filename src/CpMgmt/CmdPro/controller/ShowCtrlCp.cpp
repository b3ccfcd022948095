// /cx: the controller summary.
#include "CpMgmt/CmdPro/controller/ShowCtrlCp.h"

#include "CpMgmt/CmdPro/battery/BbuSummary.h"
#include "CpMgmt/CmdPro/config/ForeignSummary.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ObclSubCommands.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/SizeText.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "fwdata/ConfigView.h"
#include "fwdata/ZedData.h"
#include "raid/Adapter.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/CtrlInfoBlock.h"

namespace {

// A configuration row whose drive is absent.
struct _PD_INCFG {
    u8 arrayIndex;
    // Position of the drive within its array record, counted from 0 like arrayIndex.
    u8 rowIndex;
    u64 arraySize; // 512-byte blocks
};

// One row per element (rows left empty are skipped), then the count, the table and the legend of the
// first element; the status of the last row built.
template <class T>
int addTableSection(json::Object& out, List<T*>* list, int (T::*addRow)(json::Object&), const char* countName,
                    const char* tableName) {
    int status = 0;
    json::Array rows;
    T* first = nullptr;
    for (u32 i = 0; i < list->size(); ++i) {
        T* element = list->get(i);
        if (element == nullptr) {
            continue;
        }
        // The legend is asked of an element, so the first one that is not null is remembered; when
        // rows holds anything, first is set.
        first = first ? first : element;
        json::Object row;
        status = (element->*addRow)(row);
        if (!row.Empty()) {
            rows.Insert(std::move(row));
        }
    }
    if (!rows.Empty()) {
        // This is the size of the list, not of the table: with five elements of which one left its
        // row empty, the count is 5 and the table has four rows.
        out[countName] = json::UnknownElement(list->size());
        out[tableName] = std::move(rows);
        out["Legacy Message"] = first->getTableLegend();
    }
    return status;
}

} // namespace

// What the steps of one summary run share. It borrows its pointers and owns nothing; objects
// points to a local of process, so the context must not outlive that call.
struct ShowCtrlCp::SummaryContext {
    CpController* unit;
    CmdObject* command;
    ObjectListView* objects;
    RaidManager* manager;
    Adapter* adapter;
    bool ended; // a step ended the command
};

// The steps run in the order of these rows. Each row pairs a step with the text used when the
// firmware has none for its status.
const ShowCtrlCp::SummaryStep ShowCtrlCp::kSummarySteps[] = {
#include "CpMgmt/CmdPro/controller/ShowCtrlSteps.def"
};

int showEnclosureSummary() {
    return 0;
}

ShowCtrlCp::ShowCtrlCp(unsigned short variant) : ObCliRootCp(variant) {}

// Gets the adapter and checks that the controller answers, then chooses between the summary and
// the property rows. A missing command, unit or controller returns 255, the byte of -1, without
// setting a status text.
int ShowCtrlCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    if (command == nullptr || unit == nullptr || unit->getController() == nullptr) {
        return statusByte(-1);
    }
    // The unit has read the adapter before the processor runs, so taking it sends nothing.
    RaidManager* manager = unitRaidManager(unit);
    Adapter* adapter = nullptr;
    u8 status = manager ? statusByte(manager->getAdapter(&adapter)) : statusByte(-1);
    // A success without an adapter is turned into a failure, because the code below uses the
    // pointer unchecked.
    if (status == 0 && adapter == nullptr) {
        status = statusByte(-1);
    }
    if (status != 0) {
        setStatus(status, "getAdapter failed");
        return status;
    }
    // A fresh read of the controller information; the summary needs none of it, a failure ends it.
    CtrlInfoBlock info;
    status = statusByte(adapter->getControllerInfo(&info));
    if (status != 0) {
        setStatus(status, "CTRL_GET_INFO failed");
        return status;
    }
    ObjectListView objects(command->getObjectList());
    // The counts are equal when every object is a controller. One other entry, say 2 objects of
    // which 1 is a controller, selects the property rows.
    if (objects.getCount() != objects.countObjects(TOKEN_OBJ_CONTROLLER)) {
        return propertyRoad(unit, manager, adapter, info, objects);
    }
    SummaryContext context = {unit, command, &objects, manager, adapter, false};
    return summaryRoad(context);
}

// Runs the steps in turn and goes on after a failure, unless the step has also set ended. If one
// step returns 5 and the later ones 0, the command returns 5 with a single failure row.
int ShowCtrlCp::summaryRoad(SummaryContext& context) {
    bool failed = false;
    u8 status = 0;
    u8 failedStatus = 0;
    for (const SummaryStep& step : kSummarySteps) {
        status = statusByte((this->*step.run)(context));
        // Both conditions count: a step that sets ended but returns 0 does not stop the loop.
        if (status != 0 && context.ended) {
            // The step ended the command with its own status rows.
            setStatus(status, std::string());
            return status;
        }
        if (status == 0) {
            continue;
        }
        std::string text = getFwStatusText(status);
        if (text.empty()) {
            text = step.fallbackText;
        }
        json::Object row;
        fillCtrlStatusRow(getControllerId(), status, text, row);
        // A later failure replaces the row of an earlier one, in line with failedStatus, which
        // also keeps the last.
        detailedStatus->Clear();
        detailedStatus->Insert(row);
        failed = true;
        // Kept apart from status, which the next step overwrites.
        failedStatus = status;
    }
    if (!failed) {
        json::Object row;
        fillCtrlStatusRow(getControllerId(), 0, std::string(), row);
        detailedStatus->Insert(row);
    }
    // The steps' own status texts (the foreign section's) are not the summary's description.
    setStatus(failedStatus, std::string());
    return failedStatus;
}

// The step methods give the section calls the one signature the step table needs; the work is in
// the methods they call.
int ShowCtrlCp::stepBasics(SummaryContext& context) {
    return context.adapter->printBasics(responseData);
}

int ShowCtrlCp::stepForeign(SummaryContext& context) {
    return addForeignSummary(TOKEN_CPID_CTRL_INFO, *context.objects);
}

int ShowCtrlCp::stepTopology(SummaryContext& context) {
    return showTopology(context.manager);
}

int ShowCtrlCp::stepMissingDrives(SummaryContext& context) {
    return showMissingDrives(context.manager);
}

int ShowCtrlCp::stepVdList(SummaryContext& context) {
    return showVdList(context.manager);
}

int ShowCtrlCp::stepPdList(SummaryContext& context) {
    return showPdList(context.manager);
}

int ShowCtrlCp::stepEnclosures(SummaryContext&) {
    return showEnclosureSummary();
}

// Passes the address of ended, which lets the battery section stop the whole summary.
int ShowCtrlCp::stepBattery(SummaryContext& context) {
    return addBbuSummary(context.unit, &context.ended);
}

// Returns -1 without a manager. An empty or absent list adds nothing to the response and keeps the
// status of the read.
int ShowCtrlCp::showTopology(RaidManager* manager) {
    List<DiskGroup*>* groups = nullptr;
    int status = manager ? manager->getDiskGroupList(&groups) : -1;
    if (status != 0 || groups == nullptr || groups->size() == 0) {
        return status;
    }
    json::Array rows;
    for (u32 i = 0; i < groups->size(); ++i) {
        if (groups->get(i) != nullptr) {
            // The group gets its position in the list, so a null entry leaves a gap in the
            // numbers: with entry 1 null, entry 2 is still passed as 2.
            groups->get(i)->printTopology(rows, static_cast<u8>(i), 0, 0);
        }
    }
    (*responseData)["Drive Groups"] = json::UnknownElement(groups->size());
    (*responseData)["TOPOLOGY"] = std::move(rows);
    (*responseData)["Legacy Message"] = DiskGroup::printLegend();
    return 0;
}

// Walks the raw configuration and lists each array row whose drive has no device id. It works in
// two passes, first collecting the entries and then turning them into rows.
int ShowCtrlCp::showMissingDrives(RaidManager* manager) {
    void* buffer = nullptr;
    int status = manager ? manager->getRawConfig(&buffer) : -1;
    // The buffer decides, not the status: if one was handed out with a failure status it is still
    // walked, and that status is returned at the end. A buffer also proves that manager is not
    // null below.
    if (buffer == nullptr) {
        return status;
    }
    ConfigView config(static_cast<u8*>(buffer));
    ZedData* data = ZedData::getInstance(manager->getController());
    // With no data object the length is just the header, which makes room 0, so no array record is
    // read.
    const u32 length = data ? data->getConfigLength() : kConfigHeaderSize;
    // The comparison keeps the unsigned subtraction from wrapping on a short length. The division
    // rounds down, so a record that fits only in part is not counted: space for two and a half
    // records gives 2.
    const u32 room = length > kConfigHeaderSize ? (length - kConfigHeaderSize) / kArrayRecordSize : 0;
    u32 arrayCount = config.arrayCount();
    // The count stands in the configuration itself, so it is limited to the records that the
    // length can hold.
    if (arrayCount > room) {
        arrayCount = room;
    }
    ArrayList<_PD_INCFG*> missing(4);
    for (u32 a = 0; a < arrayCount; ++a) {
        const ArrayRecord* record = config.array(a);
        u32 rowCount = record->numDrives;
        if (rowCount > kMaxArrayDrives) {
            rowCount = kMaxArrayDrives; // the count comes from the firmware
        }
        for (u32 r = 0; r < rowCount; ++r) {
            if (record->drives[r].deviceId == kNoDevice) {
                // Allocated here and owned through the plain pointer in the list; the loop below
                // deletes each entry once its row is built.
                _PD_INCFG* entry = new _PD_INCFG{static_cast<u8>(a), static_cast<u8>(r), record->size};
                if (entry != nullptr) {
                    missing.add(entry);
                }
            }
        }
    }
    json::Array rows;
    ArrayListIterator<_PD_INCFG*> it(&missing);
    for (it.first(); !it.isDone(); it.next()) {
        _PD_INCFG* entry = it.currentItem();
        json::Object row;
        row["Array"] = json::UnknownElement(unsigned(entry->arrayIndex));
        row["Row"] = json::UnknownElement(unsigned(entry->rowIndex));
        // Halving turns 512-byte blocks into KB: 2048 blocks are 1024 KB.
        row["Size"] = sizeText(entry->arraySize >> 1);
        if (!row.Empty()) {
            rows.Insert(std::move(row));
        }
        delete entry;
    }
    // Without a missing drive neither member appears in the response.
    if (!rows.Empty()) {
        (*responseData)["Missing Drives Count"] = json::UnknownElement(rows.Size());
        (*responseData)["Missing Drives"] = std::move(rows);
    }
    return status;
}

// Returns the status of the last row built, so an earlier row's failure does not show once a later
// row succeeds; showPdList ignores row failures altogether.
int ShowCtrlCp::showVdList(RaidManager* manager) {
    List<VirtualDisk*>* vds = nullptr;
    int status = manager ? manager->getVdList(&vds) : -1;
    if (status != 0 || vds == nullptr) {
        return status;
    }
    return addTableSection(*responseData, vds, &VirtualDisk::addToVdTable, "Virtual Drives", "VD LIST");
}

int ShowCtrlCp::showPdList(RaidManager* manager) {
    List<PhysicalDevice*>* pds = nullptr;
    int status = manager ? manager->getPdList(&pds) : -1;
    if (status != 0 || pds == nullptr) {
        return status;
    }
    // Sorts the list itself, not a copy, and must come before the table is built because the rows
    // follow the list's order.
    pds->sort(comparePdByEnclSlot);
    addTableSection(*responseData, pds, &PhysicalDevice::addToDriveTable, "Physical Drives", "PD LIST");
    return 0; // a drive whose row cannot be built is left out
}

int ShowCtrlCp::addBbuSummary(CpController* unit, bool* ended) {
    // A local flag is always handed down, so callers that do not care about an early end can leave
    // the pointer null.
    bool endedEarly = false;
    int status = addBbuSummaryTo(unit, *responseData, &endedEarly);
    if (ended) {
        *ended = endedEarly;
    }
    // Missing battery hardware counts as success, so it neither fails the summary nor stops it,
    // even with ended set.
    return status == kFwStatusNoHardware ? 0 : status;
}

OBJECT_SYNTAX_CREATOR(ShowCtrlCp)
