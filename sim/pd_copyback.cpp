// Drive copyback (0x020B0100/0200, suspend and resume 0x020E0200), erase with patterns (0x020F0100/0200)
// and instant secure erase (0x020C0100, forced 0x020C0300). A copyback is recorded on its destination
// (drive["copyback"]), an erase on its drive (drive["erase"]); the progress read shows and advances them.
#include <cstring>

#include "background.h"
#include "config_model.h"
#include "pd_ops.h"
#include "sim_fields.h"
#include "sim_state.h"
#include "spares.h"
#include "wire/blocks/PdInfo.h"
#include "wire/blocks/PdProgressBlock.h"

namespace sim {

namespace {

// Treats a JSON object stored on a drive as the operation itself: starting a copyback or erase
// adds it, and stopping or finishing removes it. Each command resolves its drive with refDrive,
// makes its checks before the first edit, and then uses changeState or advanceSeq from
// sim/pd_ops.cpp so that older drive references go stale. Progress moves when advanceDriveProgress
// calls advanceCopybackErase, which also supplies the completion steps. A copyback is stored on
// one drive but concerns two, so the code first maps either partner to the destination.
enum : uint8_t { kUnconfiguredGood = 0x00, kOnline = 0x18, kCopyback = 0x20 };
// The number of erase modes, not a mode: startErase accepts 0, 1 and 2.
enum : uint8_t { kEraseModes = 3 };
// Security bits an instant secure erase clears: all but the self-encrypting capability.
constexpr uint64_t kSecurityErased = PD_SEC_FDE_ENABLED | PD_SEC_SECURED | PD_SEC_LOCKED | PD_SEC_FOREIGN |
                                     PD_SEC_EKM_ATTENTION;

// A drive without an id yields kNoDeviceId, the same value that marks a missing array row.
uint16_t idOf(const Json& drive) {
    return uint16_t(num(drive, "deviceId", kNoDeviceId));
}

// The destination of the copyback the drive takes part in (itself or the drive copying from it), or null.
Json* copybackDestination(Json& ctrl, Json& drive) {
    // driveRole returns a const pointer; ctrl is writable here, so the cast lets the callers edit
    // the destination in place.
    return const_cast<Json*>(driveRole(ctrl, drive).copybackDestination);
}

// Only an object counts, so an "erase" member that is null or a plain value means no erase is
// running.
bool isErasing(const Json& drive) {
    const Json* op = present(drive, "erase");
    return op != nullptr && op->is_object();
}

// Mailbox word 0 names the destination and word 1 the source, each as a full reference with its
// own sequence number.
int startCopyback(DcmdCall& call) {
    Json* destination = nullptr;
    Json* source = nullptr;
    int status = refDrive(call, Busy::None, &destination, 0);
    if (status == kStatusOk) {
        status = refDrive(call, Busy::None, &source, 1);
    }
    if (status != kStatusOk) {
        return status;
    }
    const uint16_t sourceId = idOf(*source);
    // The source must be an online array member that takes part in no other copyback; the
    // destination must be unconfigured good, no spare and not erasing. An erase needs its own test
    // because it leaves the drive's state at unconfigured good.
    if (destination == source || effectiveDriveState(call.ctrl, *source) != kOnline ||
        !isArrayMember(call.ctrl, sourceId) || copybackDestination(call.ctrl, *source) != nullptr ||
        effectiveDriveState(call.ctrl, *destination) != kUnconfiguredGood ||
        spareKind(call.ctrl, idOf(*destination)) != 0 || isErasing(*destination)) {
        return kFwStatusWrongState;
    }
    Json op = Json::object();
    // This id is the only link between the two drives: the source gets no mark of its own.
    op["source"] = sourceId;
    startOperation(op);
    op["suspended"] = false;
    (*destination)["copyback"] = op;
    markDirty();
    // The source stays online, so only its sequence number moves; changeState advances the
    // destination's. References to either drive taken before the start are stale afterwards.
    advanceSeq(*source);
    changeState(call.ctrl, *destination, kUnconfiguredGood, kCopyback);
    return kStatusOk;
}

// Ends the copyback whose destination is given: the destination goes back to unconfigured good.
void abortCopyback(Json& ctrl, Json& destination) {
    // The source id must be read before the record that holds it is erased. A source that can no
    // longer be found does not prevent the abort.
    Json* source = findDisk(ctrl, uint16_t(num(destination["copyback"], "source", kNoDeviceId)));
    destination.erase("copyback");
    markDirty();
    if (source != nullptr) {
        advanceSeq(*source);
    }
    changeState(ctrl, destination, kCopyback, kUnconfiguredGood);
}

// At its end the destination takes the source's array row and goes online; the source is unconfigured.
void completeCopyback(Json& ctrl, Json& destination) {
    // Copied out first, because erasing the record would take the id with it.
    const uint16_t sourceId = uint16_t(num(destination["copyback"], "source", kNoDeviceId));
    destination.erase("copyback");
    markDirty();
    Json* source = findDisk(ctrl, sourceId);
    // The row is handed over before any state changes, since changeState finds the array by device
    // id and re-derives its virtual drives. With rows 4, 5 and a copyback from 5 to 9, the rows
    // become 4, 9 and drive 9 then goes online in its place. Changing the source first would count
    // its row as down and post a false degradation.
    MemberPlace place{};
    if (source != nullptr && memberPlace(ctrl, sourceId, &place)) {
        arrayMember(arrayMember(ctrl, "arrays")[place.array], "drives")[place.row] = idOf(destination);
        markDirty();
    }
    changeState(ctrl, destination, kCopyback, kOnline);
    if (source != nullptr) {
        // The source has given up its row by now, so this change no longer touches the array's
        // virtual drives.
        changeState(ctrl, *source, kOnline, kUnconfiguredGood);
    }
    postDriveEvent(ctrl, destination, kEventPdCopybackDone);
}

// Accepts a reference to either partner and returns the drive that holds the record. A drive in no
// copyback gives the wrong-state status and a null destination.
int copybackOf(DcmdCall& call, Json** destination) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::None, &drive);
    if (status != kStatusOk) {
        return status;
    }
    *destination = copybackDestination(call.ctrl, *drive);
    return *destination == nullptr ? kFwStatusWrongState : kStatusOk;
}

