// /cx[/ex]/sx start rebuild|initialization|locate|copyback target=e:s|erase [simple|normal|thorough]
// [erasepatterna=B] [erasepatternb=B], secureerase [force], spinup, spindown: one row per addressed drive.
#include <string>

#include "CpMgmt/CmdPro/drives/PdStateCp.h"
#include "CpMgmt/ObCliRootCp.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/Selectors.h"
#include "wire/blocks/PdProgressBlock.h"
#include "raid/Adapter.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// Starts one operation on each addressed drive. The first keyword found in the operation table
// decides what runs; the drive run then calls startOn per drive, which asks the table's permission
// query, if there is one, and dispatches on the operation kind. Copyback, secure erase and erase
// have their own methods because they need further words from the command or checks of their own.
// Outcomes go back to the drive run as done, refused or ending.
const char kNotAllowed[] = "Operation not allowed.";
const char kNeedsForce[] = "Causes data loss.Use force to confirm.";
const size_t kPatternDigits = 8;

enum class Run { Rebuild, Clear, Locate, Copyback, SecureErase, SpinDown, SpinUp, Erase };

// The operation keywords in the order they are looked for; the first present decides.
struct Operation {
    u16 keyword;
    const char* name;
    int (PhysicalDevice::*allowed)(u8*); // null: no check before the command
    Run run;
};

// A null query means startOn goes straight to the dispatch. The two erase kinds then do their own
// checks in secureErase and erase, while the spin requests are sent without one.
const Operation kOperations[] = {
    {TOKEN_REBUILD, "Start Drive Rebuild", &PhysicalDevice::isStartRebuildAllowed, Run::Rebuild},
    {TOKEN_INITIALIZATION, "Start Drive Initialization", &PhysicalDevice::isClearAllowed, Run::Clear},
    {TOKEN_LOCATE, "Start Drive Locate", &PhysicalDevice::isLocateAllowed, Run::Locate},
    {TOKEN_COPYBACK, "Start Drive Copyback", &PhysicalDevice::isStartCopybackAllowed, Run::Copyback},
    {TOKEN_SECUREERASE, "Drive Secure Erase", nullptr, Run::SecureErase},
    {TOKEN_SPINDOWN, "Spin Down Drive", nullptr, Run::SpinDown},
    {TOKEN_SPINUP, "Spin Up Drive", nullptr, Run::SpinUp},
    {TOKEN_ERASE, "Start Drive Erase", nullptr, Run::Erase},
};

// Table order decides between several keywords, not the order typed: with both locate and rebuild
// present, rebuild is returned. Null means none was found.
const Operation* findOperation(ObjectListView& objects) {
    for (const Operation& op : kOperations) {
        if (objects.countObjects(op.keyword) != 0) {
            return &op;
        }
    }
    return nullptr;
}

// An erase pattern written as binary digits, the first the most significant, kept to 8 bits.
bool readPattern(KeyValue* entry, u8* pattern) {
    *pattern = 0;
    // A pattern that was not given is valid and stays 0.
    if (entry == nullptr) {
        return true;
    }
    const std::string digits = entry->getValue();
    // The length is limited, not the value: "000000001" has nine digits and is rejected although
    // it amounts to 1. Within the limit the doubling below cannot lose a digit: "101" goes 1, 2,
    // 5.
    if (digits.size() > kPatternDigits) {
        return false;
    }
    for (char c : digits) {
        *pattern = u8(*pattern * 2 + (c - '0'));
    }
    return true;
}

// Simple wins over normal, and normal over thorough, if several are given. Without a mode word the
// result is 0, the same as simple.
u8 eraseMode(ObjectListView& objects) {
    if (objects.countObjects(TOKEN_SIMPLE) != 0) {
        return 0;
    }
    if (objects.countObjects(TOKEN_NORMAL) != 0) {
        return 1;
    }
    return objects.countObjects(TOKEN_THOROUGH) != 0 ? 2 : 0;
}

} // namespace

class StartDrvOps : public ObCliRootCp {
public:
    explicit StartDrvOps(unsigned short variant) : ObCliRootCp(variant) {}

    int process(CpController* unit, ParsedObject* parsed) override;

private:
    DriveOutcome startOn(PhysicalDevice* drive, const Operation& op, ObjectListView& objects);
    DriveOutcome copyback(PhysicalDevice* source, ObjectListView& objects);
    DriveOutcome secureErase(PhysicalDevice* drive, ObjectListView& objects);
    DriveOutcome erase(PhysicalDevice* drive, ObjectListView& objects);
};

// The operation is looked up once for the whole run. If none is found, each drive step reports
// status 0 and sends nothing.
int StartDrvOps::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = dynamic_cast<CmdObject*>(parsed);
    if (command == nullptr) {
        return openRun(unit, command, RunOpening{}, nullptr);
    }
    ObjectListView objects(command->getObjectList());
    const Operation* op = findOperation(objects);
    return runOnDrives(unit, command, [&](PhysicalDevice* drive) {
        return op ? startOn(drive, *op, objects) : DriveOutcome::done(0);
    });
}

