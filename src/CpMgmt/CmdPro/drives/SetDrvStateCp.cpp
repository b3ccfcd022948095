// /cx[/ex]/sx set online|offline|missing|jbod|good [force]|bootdrive=on|off: changes the state of each
// addressed drive, marks it missing, or makes a JBOD drive the boot drive.
#include "CpMgmt/ObCliRootCp.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "wire/blocks/PdInfo.h"

namespace {

using Permission = int (PhysicalDevice::*)(u8*);

const u16 kNoTarget = 0xFFFF;

struct StateWord {
    u16 token;
    Permission allowed;    // null: no permission is asked
    u16 target;            // kNoTarget: the request is not a state change
    const char* operation; // null: named where the request is made
};

// In the order they are looked for; the first one present is the command's.
const StateWord kStateWords[] = {
    {TOKEN_ONLINE, &PhysicalDevice::isMakeOnlineAllowed, PD_STATE_ONLINE, "Set Drive Online"},
    {TOKEN_OFFLINE, &PhysicalDevice::isMakeOfflineAllowed, PD_STATE_OFFLINE, "Set Drive Offline"},
    {TOKEN_JBOD, &PhysicalDevice::isMakeJbodAllowed, PD_STATE_SYSTEM, "Set Drive JBOD"},
    {TOKEN_GOOD, &PhysicalDevice::isMakeGoodAllowed, PD_STATE_UNCONFIGURED_GOOD, "Set Drive Good"},
    {TOKEN_BOOTDRIVE, nullptr, kNoTarget, nullptr},
    // Allowed-operations bit 8 is the mark-missing permission.
    {TOKEN_MISSING, &PhysicalDevice::isBootDriveAllowed, kNoTarget, nullptr},
};

const char kOneBootDrive[] = "Only one drive can be set as Boot Drive.";

const StateWord* stateWordOf(ObjectListView& objects) {
    for (const StateWord& word : kStateWords) {
        if (objects.countObjects(word.token) != 0) {
            return &word;
        }
    }
    return nullptr;
}

} // namespace

class SetDrvStateCp : public ObCliRootCp {
public:
    explicit SetDrvStateCp(unsigned short variant) : ObCliRootCp(variant) {}

    int process(CpController* unit, ParsedObject* parsed) override;

private:
    DriveOutcome changeDrive(PhysicalDevice* drive, const StateWord& word, ObjectListView& objects);
    int setBootDrive(PhysicalDevice* drive, bool on);
};

int SetDrvStateCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    ObjectListView objects(command ? command->getObjectList() : nullptr);
    const StateWord* word = stateWordOf(objects);
    if (!word) {
        setStatus(u32(-1), std::string());
        return -1;
    }
    DriveListCheck oneBootDrive = [&](List<PhysicalDevice*>& drives) {
        if (word->token != TOKEN_BOOTDRIVE || drives.size() <= 1) {
            return 0;
        }
        setStatus(u32(-1), kOneBootDrive);
        return -1;
    };
    return runOnDrives(
        unit, command, [&](PhysicalDevice* drive) { return changeDrive(drive, *word, objects); }, oneBootDrive);
}

SetDrvStateCp::DriveOutcome SetDrvStateCp::changeDrive(PhysicalDevice* drive, const StateWord& word,
                                                      ObjectListView& objects) {
    u16 state = 0;
    int read = drive->getFirmwareState(&state);
    if (read != 0) {
        // Without the current state neither refusal nor request can be judged.
        return DriveOutcome::done(read);
    }
    if (word.token == TOKEN_BOOTDRIVE) {
        bool on = objects.countObjects(TOKEN_ON) != 0;
        operationName = on ? "Set Drive Boot Drive" : "Unset Drive Boot Drive";
        if (state != PD_STATE_SYSTEM) {
            return DriveOutcome::refused("Drive is not a JBOD.");
        }
        return DriveOutcome::done(setBootDrive(drive, on));
    }
    // A permission query that cannot be answered leaves the change to the controller.
    u8 allowed = 1;
    (drive->*word.allowed)(&allowed);
    if (word.operation) {
        operationName = word.operation;
    }
    if (word.token == TOKEN_GOOD && state == PD_STATE_SYSTEM && objects.countObjects(TOKEN_FORCE) == 0) {
        return DriveOutcome::refused("Drive is JBOD! Use -force option to confirm.");
    }
    if (allowed != 1) {
        return DriveOutcome::notAllowed();
    }
    if (word.target == state) {
        return DriveOutcome::refused("Already in requested state.");
    }
    if (word.token == TOKEN_MISSING) {
        operationName = "Set Drive Missing";
        return DriveOutcome::done(drive->markMissing());
    }
    return DriveOutcome::done(drive->setFirmwareState(u8(word.target)));
}

int SetDrvStateCp::setBootDrive(PhysicalDevice* drive, bool on) {
    Adapter* adapter = nullptr;
    int status = raidManager->getAdapter(&adapter);
    if (status != 0 || !adapter) {
        return status != 0 ? status : -1;
    }
    return adapter->changeBootPd(drive, on);
}

OBJECT_SYNTAX_CREATOR(SetDrvStateCp)