// The progress goes with the record, so a later start begins anew.
int stopCopyback(DcmdCall& call) {
    Json* destination = nullptr;
    int status = copybackOf(call, &destination);
    if (status == kStatusOk) {
        abortCopyback(call.ctrl, *destination);
    }
    return status;
}

int suspendCopyback(DcmdCall& call) {
    Json* destination = nullptr;
    int status = copybackOf(call, &destination);
    if (status != kStatusOk) {
        return status;
    }
    // Byte 4 of the mailbox is 0 to suspend; any other value resumes. Asking for the condition the
    // copyback is already in is refused.
    const bool suspend = call.mboxByte(4) == 0;
    Json& op = (*destination)["copyback"];
    if (flag(op, "suspended", false) == suspend) {
        return kFwStatusWrongState;
    }
    op["suspended"] = suspend;
    // The destination's number advances even when the request named the source. advanceSeq also
    // marks the state dirty, so no separate call is needed.
    advanceSeq(*destination);
    return kStatusOk;
}

int startErase(DcmdCall& call) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::None, &drive);
    if (status != kStatusOk) {
        return status;
    }
    if (effectiveDriveState(call.ctrl, *drive) != kUnconfiguredGood || isErasing(*drive)) {
        return kFwStatusWrongState;
    }
    // Word 1 packs the mode in bits 0-7 and the patterns in bits 8-15 and 16-23; the top byte is
    // ignored. 0x00AA5501 gives mode 1, patternA 0x55 and patternB 0xAA.
    const uint32_t word = call.mboxWord(1);
    if ((word & 0xFF) >= kEraseModes) {
        return kStatusInvalidArgs;
    }
    Json op = Json::object();
    op["mode"] = word & 0xFF;
    op["patternA"] = (word >> 8) & 0xFF;
    op["patternB"] = (word >> 16) & 0xFF;
    startOperation(op);
    (*drive)["erase"] = op;
    advanceSeq(*drive);
    return kStatusOk;
}

int stopErase(DcmdCall& call) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::None, &drive);
    if (status != kStatusOk) {
        return status;
    }
    if (!isErasing(*drive)) {
        return kFwStatusWrongState;
    }
    // The first erase is the JSON call, the second the key. The drive's state was not changed by
    // the start, so there is none to restore.
    drive->erase("erase");
    advanceSeq(*drive);
    return kStatusOk;
}

int secureErase(DcmdCall& call) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::None, &drive);
    if (status != kStatusOk) {
        return status;
    }
    if (isArrayMember(call.ctrl, idOf(*drive))) {
        return kFwStatusWrongState;
    }
    // A drive with no "security" member reads as 0 and is refused as not capable.
    const uint64_t security = num(*drive, "security", 0);
    if ((security & PD_SEC_FDE_CAPABLE) == 0) {
        return kFwStatusNotSedCapable;
    }
    (*drive)["security"] = security & ~kSecurityErased;
    (*drive)["foreign"] = false;
    drive->erase("keyId");
    const uint8_t from = uint8_t(effectiveDriveState(call.ctrl, *drive));
    // The sequence number advances once on either path: changeState does it itself, so the else
    // branch covers a drive that was unconfigured good already.
    if (from != kUnconfiguredGood) {
        changeState(call.ctrl, *drive, from, kUnconfiguredGood);
    } else {
        advanceSeq(*drive);
    }
    return kStatusOk;
}

} // namespace

