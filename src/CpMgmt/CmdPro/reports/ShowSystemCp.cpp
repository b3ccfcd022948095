// show, show all, show ctrlcount: the machine as a whole.
#include "CpMgmt/CmdPro/reports/ShowSystemCp.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpControllerMgmt.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/KrError.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/System.h"
#include "raid/Adapter.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// Size of the zeroed buffers that receive the host name and the operating system name.
const size_t kHostTextSize = 256;
// The only patrol read mode shown as "Off"; any other value shows as "On".
const u8 kPatrolReadDisabled = 2;

const char kNoHostInfo[] = "Failed to get Host Info";
const char kNoCtrlInfo[] = "Failed to get Ctrl Info";
const char kNoPdInfo[] = "Failed to get PD Info";

struct HealthText {
    u32 health;
    const char* text;
};

// Several codes share one word: 3, 5, 6 and 7 all read "Dgd". Codes 8 to 254 have no row, so
// bbuText returns null for them.
const HealthText kBbuTexts[] = {
    {0, "Msng"}, {1, "Opt"}, {2, "Fld"}, {3, "Dgd"}, {4, "NdAtn"}, {5, "Dgd"}, {6, "Dgd"}, {7, "Dgd"}, {255, "Unkwn"},
};

// By the conditions that hold: unconfigured drives spin down (4), hot spares spin down (2), virtual-drive
// power saving (1).
const char* const kHushdialTexts[] = {"-", "3", "2", "2&3", "1", "1&3", "1&2", "All"};

const char* const kOverviewLegend[] = {
    "Ctl=Controller Index|DGs=Drive groups|VDs=Virtual drives|Fld=Failed",
    "PDs=Physical drives|DNOpt=DG NotOptimal|VNOpt=VD NotOptimal|Opt=Optimal",
    "Msng=Missing|Dgd=Degraded|NdAtn=Need Attention|Unkwn=Unknown",
    "sPR=Scheduled Patrol Read|HDL=Hushdial|EHS=Emergency Hot Spare",
    "N=None",
};

// A drive's place in the need-attention lists: enclosure, then slot; a drive whose position cannot be
// read goes after every readable one.
struct DrivePlace {
    bool readable;
    u16 enclosure;
    u8 slot;
};

// Readable only if both numbers could be read. The enclosure may be filled in when the slot read
// fails, so look at the flag before using either.
DrivePlace placeOf(PhysicalDevice* drive) {
    DrivePlace place = {false, 0, 0};
    if (drive && drive->getEnclDeviceId(&place.enclosure) == 0 && drive->getSlotNumber(&place.slot) == 0) {
        place.readable = true;
    }
    return place;
}

// A strict ordering, as the sort requires: two unreadable places are equal, so neither comes
// before the other. Enclosure 252 slot 3 goes before 252 slot 10, and both before 253 slot 0.
bool placedBefore(const DrivePlace& a, const DrivePlace& b) {
    if (a.readable != b.readable) {
        return a.readable;
    }
    if (!a.readable) {
        return false;
    }
    return a.enclosure != b.enclosure ? a.enclosure < b.enclosure : a.slot < b.slot;
}

// Gives 0 when the unit, its controller or its id is missing.
u8 controllerIndex(CpController* unit) {
    Controller* controller = unit ? unit->getController() : nullptr;
    ControllerId* id = controller ? controller->getControllerId() : nullptr;
    return id ? id->getIndex() : 0;
}

} // namespace

ShowSystemCp::ShowSystemCp(unsigned short variant)
    : ObCliRootCp(variant), management(nullptr), units(nullptr), lastAttentionDrive(nullptr), commandStatus(0) {}

// Frees the controllers and then their list, which this object owns after process().
// lastAttentionDrive belongs to a manager's list and is not freed.
ShowSystemCp::~ShowSystemCp() {
    if (units) {
        for (u32 i = 0; i < units->size(); ++i) {
            delete units->get(i);
        }
        delete units;
    }
}

// Returns the last word of the product name, ignoring blanks at the end. For "RAID SAS 9300  " end
// is 12, the last blank before it is at 8, start becomes 9, and four characters, "9300", are
// returned. A name that is empty or all blanks gives an empty text.
std::string ShowSystemCp::modelWord(const std::string& productName) {
    size_t end = productName.find_last_not_of(' ');
    if (end == std::string::npos) {
        return std::string();
    }
    size_t start = productName.find_last_of(' ', end);
    start = start == std::string::npos ? 0 : start + 1;
    return productName.substr(start, end + 1 - start);
}