ObCliRootCp::DriveOutcome StartDrvOps::startOn(PhysicalDevice* drive, const Operation& op, ObjectListView& objects) {
    // Set before any check, so that a refusal is also reported under the operation's name.
    operationName = op.name;
    if (op.allowed != nullptr) {
        // A check whose own read fails lets the firmware decide.
        u8 allowed = 1;
        (drive->*op.allowed)(&allowed);
        // Only an answer of exactly 1 lets the request through.
        if (allowed != 1) {
            return DriveOutcome::refused(kNotAllowed);
        }
    }
    switch (op.run) {
    case Run::Rebuild:
        return DriveOutcome::done(drive->startRebuild());
    case Run::Clear:
        return DriveOutcome::done(drive->startClear());
    case Run::Locate:
        return DriveOutcome::done(drive->startLocate(0));
    case Run::Copyback:
        return copyback(drive, objects);
    case Run::SecureErase:
        return secureErase(drive, objects);
    case Run::SpinDown:
        return DriveOutcome::done(drive->prepareForRemoval());
    case Run::SpinUp:
        return DriveOutcome::done(drive->undoPrepareForRemoval());
    case Run::Erase:
        return erase(drive, objects);
    }
    // The cases above cover the enumerators, so this return serves only to give each path a value.
    return DriveOutcome::done(0);
}

// Copies from the addressed drive to the target named in the command. The target is looked up on
// the same manager, and an address that does not resolve is refused before anything is sent.
ObCliRootCp::DriveOutcome StartDrvOps::copyback(PhysicalDevice* source, ObjectListView& objects) {
    // One target cannot serve several sources, so more than one resolved drive ends the command
    // instead of refusing drive by drive.
    if (resolvedDriveCount > 1) {
        return DriveOutcome::ending("Invalid Drive Count");
    }
    KeyValue enclosureEntry(TOKEN_ENCDEVID, "");
    KeyValue slotEntry(TOKEN_PD, "");
    // The parsed entry replaces the default one when present; the code below can then use both
    // entries without null tests.
    if (KeyValue* given = objects.getObject(TOKEN_ENCDEVID, 0)) {
        enclosureEntry = *given;
    }
    if (KeyValue* given = objects.getObject(TOKEN_PD, 0)) {
        slotEntry = *given;
    }
    // The wide values are kept for the message, so it shows the number as typed even when it does
    // not fit a drive address.
    const i64 enclosure = enclosureEntry.getInt64Value();
    const i64 slot = slotEntry.getInt64Value();
    PhysicalDevice* destination = nullptr;
    // An address beyond 16 and 8 bits names no drive: cut, it would name another one.
    u16 enclosureId = 0;
    u8 slotNumber = 0;
    if (driveAddressOf(&slotEntry, &enclosureEntry, &enclosureId, &slotNumber)) {
        EnclSlotId place{enclosureId, slotNumber};
        destination = raidManager->getPdBySlot(&place);
    }
    // Reached with null both for an address that was not accepted and for a place where no drive
    // was found; the two give the same refusal.
    if (destination == nullptr) {
        // The source drive decides the form of the message: without an enclosure of its own the
        // target is named by slot alone. The preset value selects that form too if the read writes
        // nothing.
        u16 own = kNoEnclosure;
        source->getEnclDeviceId(&own);
        if (own == kNoEnclosure) {
            return DriveOutcome::refused(printed("Drive /c%d/s%lld not found!", getControllerId(), slot));
        }
        return DriveOutcome::refused(
            printed("Drive /c%d/e%lld/s%lld not found", getControllerId(), enclosure, slot));
    }
    return DriveOutcome::done(source->startCopyback(destination));
}

// Whether the drive can be erased is judged before the force word. A drive that does not allow it
// is refused for that reason even with force, and the user is asked to confirm only where
// confirming would help.
ObCliRootCp::DriveOutcome StartDrvOps::secureErase(PhysicalDevice* drive, ObjectListView& objects) {
    const bool force = objects.countObjects(TOKEN_FORCE) != 0;
    Adapter* adapter = nullptr;
    // A failed lookup must not leave a stray pointer, so the kind is then judged with a null
    // adapter.
    if (raidManager->getAdapter(&adapter) != 0) {
        adapter = nullptr;
    }
    const InstantErase kind = instantEraseOf(drive, adapter);
    if (kind == InstantErase::kNotAllowed) {
        return DriveOutcome::refused("Secure erase is not allowed on this drive.");
    }
    return force ? DriveOutcome::done(sendInstantErase(drive, kind)) : DriveOutcome::refused(kNeedsForce);
}

ObCliRootCp::DriveOutcome StartDrvOps::erase(PhysicalDevice* drive, ObjectListView& objects) {
    // The preset is not 0, so a state read that fails without writing refuses the erase. Only
    // state 0 passes.
    u16 state = 0xFFFF;
    drive->getFirmwareState(&state);
    if (state != 0) {
        return DriveOutcome::refused("Invalid Drive State.");
    }
    // Zeroed first, so the bit test below has a defined value even if the read, whose status is
    // not checked, writes nothing.
    PdProgressBlock progress{};
    drive->getProgress(&progress);
    if ((progress.active & kPdOpErase) != 0) {
        return DriveOutcome::refused("Drive erase is in progress.");
    }
    u8 patternA = 0;
    u8 patternB = 0;
    // Both patterns are parsed before the request, so an overlong one stops the erase before it
    // starts. The second is not parsed when the first is already too long.
    if (!readPattern(objects.getObject(TOKEN_ERASEPATTERN_A, 0), &patternA) ||
        !readPattern(objects.getObject(TOKEN_ERASEPATTERN_B, 0), &patternB)) {
        return DriveOutcome::refused("Erase pattern exceeds 8 bits.");
    }
    return DriveOutcome::done(drive->startErase(eraseMode(objects), patternA, patternB));
}

OBJECT_SYNTAX_CREATOR(StartDrvOps)
