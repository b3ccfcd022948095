// /cx/bbu show [all|status|properties]: the battery summary and sections of one controller.
#include "CpMgmt/CmdPro/battery/ShowBbuCp.h"

#include <cstring>

#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "wire/FwOpcodes.h"

namespace {

// Reads one controller's battery blocks through its adapter and turns them into response sections.
// process() fills the shared reading and hands it to the section writers for the objects typed.
// The summary path opens the adapter again and reads its own blocks, so it also works without a
// process() run. Failures that end the command pass through failureEnding(), which publishes the
// collected rows and sets the flag that a caller of the summary must test.
const char kStatusReadFailed[] = "Get BBU Status Failed!";

} // namespace

ShowBbuCp::ShowBbuCp(unsigned short variant)
    : ObCliRootCp(variant), adapter(nullptr), ctrlNumber(0), endedEarly(false) {
    // The blocks start zeroed and the flags at 1; process() clears a flag after a failed read but
    // does not set one, so they must start out valid.
    std::memset(&reading, 0, sizeof reading);
    reading.designInfoValid = 1;
    reading.capacityInfoValid = 1;
    reading.propertiesValid = 1;
    reading.oemMode = kBbuOemModeUnknown;
}

ShowBbuCp::~ShowBbuCp() {}

// Fills one of two member rows: failureRow for a nonzero status, row for zero. The caller does the
// inserting.
void ShowBbuCp::addBbuShowRow(int status, const char* name, const json::UnknownElement& value,
                              const char* message) {
    if (status != 0) {
        fillPropertyFailureRow(ctrlNumber, name, status, message, failureRow);
    } else {
        row.Clear();
        row["Property"] = name;
        row["Value"] = value;
    }
}

// Hands the status back unchanged, so that callers can return this call directly.
int ShowBbuCp::failureEnding(int status, const char* message) {
    addBbuShowRow(status, "-", "-", message);
    failureRows.Insert(failureRow);
    if (!failureRows.Empty()) {
        *detailedStatus = failureRows;
    }
    endedEarly = true;
    return status;
}

// The controller number is set first because failure rows carry it. A null adapter with status 0
// becomes -1, so a return of 0 means that the adapter can be used.
int ShowBbuCp::openAdapter(CpController* unit) {
    ctrlNumber = shownControllerNumber(unit);
    RaidManager* manager = unitRaidManager(unit);
    raidManager = manager;
    if (manager == nullptr) {
        return failureEnding(-1, "Failed to get RM instance");
    }
    int status = manager->refresh();
    if (status == 0) {
        status = manager->getAdapter(&adapter);
    }
    if (status != 0 || adapter == nullptr) {
        adapter = nullptr;
        return failureEnding(status != 0 ? status : -1, "Failed communicating to adapter!");
    }
    return 0;
}

u32 ShowBbuCp::oemMode() {
    u32 mode = 0;
    return adapter != nullptr && adapter->getOemMode(&mode) == 0 ? mode : kBbuOemModeUnknown;
}

int ShowBbuCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    if (command == nullptr) {
        return -1;
    }
    int status = openAdapter(unit);
    if (status != 0) {
        return status;
    }
    status = adapter->readBbuStatusBlock(&reading.status);
    if (status == kFwStatusNoHardware) {
        return failureEnding(kFwStatusNoHardware, "BBU not present!");
    }
    if (status != 0) {
        // Every section reads the status block: an unread one would show as a battery.
        return failureEnding(status, kStatusReadFailed);
    }
    if (adapter->readBbuDesignBlock(&reading.design) != 0) {
        reading.designInfoValid = 0;
    }
    if (adapter->readBbuCapacityBlock(&reading.capacity) != 0) {
        reading.capacityInfoValid = 0;
    }
    adapter->readBbuFruBlock(&reading.fru);
    // This status is returned when no object below is typed. The all, status and properties
    // sections reset it to 0, and a failed read then shows through propertiesValid alone.
    status = adapter->readBbuPropertiesBlock(&reading.properties);
    if (status != 0) {
        reading.propertiesValid = 0;
    }
    reading.oemMode = oemMode();

    ObjectListView objects(command->getObjectList());
    if (objects.countObjects(TOKEN_ALL) != 0) {
        bbu::showStatus(reading, sectionRows, *responseData);
        bbu::showCapacity(reading, sectionRows, *responseData);
        bbu::showDesignInfo(reading, sectionRows, *responseData);
        bbu::showProperties(reading, sectionRows, *responseData);
        status = 0;
    }
    if (objects.countObjects(TOKEN_STATUS) != 0) {
        bbu::showStatus(reading, sectionRows, *responseData);
        status = 0;
    }
    if (objects.countObjects(TOKEN_BBU_SHOW) != 0) {
        json::Object summary;
        status = showBbuSummary(unit, summary);
        // The flag is tested and not the status: a failed properties read also gives a nonzero
        // status, yet its summary must still reach the response.
        if (endedEarly) {
            return status;
        }
        *responseData = summary;
    }
    if (objects.countObjects(TOKEN_BBU_PROP) != 0) {
        bbu::showProperties(reading, sectionRows, *responseData);
        status = 0;
    }
    return status;
}

int ShowBbuCp::showBbuSummary(CpController* unit, json::Object& target) {
    // Without the clearing, a second summary on the same object would repeat the first one's rows.
    sectionRows.Clear();
    row.Clear();
    int status = openAdapter(unit);
    if (status != 0) {
        return status;
    }
    const u32 mode = oemMode();
    BbuStatusBlock batteryStatus;
    status = adapter->readBbuStatusBlock(&batteryStatus);
    if (status == kFwStatusNoHardware) {
        return kFwStatusNoHardware;
    }
    if (status != 0) {
        return failureEnding(status, kStatusReadFailed);
    }
    BbuDesignBlock design;
    const int designStatus = adapter->readBbuDesignBlock(&design);
    if (designStatus != 0) {
        addBbuShowRow(designStatus, "-", "-", "Get BBU Design Info Failed!");
        failureRows.Insert(failureRow);
    }
    BbuPropertiesBlock properties;
    status = adapter->readBbuPropertiesBlock(&properties);
    if (status != 0) {
        addBbuShowRow(status, "-", "-", "Get BBU Properties Failed!");
        failureRows.Insert(failureRow);
    }
    // A failed design or properties read does not end the summary; a null pointer marks the block
    // that could not be read.
    bbu::fillSummaryRow(batteryStatus, designStatus == 0 ? &design : nullptr,
                        status == 0 ? &properties : nullptr, mode, row);
    sectionRows.Insert(row);
    target["BBU_Info"] = sectionRows;
    if (designStatus == 0) {
        target["Legacy Message"] = bbu::modeText(design.batteryMode);
    }
    return status;
}

OBJECT_SYNTAX_CREATOR(ShowBbuCp)