const char* ShowSystemCp::bbuText(u32 health) {
    for (const HealthText& row : kBbuTexts) {
        if (row.health == health) {
            return row.text;
        }
    }
    return nullptr;
}

// The three flags form an index from 0 to 7, and the weights are not the printed digits: weight 4
// prints as 1 and weight 1 as 3. First and last set give 4 + 1 = 5, which is "1&3".
const char* ShowSystemCp::hushdialText(bool unconfiguredSpinDown, bool spareSpinDown, bool vdPowerSaving) {
    return kHushdialTexts[(unconfiguredSpinDown ? 4 : 0) | (spareSpinDown ? 2 : 0) | (vdPowerSaving ? 1 : 0)];
}

std::string ShowSystemCp::getSystemOverviewLegend() {
    std::string legend;
    for (const char* line : kOverviewLegend) {
        legend += line;
        legend += '\n';
    }
    return legend;
}

// Copies the members one by one to the end of the target, so they keep their order and follow what
// is already there.
void ShowSystemCp::mergeObjectMembers(const json::Object& from, json::Object& to) {
    for (json::Object::iterator it = from.Begin(); it != from.End(); ++it) {
        to.Insert(*it, to.End());
    }
}

// Gives 0 before process() has fetched the list. The cast keeps the low 8 bits, so the result is
// limited to 255.
u8 ShowSystemCp::controllerCount() const {
    return units ? u8(units->size()) : 0;
}

// The first failure wins: later calls return at once, so the response names the earliest cause.
// The firmware's own text is preferred, and the fallback is used for statuses without one. A
// status of -1 is stored as 4294967295.
void ShowSystemCp::recordFailure(int status, const char* fallback) {
    if (commandStatus != 0) {
        return;
    }
    commandStatus = u32(status);
    description = getFwStatusText(status);
    if (description.empty()) {
        description = fallback;
    }
}

// Each display path ends here exactly once. The status comes from what recordFailure stored, so
// failures must be recorded before this call.
void ShowSystemCp::writeResponse(const json::Object& data) {
    json::Object status;
    KrError::getInstance()->writeStatus(commandStatus, description, json::Object(), status);
    json::Object top;
    top["Command Status"] = std::move(status);
    top["Response Data"] = data;
    writeOutput(top);
}

// Fetches the controllers first, since all three displays count or walk them, then picks one: the
// controller count is tested before "all", and the plain overview is the default. The result is 0
// even after a failure, which is reported inside the response.
int ShowSystemCp::process(CpController*, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    management = CpControllerMgmt::getInstance();
    if (command && management) {
        units = management->getAllCpControllers(new CmdObject(command, 0));
    }
    ObjectListView view(command ? command->getObjectList() : nullptr);
    if (view.countObjects(TOKEN_CTRL_CNT) > 0) {
        showCtrlCount();
    } else if (view.countObjects(TOKEN_ALL) > 0) {
        showSystemOverviewAll();
    } else {
        showSystemOverview();
    }
    return 0;
}

void ShowSystemCp::showCtrlCount() {
    json::Object data;
    data["Controller Count"] = json::UnknownElement(unsigned(controllerCount()));
    writeResponse(data);
}

// Fills in the members one at a time, so those set before a failure, at least the controller
// count, stay in the response.
int ShowSystemCp::addHostInfo(json::Object& out) {
    out["Number of Controllers"] = json::UnknownElement(unsigned(controllerCount()));
    System* system = System::getInstance();
    char text[kHostTextSize] = {0};
    int status = system ? system->getHostName(text) : -1;
    if (status != 0) {
        return status;
    }
    out["Host Name"] = std::string(text);
    char os[kHostTextSize] = {0};
    status = system->getOsName(os);
    if (status != 0) {
        return status;
    }
    // The trailing blank is part of the key, and whoever reads the response must look it up with
    // it.
    out["Operating System "] = std::string(os);
    return 0;
}

