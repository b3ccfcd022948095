// The frame of /cx[/ex]/sx stop, pause and resume: the operation keyword picks a row of the verb's table.
#include "CpMgmt/CmdPro/drives/DrvOpFamily.h"

#include "cmdline/ParsedObject.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "wire/blocks/PdProgressBlock.h"

// Matches the command's tokens against the verb's table, where the first matching row wins, and
// then runs that row on the addressed drives through runOnDrives. A verb with a controllerRefusal
// text first has checkController ask the controller, and a non-zero status there ends the command
// before the drive run. For each drive runOn goes through the allowed check, the progress bit and
// the recheck in that order, and sends the firmware command only when none of them refuses.
int DrvOpFamily::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = dynamic_cast<CmdObject*>(parsed);
    if (command == nullptr) {
        return openRun(unit, command, RunOpening{}, nullptr);
    }
    ObjectListView objects(command->getObjectList());
    const Operation* op = nullptr;
    for (u32 i = 0; i < verb.count && op == nullptr; ++i) {
        if (objects.countObjects(verb.operations[i].keyword) != 0) {
            op = &verb.operations[i];
        }
    }
    if (verb.controllerRefusal != nullptr) {
        int status = checkController(unit);
        if (status != 0) {
            return status;
        }
    }
    return runOnDrives(unit, command, [&](PhysicalDevice* drive) {
        // Without a matching keyword op stays null, and each drive counts as done with status 0
        // while no command is sent.
        return op ? runOn(drive, *op) : DriveOutcome::done(0);
    });
}

// This runs ahead of runOnDrives, so it has to set raidManager itself before using it.
int DrvOpFamily::checkController(CpController* unit) {
    raidManager = unitRaidManager(unit);
    Adapter* adapter = nullptr;
    if (raidManager == nullptr || raidManager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        // The drive run reports a missing manager.
        return 0;
    }
    u8 supported = 0;
    int status = adapter->isSuspendResumeBgOpsSupported(&supported);
    if (status != 0) {
        setStatus(u32(status), printed("On Controller %d, Failed to get allowed operations!", getControllerId()));
        return status;
    }
    if (supported != 1) {
        setStatus(u32(-1), printed(verb.controllerRefusal, getControllerId()));
        return -1;
    }
    return 0;
}

ObCliRootCp::DriveOutcome DrvOpFamily::runOn(PhysicalDevice* drive, const Operation& op) {
    operationName = op.name;
    if (op.allowed != nullptr) {
        // The start value 1 matters for stop: a failed check that leaves the answer unwritten goes
        // on to the command, where 0 would turn it into a refusal.
        u8 allowed = 1;
        int status = op.allowed(drive, &allowed);
        // Stop lets a failed check through; pause and resume report it.
        if (status != 0 && verb.controllerRefusal != nullptr) {
            return DriveOutcome::refusedWith(status, "Failed to get allowed operations.");
        }
        if (allowed != 1) {
            return DriveOutcome::refused(op.refusal);
        }
    }
    if (op.progressBit != 0) {
        PdProgressBlock progress{};
        drive->getProgress(&progress);
        if ((progress.active & op.progressBit) == 0) {
            return DriveOutcome::refused(op.notRunning);
        }
        // Only a recheck that succeeds and answers something other than 1 refuses here; one that
        // fails lets the command go out, whatever the verb.
        u8 allowed = 1;
        if (op.recheck != nullptr && op.allowed != nullptr && op.allowed(drive, &allowed) == 0 && allowed != 1) {
            return DriveOutcome::refused(op.recheck);
        }
    }
    return DriveOutcome::done((drive->*op.command)());
}
