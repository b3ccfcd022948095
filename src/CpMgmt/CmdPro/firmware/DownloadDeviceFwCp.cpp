// /cx[/ex]/sx download and /cx/ex download: a firmware file to each addressed drive or enclosure device.
#include "CpMgmt/CmdPro/firmware/DownloadDeviceFwCp.h"

#include <memory>

#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/FwFileName.h"
#include "wire/FwOpcodes.h"
#include "fwdata/firmware/DeviceFwDownload.h"
#include "wire/blocks/DeviceLists.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

const char kNotAllowed[] = "Operation not allowed.";

std::string sourceFile(ObjectListView& objects) {
    KeyValue* source = objects.getObject(TOKEN_SOURCE_PATH, 0);
    return source ? source->getValue() : std::string();
}

// The mode=n given, compared whole: 0 for one other than 5 and 7.
u8 requestedMode(ObjectListView& objects) {
    KeyValue* given = objects.getObject(TOKEN_MODE, 0);
    if (given == nullptr) {
        return kFwModeChunked;
    }
    const i64 mode = given->getInt64Value();
    return mode == kFwModeWhole || mode == kFwModeChunked ? u8(mode) : 0;
}

bool listsEnclosure(const EnclListBlock& list, i64 id) {
    const u32 count = list.count < kMaxEnclosures ? list.count : kMaxEnclosures;
    for (u32 i = 0; i < count; ++i) {
        if (list.entries[i].enclDeviceId == id) {
            return true;
        }
    }
    return false;
}

} // namespace

DownloadDeviceFwCp::DownloadDeviceFwCp(unsigned short variant) : ObCliRootCp(variant) {
    operationName = "Firmware Download";
}

ObCliRootCp::DriveOutcome DownloadDeviceFwCp::outcomeOf(const FwDownloadResult& result) {
    switch (result.step) {
    case FwDownloadStep::Done:
        return DriveOutcome::done(0);
    case FwDownloadStep::NoProvider:
        return DriveOutcome::refused("Failed to get ZED DataProvider Instance.");
    case FwDownloadStep::DeviceId:
        return DriveOutcome::refused(findFwPrepareAnswer(kFwStatusNoDevice)->objectText);
    case FwDownloadStep::FileOpen:
        return DriveOutcome::refused("File open failed.");
    case FwDownloadStep::FileSize:
        return DriveOutcome::refused("Unsupported firmware file size.");
    case FwDownloadStep::PrepareAnswer:
        return DriveOutcome::refusedWith(result.status, findFwPrepareAnswer(result.answer)->objectText);
    case FwDownloadStep::PrepareBusy:
        return DriveOutcome::refusedWith(result.status, "MicroCode Update is already in progress. try again later");
    case FwDownloadStep::PrepareFailed:
        return DriveOutcome::refusedWith(result.status, "Prepare for download failed");
    case FwDownloadStep::ControllerInfo:
        return DriveOutcome::refusedWith(result.status, "Adapter not yet ready for download.");
    case FwDownloadStep::FileRead:
        return DriveOutcome::failed(result.status, "File read failed.");
    case FwDownloadStep::Transfer:
        return DriveOutcome::failed(result.status, std::string());
    }
    return DriveOutcome::failed(result.status, std::string());
}

int DownloadDeviceFwCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    const RunOpening opening = {"Failed to get RAID Manager Instance", "Failed to communicate with the adapter.",
                                true, true};
    if (openRun(unit, command, opening, nullptr) != 0) {
        return -1;
    }
    ObjectListView objects(command->getObjectList());
    if (isDeprecatedFwFile(sourceFile(objects))) {
        setStatus(u32(-1), "This command is deprecated.");
        return -1;
    }
    auto checkMode = [&](List<PhysicalDevice*>&) {
        if (requestedMode(objects) == 0) {
            setStatus(u32(-1), "Unsupported mode.");
            return -1;
        }
        return 0;
    };
    if (objects.countObjects(TOKEN_OBJ_SLOT) == 0) {
        ArrayList<PhysicalDevice*> none(1);
        return checkMode(none) != 0 ? -1 : downloadToEnclosures(unit, objects);
    }
    return runOnDrives(unit, command, [&](PhysicalDevice* drive) { return downloadToDrive(unit, drive, objects); },
                       checkMode);
}

ObCliRootCp::DriveOutcome DownloadDeviceFwCp::downloadToDrive(CpController* unit, PhysicalDevice* drive,
                                                              ObjectListView& objects) {
    FwDownloadPlan plan;
    plan.fileName = sourceFile(objects);
    plan.mode = requestedMode(objects);
    plan.forceActivate = objects.countObjects(TOKEN_FORCEACTIVATE) != 0;
    FwDownloadDevice device;
    // The permission bit set means allowed; a query that fails refuses with its status.
    u8 allowed = 1;
    int status = drive->isFwDownloadAllowed(&allowed);
    if (status != 0) {
        return DriveOutcome::refusedWith(status, kNotAllowed);
    }
    if (allowed == 0) {
        return DriveOutcome::refused(kNotAllowed);
    }
    if (objects.countObjects(TOKEN_SATA_BRIDGE) != 0) {
        u8 bridge = 0;
        if (drive->hasSataBridge(&bridge) != 0 || bridge == 0) {
            return DriveOutcome::refused("SAS SATA Bridge not found.");
        }
        plan.mode = kFwModeChunked;
        if (fwFileKind(plan.fileName, &device.bufferId) != 0) {
            return DriveOutcome::refused("Invalid firmware type for Quorin device.");
        }
        device.bridge = true;
    }
    status = drive->getDeviceId(&device.deviceId);
    if (status != 0) {
        return DriveOutcome::refusedWith(status, "Failed to get device ID.");
    }
    status = drive->getInterfaceType(&device.interfaceType);
    if (status != 0) {
        return DriveOutcome::refusedWith(status, "Failed to get device type.");
    }
    return outcomeOf(DeviceFwDownload(unit->getController(), plan).run(device));
}

int DownloadDeviceFwCp::downloadToEnclosures(CpController* unit, ObjectListView& objects) {
    std::unique_ptr<EnclListBlock> list(new EnclListBlock());
    // A list that cannot be read lists nothing.
    if (raidManager->getEnclList(list.get()) != 0) {
        list->count = 0;
    }
    FwDownloadPlan plan;
    plan.fileName = sourceFile(objects);
    plan.forceActivate = objects.countObjects(TOKEN_FORCEACTIVATE) != 0;
    // Enclosures take the chunks alone, whatever mode was asked.
    plan.checkController = false;
    plan.wholeFallback = false;
    u8 collective = 0;
    const u8 controller = getControllerId();
    for (u32 k = 0; k < objects.countObjects(TOKEN_OBJ_ENCLOSURE); ++k) {
        const i64 id = objects.getObject(TOKEN_OBJ_ENCLOSURE, k)->getInt64Value();
        const std::string name = printed("/c%d/e%lld", controller, static_cast<long long>(id));
        DriveOutcome outcome = DriveOutcome::refused("Invalid Enclosure Device ID.");
        if (listsEnclosure(*list, id)) {
            FwDownloadDevice device;
            device.deviceId = u16(id);
            outcome = outcomeOf(DeviceFwDownload(unit->getController(), plan).run(device));
        }
        collective = addOutcomeRow(name, outcome, collective);
    }
    setStatus(collective, std::string());
    return collective;
}

OBJECT_SYNTAX_CREATOR(DownloadDeviceFwCp)