// Builds one controller's row from separate firmware queries and stops at the first that fails.
// The row is then incomplete, and addOverviewRows drops it. The battery column is left out when
// the health code has no text.
int ShowSystemCp::addOverviewRow(CpController* unit, json::Object& row) {
    Controller* controller = unit ? unit->getController() : nullptr;
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    List<DiskGroup*>* groups = nullptr;
    Adapter* adapter = nullptr;
    if (!manager || manager->getDiskGroupList(&groups) != 0 || manager->getAdapter(&adapter) != 0 || !adapter) {
        return -1;
    }
    row["Ctl"] = json::UnknownElement(unsigned(controllerIndex(unit)));
    std::string productName;
    int status = adapter->getProductName(&productName);
    if (status != 0) {
        return status;
    }
    row["Model"] = modelWord(productName);
    u8 ports = 0;
    if ((status = adapter->getBackendPortCount(&ports)) != 0) {
        return status;
    }
    row["Ports"] = json::UnknownElement(unsigned(ports));
    u16 drives = 0;
    if ((status = adapter->getPdPresentCount(&drives)) != 0) {
        return status;
    }
    row["PDs"] = json::UnknownElement(unsigned(drives));
    const u32 groupCount = groups ? groups->size() : 0;
    row["DGs"] = json::UnknownElement(unsigned(groupCount));
    // The flag is not reset between groups: a failed check counts with the previous group's answer.
    u8 optimal = 0;
    unsigned notOptimal = 0;
    for (u32 i = 0; i < groupCount; ++i) {
        DiskGroup* group = groups->get(i);
        if (group) {
            group->areAllVdsOptimal(&optimal);
        }
        if (optimal == 0) {
            ++notOptimal;
        }
    }
    row["DNOpt"] = json::UnknownElement(notOptimal);
    u16 vds = 0;
    if ((status = adapter->getVdPresentCount(&vds)) != 0) {
        return status;
    }
    row["VDs"] = json::UnknownElement(unsigned(vds));
    u16 vdsNotOptimal = 0;
    if ((status = manager->getNonOptimalVdCount(&vdsNotOptimal)) != 0) {
        return status;
    }
    row["VNOpt"] = json::UnknownElement(unsigned(vdsNotOptimal));
    // A value the call leaves untouched reads as optimal.
    u32 health = 1;
    if ((status = adapter->getBbuHealth(&health)) != 0) {
        return status;
    }
    if (const char* text = bbuText(health)) {
        row["BBU"] = text;
    }
    row["sPR"] = adapter->getPrMode() == kPatrolReadDisabled ? "Off" : "On";
    u32 unconfiguredSpinDown = 0;
    u32 spareSpinDownDisabled = 0;
    u8 vdPowerSaving = 0;
    if ((status = adapter->getEnableSpinDnUnconfState(&unconfiguredSpinDown)) != 0 ||
        (status = adapter->getDisableSpinDnHSState(&spareSpinDownDisabled)) != 0 ||
        (status = adapter->isLdPowerSavingsSupported(&vdPowerSaving)) != 0) {
        return status;
    }
    // The spare query asks whether spin-down is disabled, the other whether it is enabled, so the
    // spare value is inverted. Values 1, 0 and 0 give 4 + 2 = 6, shown as "1&2".
    row["HDL"] = hushdialText(unconfiguredSpinDown != 0, spareSpinDownDisabled == 0, vdPowerSaving != 0);
    u8 emergencySpare = 0;
    if ((status = adapter->isEmergencySpareSupported(&emergencySpare)) != 0) {
        return status;
    }
    row["EHS"] = emergencySpare != 0 ? "Y" : "N";
    return 0;
}

// Stops at the first non-zero status and returns it, so later controllers are not visited. Null
// entries are skipped, and without a list there is nothing to do and the result is 0.
int ShowSystemCp::forEachUnit(const std::function<int(CpController*)>& step) {
    for (u32 i = 0; units && i < units->size(); ++i) {
        CpController* unit = units->get(i);
        const int status = unit ? step(unit) : 0;
        if (status != 0) {
            return status;
        }
    }
    return 0;
}

// A failing controller adds no row, but the rows of the controllers before it stay in the array
// and are still shown.
int ShowSystemCp::addOverviewRows(json::Array& rows) {
    return forEachUnit([&](CpController* unit) {
        json::Object row;
        const int status = addOverviewRow(unit, row);
        if (status == 0 && !row.Empty()) {
            rows.Insert(std::move(row));
        }
        return status;
    });
}