// Adds to a record that may already carry bits for other operations. destination is the drive
// holding the copyback record, which may be the partner of the drive being reported, or null.
void addCopybackEraseProgress(const Json* destination, const Json& drive, PdProgressBlock* b) {
    if (destination != nullptr) {
        const Json& op = (*destination)["copyback"];
        b->active |= kPdOpCopyback;
        // A copyback reports through the rebuild fields and an erase through the clear fields; the
        // bits in the active word tell which operation the numbers belong to.
        b->rebuildProgress = uint16_t(num(op, "progress", 0));
        b->rebuildElapsed = uint16_t(num(op, "elapsed", 0));
        if (flag(op, "suspended", false)) {
            b->suspended |= kPdOpCopyback;
        }
    }
    if (isErasing(drive)) {
        const Json& op = drive["erase"];
        b->active |= kPdOpErase;
        b->clearProgress = uint16_t(num(op, "progress", 0));
        b->clearElapsed = uint16_t(num(op, "elapsed", 0));
    }
}

// A read of either partner moves the copyback. A suspended one is skipped and keeps its progress
// until resumed.
void advanceCopybackErase(ProgressRead& read, Json& ctrl, Json& drive) {
    Json* destination = copybackDestination(ctrl, drive);
    if (destination != nullptr && !flag((*destination)["copyback"], "suspended", false)) {
        // The completion can run after this function returns, because the read that reaches the
        // end still answers the operation as active. The local destination pointer is therefore
        // captured by value.
        read.advance((*destination)["copyback"], "progress", ProgressScale::Word,
                     [&ctrl, destination] { completeCopyback(ctrl, *destination); });
    }
    if (isErasing(drive)) {
        // Finishing an erase does not advance the sequence number, unlike stopping it, so
        // references taken during the erase still hold.
        read.advance(drive["erase"], "progress", ProgressScale::Word, [&ctrl, &drive] {
            drive.erase("erase");
            markDirty();
            postDriveEvent(ctrl, drive, kEventPdEraseDone);
        });
    }
}

// Stop is offered in both conditions, together with resume for a held copyback or suspend for a
// moving one.
uint32_t copybackRecordOps(const Json* destination) {
    if (destination == nullptr) {
        return 0;
    }
    const bool held = flag((*destination)["copyback"], "suspended", false);
    return kRecStopCopyback | (held ? kRecResumeCopyback : kRecSuspendCopyback);
}

// Compares addresses, so drive must be the object inside the controller's state and not a copy.
// For a copyback from 5 to 9, drive 9 gets partner 5 and drive 5 gets partner 9; on false,
// *partner is left untouched.
bool copybackPartner(const Json& drive, const DriveRole& role, uint16_t* partner) {
    const Json* destination = role.copybackDestination;
    if (destination == nullptr) {
        return false;
    }
    *partner =
        destination == &drive ? uint16_t(num(drive["copyback"], "source", kNoDeviceId)) : idOf(*destination);
    return true;
}

} // namespace sim

SIM_DCMD(kOpPdCopybackStart, sim::Dir::None, sim::fixedLength(0)) {
    return sim::startCopyback(call);
}

SIM_DCMD(kOpPdCopybackStop, sim::Dir::None, sim::fixedLength(0)) {
    return sim::stopCopyback(call);
}

SIM_DCMD(kOpPdCopybackSuspend, sim::Dir::None, sim::fixedLength(0)) {
    return sim::suspendCopyback(call);
}

// The frame names the direction to the controller though it carries no data.
SIM_DCMD(kOpPdEraseStart, sim::Dir::ToFw, sim::fixedLength(0)) {
    return sim::startErase(call);
}

SIM_DCMD(kOpPdEraseStop, sim::Dir::None, sim::fixedLength(0)) {
    return sim::stopErase(call);
}

SIM_DCMD(kOpPdSecureErase, sim::Dir::None, sim::fixedLength(0)) {
    return sim::secureErase(call);
}

// Takes the same path as the unforced command, so an array member is refused here too.
SIM_DCMD(kOpPdSecureEraseForced, sim::Dir::None, sim::fixedLength(0)) {
    return sim::secureErase(call);
}
