// What the object-syntax sub-processors share: the opening of a run, its endings and the command status.
#include <cstdio>

#include "CpMgmt/ObCliRootCp.h"
#include "cmdline/ParsedObject.h"
#include "core/ExitStatus.h"
#include "core/Selectors.h"
#include "fwdata/drives/DriveTexts.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

const char kNoManagerForDrives[] = "Failed to get RAID Manager Instance";
const u8 kCollectiveFailure = 255;
const size_t kFwTextSize = 256;

const ObCliRootCp::CommandStatusTexts kCommandStatusTexts[] = {
#define COMMAND_STATUS_TEXTS(name, success, failure, join) {success, failure, join},
#include "CpMgmt/CommandStatusTexts.def"
#undef COMMAND_STATUS_TEXTS
};

} // namespace

const ObCliRootCp::CommandStatusTexts& ObCliRootCp::commandStatusTexts(CommandStatusKind kind) {
    return kCommandStatusTexts[kind];
}

int ObCliRootCp::setCommandStatus(int status, std::string text, const CommandStatusTexts& texts) {
    if (status != 0 && text.empty()) {
        if (statusCode != 0 && !statusText.empty()) {
            text = statusText;
        } else {
            text = getFwStatusText(status);
            if (text.empty()) {
                text = texts.failure;
            }
        }
    } else if (status != 0) {
        std::string fw = getFwStatusText(status);
        if (!fw.empty()) {
            text = texts.joinFirmwareText ? fw + ", " + text : fw;
        }
    } else if (text.empty()) {
        text = texts.success;
    }
    setStatus(u32(status), text);
    return status;
}

const ObCliRootCp::RunOpening ObCliRootCp::kDriveRunOpening = {kNoManagerForDrives, nullptr, false, true};
const ObCliRootCp::RunOpening ObCliRootCp::kAdapterRunOpening = {
    "Failed to get RAID Manager Instance.", "Failed to communicate with the adapter.", false, false};

int ObCliRootCp::openRun(CpController* unit, CmdObject* command, const RunOpening& opening, RunStart* start) {
    RunStart local;
    RunStart& out = start ? *start : local;
    out = RunStart();
    if (!command) {
        setStatus(u32(-1), std::string());
        return -1;
    }
    out.controller = getControllerId();
    out.manager = unitRaidManager(unit);
    if (opening.keepManager) {
        raidManager = out.manager;
        cpController = unit;
    }
    if (opening.noManagerText && !out.manager) {
        setStatus(u32(-1), opening.noManagerText);
        return -1;
    }
    if (opening.noAdapterText) {
        if (out.manager && opening.refresh) {
            out.manager->refresh();
        }
        if (!out.manager || out.manager->getAdapter(&out.adapter) != 0 || !out.adapter) {
            out.adapter = nullptr;
            setStatus(u32(-1), opening.noAdapterText);
            return -1;
        }
    }
    return 0;
}

int ObCliRootCp::endWithRows(json::Array& failures, json::Array& successes, const char* section) {
    for (json::Array::iterator it = failures.Begin(); it != failures.End(); ++it) {
        detailedStatus->Insert(*it);
    }
    if (!successes.Empty()) {
        (*responseData)[section] = successes;
    }
    u32 status = failures.Empty() ? 0 : 1;
    setStatus(status, std::string());
    return int(status);
}

int ObCliRootCp::endWithOperation(int status, const std::string& operation, const std::string& successText,
                                  json::Array& rows) {
    if (status != 0) {
        json::Object row;
        fillCtrlOperRow(getControllerId(), u32(status), operation, row);
        rows.Insert(row);
    }
    for (json::Array::iterator it = rows.Begin(); it != rows.End(); ++it) {
        detailedStatus->Insert(*it);
    }
    u32 envelope = status != 0 ? 1 : 0;
    setStatus(envelope, status != 0 ? std::string() : successText);
    return int(envelope);
}

bool ObCliRootCp::driveAllows(PhysicalDevice* drive, int (PhysicalDevice::*query)(u8*)) {
    u8 allowed = 0;
    return (drive->*query)(&allowed) == 0 && allowed == 1;
}

std::string ObCliRootCp::driveRowName(u8 controller, u16 enclosure, u8 slot) {
    return drivePathText(controller, enclosure, slot);
}

std::string ObCliRootCp::driveName(PhysicalDevice* drive) {
    u16 enclosure = 0;
    u8 slot = 0;
    drive->getEnclDeviceId(&enclosure);
    drive->getSlotNumber(&slot);
    return driveRowName(getControllerId(), enclosure, slot);
}

int ObCliRootCp::runOnDrives(CpController* unit, CmdObject* command,
                             const std::function<DriveOutcome(PhysicalDevice* drive)>& step,
                             const DriveListCheck& check) {
    if (openRun(unit, command, kDriveRunOpening, nullptr) != 0) {
        return -1;
    }
    ArrayList<PhysicalDevice*> drives(4);
    int resolved = resolveDrives(unit, command, &drives);
    if (resolved != 0) {
        return resolved;
    }
    if (check) {
        int checked = check(drives);
        if (checked != 0) {
            return checked;
        }
    }
    u8 collective = detailedStatus->Empty() ? 0 : kCollectiveFailure;
    resolvedDriveCount = drives.size();
    for (u32 i = 0; i < drives.size(); ++i) {
        PhysicalDevice* drive = drives.get(i);
        std::string name = driveName(drive);
        DriveOutcome outcome = step(drive);
        if (outcome.endsCommand) {
            setStatus(u32(-1), outcome.refusal);
            return -1;
        }
        collective = addOutcomeRow(name, outcome, collective);
    }
    setStatus(collective, std::string());
    return collective;
}

u8 ObCliRootCp::addOutcomeRow(const std::string& name, const DriveOutcome& outcome, u8 collective) {
    if (!outcome.refusal.empty()) {
        addDriveStatusRow(name.c_str(), outcome.refusal.c_str(), u32(outcome.status));
        return kCollectiveFailure;
    }
    if (outcome.status != 0) {
        char text[kFwTextSize] = {0};
        formatFwStatusText(u32(outcome.status), text);
        const char* message = outcome.message.empty() ? text : outcome.message.c_str();
        addDriveStatusRow(name.c_str(), message, u32(outcome.status));
        return statusByte(outcome.status);
    }
    addDriveStatusRow(name.c_str(), "-", 0);
    return collective;
}