int ShowSystemCp::addNeedAttentionDrives(CpController* unit, json::Array& rows) {
    Controller* controller = unit ? unit->getController() : nullptr;
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!manager) {
        return -1;
    }
    List<PhysicalDevice*>* list = nullptr;
    // The status is not looked at: without a list the controller counts as having no drives to
    // report.
    manager->getPdList(&list);
    if (!list) {
        return 0;
    }
    // Sorted in a copy: the manager's list keeps its own order.
    std::vector<std::pair<DrivePlace, PhysicalDevice*>> drives;
    for (u32 i = 0; i < list->size(); ++i) {
        drives.push_back(std::make_pair(placeOf(list->get(i)), list->get(i)));
    }
    // A stable sort, so drives whose place cannot be read stay in the order of the manager's list.
    std::stable_sort(drives.begin(), drives.end(),
                     [](const std::pair<DrivePlace, PhysicalDevice*>& a,
                        const std::pair<DrivePlace, PhysicalDevice*>& b) { return placedBefore(a.first, b.first); });
    for (const auto& entry : drives) {
        PhysicalDevice* drive = entry.second;
        u8 unusable = 0;
        // A drive whose state cannot be read is left out of the list instead of failing it.
        if (!drive || drive->isUnusable(&unusable) != 0 || !unusable) {
            continue;
        }
        // Ends up as the last drive listed over all controllers; showSystemOverviewAll asks it for
        // the legend of the drive table.
        lastAttentionDrive = drive;
        json::Object row;
        drive->addToDriveTable(row);
        rows.Insert(std::move(row));
    }
    return 0;
}

int ShowSystemCp::addNeedAttention(json::Object& out) {
    return forEachUnit([&](CpController* unit) {
        json::Array rows;
        const int status = addNeedAttentionDrives(unit, rows);
        // Only controllers with at least one such drive get a member, keyed by index as in
        // "Controller 0".
        if (status == 0 && !rows.Empty()) {
            char key[32];
            snprintf(key, sizeof key, "Controller %d", int(controllerIndex(unit)));
            out[key] = std::move(rows);
        }
        return status;
    });
}

// Common first half of both overviews. False means the response is already written and the caller
// must stop; this happens when the host data was read and there are no controllers. After a failed
// host read the rows are still tried and the caller writes the response.
bool ShowSystemCp::addHostAndRows(json::Object& host, json::Array& rows) {
    int status = addHostInfo(host);
    if (status != 0) {
        recordFailure(status, kNoHostInfo);
    } else if (controllerCount() == 0) {
        writeResponse(host);
        return false;
    }
    status = addOverviewRows(rows);
    if (status != 0) {
        recordFailure(status, kNoCtrlInfo);
    }
    return true;
}

void ShowSystemCp::showSystemOverview() {
    json::Object host;
    json::Array rows;
    if (!addHostAndRows(host, rows)) {
        return;
    }
    json::Object data;
    mergeObjectMembers(host, data);
    // Read before the rows are moved into the response, since the moved-from array can no longer
    // be relied on.
    const bool anyRow = !rows.Empty();
    // Present even when empty here; the "all" display leaves the member out when there are no
    // rows.
    data["System Overview"] = std::move(rows);
    if (anyRow) {
        data["Legacy Message"] = getSystemOverviewLegend();
    }
    writeResponse(data);
}

void ShowSystemCp::showSystemOverviewAll() {
    json::Object local;
    // Uses the command's shared response object when there is one, and a local one otherwise.
    json::Object& shared = responseData ? *responseData : local;
    json::Array rows;
    if (!addHostAndRows(shared, rows)) {
        return;
    }
    json::Object attention;
    const int status = addNeedAttention(attention);
    if (status != 0) {
        recordFailure(status, kNoPdInfo);
    }
    json::Object data;
    // Only the host members go into the shared object. The rows and drive lists are added to this
    // separate copy.
    mergeObjectMembers(shared, data);
    if (!rows.Empty()) {
        data["System Overview"] = std::move(rows);
        data["Legacy Message"] = getSystemOverviewLegend();
    }
    if (!attention.Empty()) {
        data["Need Attention"] = std::move(attention);
        // Uses the same key as the overview's legend, so when drives are listed the drive table's
        // legend takes its place.
        data["Legacy Message"] = lastAttentionDrive ? lastAttentionDrive->getTableLegend() : std::string();
    }
    writeResponse(data);
}

OBJECT_SYNTAX_CREATOR(ShowSystemCp)
