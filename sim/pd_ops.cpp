// Drive operations: state changes (0x02030100), rebuild (0x02040100/0200, suspend and resume
// 0x020E0100), clear (0x02050100/0200), locate (0x02070100/0200), missing rows (0x02080100/0200),
// removal (0x02090100/0200) and hot-spare removal (0x04050000); copyback and erase: sim/pd_copyback.cpp. Mailbox word 0 is the drive reference
// (device id, sequence number above it); locate names the device id alone. A refusal changes nothing;
// a change advances the drive's sequence number, posts its events and re-derives the states of the
// virtual drives over the drive's array.
#include "pd_ops.h"

#include <cstring>

#include "background.h"
#include "config_model.h"
#include "sim_state.h"
#include "spares.h"
#include "wire/blocks/PdProgressBlock.h"

namespace sim {

namespace {

// Applies drive commands to the controller's JSON state and supplies the steps that
// sim/pd_copyback.cpp shares. A typical command resolves its drive with refDrive, checks the
// state, makes its edits and ends in changeState, or in advanceSeq and an event when the state
// stays. Rebuild and clear live as bits and counters under drive["progress"]; advanceDriveProgress
// moves them and finishes them. Virtual drive states are worked out from the array rows, so a row
// must be edited before the states are derived.
enum : uint8_t {
    kUnconfiguredGood = 0x00,
    kUnconfiguredBad = 0x01,
    kOffline = 0x10,
    kFailed = 0x11,
    kRebuild = 0x14,
    kOnline = 0x18,
    kJbod = 0x40,
};

enum : uint8_t { kVdOffline = 0, kVdPartiallyDegraded = 1, kVdDegraded = 2, kVdOptimal = 3 };

// Reads without creating anything: a drive with no "progress" object has no operation running or
// suspended. setBit creates the object when needed.
const Json& progressOf(const Json& drive) {
    return list(drive, "progress");
}

bool running(const Json& drive, uint32_t bit) {
    return (num(progressOf(drive), "active", 0) & bit) != 0;
}

bool suspended(const Json& drive, uint32_t bit) {
    return (num(progressOf(drive), "suspended", 0) & bit) != 0;
}

// Does not mark the state dirty; callers rely on the advanceSeq, changeState or markDirty that
// follows.
void setBit(Json& drive, const char* key, uint32_t bit, bool on) {
    Json& p = member(drive, "progress");
    uint64_t v = num(p, key, 0);
    // The bit is widened before it is inverted; a 32-bit inverse would also clear the upper half
    // of the stored value.
    p[key] = on ? (v | bit) : (v & ~uint64_t(bit));
}

// A row may hold its id as a number or as text. Any other kind of entry, such as null, counts as a
// missing row.
uint16_t rowId(const Json& entry) {
    uint64_t id = kNoDeviceId;
    if (isNumber(entry) || entry.is_string()) {
        numberOf(entry, &id);
    }
    return uint16_t(id);
}

// A row is up when its drive is online.
bool rowUp(Json& ctrl, const Json& entry) {
    // A missing row finds no drive and is down, and so is a drive still in rebuild.
    Json* d = findDisk(ctrl, rowId(entry));
    return d != nullptr && effectiveDriveState(ctrl, *d) == kOnline;
}

// Rows a span of this level may lose and still serve data.
size_t survivable(uint64_t level) {
    switch (level) {
    case 0:
        return 0;
    case 6:
        return 2;
    default:
        return 1;
    }
}

// Judges a virtual drive by its worst span, not by the sum of losses: level 1 with one row down in
// each of two spans is degraded, not offline. For level 6, one row down gives partially degraded,
// two degraded and three offline.
uint8_t derivedVdState(Json& ctrl, const Json& vd) {
    const uint64_t level = num(vd, "raidLevel", 0);
    size_t worst = 0;
    for (const Json& span : list(vd, "spans")) {
        const Json* array = findArray(ctrl, uint16_t(num(span, "array", 0)));
        // A span that names an unknown array is skipped and does not count as a loss.
        if (array == nullptr) {
            continue;
        }
        size_t down = 0;
        for (const Json& entry : list(*array, "drives")) {
            down += rowUp(ctrl, entry) ? 0 : 1;
        }
        if (down > survivable(level)) {
            return kVdOffline;
        }
        worst = down > worst ? down : worst;
    }
    if (worst == 0) {
        return kVdOptimal;
    }
    return level == 6 && worst == 1 ? kVdPartiallyDegraded : kVdDegraded;
}

// Re-derives every virtual drive over this array, posting the changes.
void rederiveVds(Json& ctrl, uint16_t ref) {
    markDirty();
    Json& vds = arrayMember(ctrl, "vds");
    for (size_t position = 0; position < vds.size(); ++position) {
        Json& vd = vds[position];
        bool over = false;
        for (const Json& span : list(vd, "spans")) {
            // Collected over all spans first, so a virtual drive with several spans on the array
            // is derived and reported once.
            over = over || num(span, "array", 0) == ref;
        }
        if (!over) {
            continue;
        }
        // A virtual drive with no stored state counts as optimal, so a healthy one posts no event.
        const uint8_t before = uint8_t(num(vd, "state", kVdOptimal));
        const uint8_t after = derivedVdState(ctrl, vd);
        if (before == after) {
            continue;
        }
        vd["state"] = after;
        // The event argument holds the virtual drive's reference first, the old state in byte 4
        // and the new one in byte 8; the bytes between stay 0.
        uint8_t args[12] = {};
        ldRefArg(vdTargetId(vd, position), args);
        args[4] = before;
        args[8] = after;
        postEvent(ctrl, kEventVdStateChange, args, sizeof args);
    }
}

// The array position of a member drive, or false.
bool arrayOf(Json& ctrl, uint16_t deviceId, uint16_t* ref) {
    // Turns the position in the list into the array's reference, which is what spans name. On
    // false, *ref is left untouched.
    MemberPlace place{};
    if (!memberPlace(ctrl, deviceId, &place)) {
        return false;
    }
    *ref = arrayRef(list(ctrl, "arrays")[place.array], place.array);
    return true;
}

// Clears the suspended bit as well, so a rebuild ended while on hold leaves nothing behind for the
// next one. The counters stay until startRebuild resets them.
void endRebuild(Json& drive) {
    setBit(drive, "active", kPdOpRebuild, false);
    setBit(drive, "suspended", kPdOpRebuild, false);
}

// Setting a drive to the state it already has is refused, since no target lists itself as a
// source. The default branch stands for JBOD only because setState has filtered the other targets
// out.
bool stateChangeAllowed(uint8_t from, uint8_t to) {
    switch (to) {
    case kOffline:
        return from == kOnline;
    case kOnline:
        return from == kOffline || from == kFailed || from == kRebuild;
    case kUnconfiguredGood:
        return from == kUnconfiguredBad || from == kJbod;
    default: // JBOD
        return from == kUnconfiguredGood;
    }
}

int setState(DcmdCall& call) {
    // Compared as a full 32-bit word before narrowing: 0x118 is refused, though its low byte is
    // the online code.
    const uint32_t to = call.mboxWord(1);
    if (to != kOffline && to != kOnline && to != kUnconfiguredGood && to != kJbod) {
        return kStatusInvalidArgs;
    }
    Json* drive = nullptr;
    // A rebuilding drive may be addressed only to force it online; every other target gets the
    // rebuild-running status.
    int status = refDrive(call, to == kOnline ? Busy::RebuildOp : Busy::None, &drive);
    if (status != kStatusOk) {
        return status;
    }
    const uint8_t from = uint8_t(effectiveDriveState(call.ctrl, *drive));
    if (!stateChangeAllowed(from, uint8_t(to))) {
        return kFwStatusWrongState;
    }
    // Without this the active bit would outlive the rebuild and refDrive would go on refusing
    // commands for the drive.
    if (from == kRebuild) {
        endRebuild(*drive);
    }
    changeState(call.ctrl, *drive, from, uint8_t(to));
    return kStatusOk;
}

// Whether a virtual drive over the array is offline.
bool arrayOffline(Json& ctrl, uint16_t ref) {
    for (const Json& vd : list(ctrl, "vds")) {
        for (const Json& span : list(vd, "spans")) {
            if (num(span, "array", 0) == ref && num(vd, "state", kVdOptimal) == kVdOffline) {
                return true;
            }
        }
    }
    return false;
}

int startRebuild(DcmdCall& call) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::None, &drive);
    if (status != kStatusOk) {
        return status;
    }
    const uint8_t from = uint8_t(effectiveDriveState(call.ctrl, *drive));
    uint16_t ref = 0;
    // A rebuild needs a row to fill and surviving data to fill it from, so drives outside an array
    // and arrays under an offline virtual drive are refused.
    if ((from != kOffline && from != kFailed) ||
        !arrayOf(call.ctrl, uint16_t(num(*drive, "deviceId", 0)), &ref) || arrayOffline(call.ctrl, ref)) {
        return kFwStatusWrongState;
    }
    Json& p = member(*drive, "progress");
    // startOperation writes fixed key names, while drive["progress"] keeps separate counters for
    // rebuild and clear. A scratch object takes the starting values, which are then copied under
    // the right names.
    Json op = Json::object();
    startOperation(op);
    p["rebuildProgress"] = op["progress"];
    p["rebuildElapsed"] = op["elapsed"];
    setBit(*drive, "active", kPdOpRebuild, true);
    setBit(*drive, "suspended", kPdOpRebuild, false);
    changeState(call.ctrl, *drive, from, kRebuild);
    return kStatusOk;
}

int stopRebuild(DcmdCall& call) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::RebuildOp, &drive);
    if (status != kStatusOk) {
        return status;
    }
    // Busy::RebuildOp permits a rebuild but does not require one, so this has to be checked here.
    if (!running(*drive, kPdOpRebuild)) {
        return kFwStatusWrongState;
    }
    endRebuild(*drive);
    // The drive ends up offline even if it was failed before the rebuild began.
    changeState(call.ctrl, *drive, kRebuild, kOffline);
    return kStatusOk;
}

int suspendRebuild(DcmdCall& call) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::RebuildOp, &drive);
    if (status != kStatusOk) {
        return status;
    }
    if (!running(*drive, kPdOpRebuild)) {
        return kFwStatusWrongState;
    }
    // Word 1 is 0 to suspend and anything else to resume. Repeating a request is accepted and
    // still advances the sequence number, unlike the copyback command.
    setBit(*drive, "suspended", kPdOpRebuild, call.mboxWord(1) == 0);
    advanceSeq(*drive);
    return kStatusOk;
}

int startClear(DcmdCall& call) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::None, &drive);
    if (status != kStatusOk) {
        return status;
    }
    // The drive stays unconfigured good while it clears, so the active bit is the only sign of the
    // operation; a second start is already refused by refDrive.
    if (effectiveDriveState(call.ctrl, *drive) != kUnconfiguredGood ||
        spareKind(call.ctrl, uint16_t(num(*drive, "deviceId", 0))) != 0) {
        return kFwStatusWrongState;
    }
    Json& p = member(*drive, "progress");
    Json op = Json::object();
    startOperation(op);
    p["clearProgress"] = op["progress"];
    p["clearElapsed"] = op["elapsed"];
    setBit(*drive, "active", kPdOpClear, true);
    advanceSeq(*drive);
    postDriveEvent(call.ctrl, *drive, kEventPdClearStarted);
    return kStatusOk;
}

int stopClear(DcmdCall& call) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::ClearStop, &drive);
    if (status != kStatusOk) {
        return status;
    }
    if (!running(*drive, kPdOpClear)) {
        return kFwStatusWrongState;
    }
    setBit(*drive, "active", kPdOpClear, false);
    advanceSeq(*drive);
    postDriveEvent(call.ctrl, *drive, kEventPdClearAborted);
    return kStatusOk;
}

// The upper half of mailbox word 0 is ignored and the sequence number does not advance, so
// blinking a drive leaves references to it valid. The busy checks repeat those of refDrive, which
// is not called here.
int locate(DcmdCall& call, bool on) {
    Json* drive = findDisk(call.ctrl, uint16_t(call.mboxWord(0) & 0xFFFF));
    if (drive == nullptr) {
        return kStatusNoDevice;
    }
    if (running(*drive, kPdOpClear)) {
        return kFwStatusDriveClearing;
    }
    if (running(*drive, kPdOpRebuild)) {
        return kFwStatusRebuildRunning;
    }
    (*drive)["locate"] = on;
    markDirty();
    postDriveEvent(call.ctrl, *drive, on ? kEventPdLocateStarted : kEventPdLocateStopped);
    return kStatusOk;
}

int markMissing(DcmdCall& call) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::None, &drive);
    if (status != kStatusOk) {
        return status;
    }
    const uint16_t id = uint16_t(num(*drive, "deviceId", 0));
    const uint8_t from = uint8_t(effectiveDriveState(call.ctrl, *drive));
    MemberPlace place{};
    if ((from != kOffline && from != kFailed) || !memberPlace(call.ctrl, id, &place)) {
        return kFwStatusWrongState;
    }
    Json& array = arrayMember(call.ctrl, "arrays")[place.array];
    const uint16_t ref = arrayRef(array, place.array);
    // Once the row is emptied the drive belongs to no array, so changeState below cannot re-derive
    // the virtual drives. The reference was kept for the explicit rederiveVds call.
    arrayMember(array, "drives")[place.row] = kNoDeviceId;
    markDirty();
    changeState(call.ctrl, *drive, from, kUnconfiguredGood);
    rederiveVds(call.ctrl, ref);
    return kStatusOk;
}

int replaceMissing(DcmdCall& call) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::None, &drive);
    if (status != kStatusOk) {
        return status;
    }
    const uint16_t id = uint16_t(num(*drive, "deviceId", 0));
    if (effectiveDriveState(call.ctrl, *drive) != kUnconfiguredGood || spareKind(call.ctrl, id) != 0) {
        return kFwStatusWrongState;
    }
    // Word 1 holds the array reference in its low 16 bits and the row in bits 16-23: 0x00020001
    // means row 2 of array 1.
    const uint16_t ref = uint16_t(call.mboxWord(1) & 0xFFFF);
    const size_t row = (call.mboxWord(1) >> 16) & 0xFF;
    size_t position = 0;
    if (findArray(call.ctrl, ref, &position) == nullptr) {
        return kFwStatusArrayUnknown;
    }
    Json& array = arrayMember(call.ctrl, "arrays")[position];
    Json& rows = arrayMember(array, "drives");
    if (row >= rows.size()) {
        return kFwStatusRowOutOfRange;
    }
    if (rowId(rows[row]) != kNoDeviceId) {
        return kFwStatusRowNotMissing;
    }
    // The array's record supplies the size a member must offer. An equal size is enough; a drive
    // without "coercedSize" counts as 0.
    ArrayRecord rec{};
    buildArrayRecord(call.ctrl, array, position, &rec);
    if (num(*drive, "coercedSize", 0) < rec.size) {
        return kFwStatusSizeOutOfRange;
    }
    // Filled before changeState, which then finds the array through the new row and re-derives its
    // virtual drives.
    rows[row] = id;
    markDirty();
    uint8_t args[12] = {};
    pdRefArg(call.ctrl, *drive, args);
    // The array reference is stored low byte first, so 0x0102 becomes 02 01 in bytes 4 and 5; the
    // row goes in byte 8.
    args[4] = uint8_t(ref);
    args[5] = uint8_t(ref >> 8);
    args[8] = uint8_t(row);
    postEvent(call.ctrl, kEventPdReplacedMissing, args, sizeof args);
    // The drive joins as offline, so its row still counts as down; startRebuild accepts it from
    // this state.
    changeState(call.ctrl, *drive, kUnconfiguredGood, kOffline);
    return kStatusOk;
}

int prepareRemoval(DcmdCall& call, bool prepare) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::None, &drive);
    if (status != kStatusOk) {
        return status;
    }
    const uint16_t id = uint16_t(num(*drive, "deviceId", 0));
    // Preparing is refused for an array member, undoing for a drive that was not prepared.
    // Preparing twice is accepted.
    if (prepare ? isArrayMember(call.ctrl, id) : !flag(*drive, "disabledForRemoval", false)) {
        return kFwStatusWrongState;
    }
    (*drive)["disabledForRemoval"] = prepare;
    (*drive)["powerState"] = prepare ? 1 : 0;
    advanceSeq(*drive);
    postDriveEvent(call.ctrl, *drive, prepare ? kEventPdPreparedForRemoval : kEventPdRemovalUndone);
    return kStatusOk;
}

int removeSpare(DcmdCall& call) {
    Json* drive = nullptr;
    int status = refDrive(call, Busy::None, &drive);
    if (status != kStatusOk) {
        return status;
    }
    const uint16_t id = uint16_t(num(*drive, "deviceId", 0));
    if (spareKind(call.ctrl, id) == 0) {
        return kFwStatusWrongState;
    }
    Json& spares = arrayMember(call.ctrl, "spares");
    // Erasing shifts the later entries down, so the loop stops at the first match.
    for (size_t i = 0; i < spares.size(); ++i) {
        if (num(spares[i], "deviceId", kNoDeviceId) == id) {
            spares.erase(i);
            break;
        }
    }
    // A drive with no stored state is left without one. setDriveState is used instead of
    // changeState so that the removal posts its own event and no state change.
    if (drive->contains("state")) {
        setDriveState(*drive, kUnconfiguredGood);
    }
    advanceSeq(*drive);
    postDriveEvent(call.ctrl, *drive, kEventSpareRemoved);
    return kStatusOk;
}

} // namespace

void postDriveEvent(Json& ctrl, const Json& drive, const EventCode& event) {
    uint8_t args[4];
    pdRefArg(ctrl, drive, args);
    postEvent(ctrl, event, args, sizeof args);
}

// Makes references with the old number stale and marks the state dirty, so callers need no
// markDirty after it.
void advanceSeq(Json& drive) {
    drive["seq"] = driveSeq(drive) + 1;
    markDirty();
}

// The new state is stored before the virtual drives are derived from it, and the drive's event
// precedes theirs. from goes only into the event and is not checked, so callers must pass the real
// old state. A drive that joins or leaves a row needs that edit made first.
void changeState(Json& ctrl, Json& drive, uint8_t from, uint8_t to) {
    setDriveState(drive, to);
    advanceSeq(drive);
    uint8_t args[12] = {};
    pdRefArg(ctrl, drive, args);
    args[4] = from;
    args[8] = to;
    postEvent(ctrl, kEventPdStateChange, args, sizeof args);
    uint16_t ref = 0;
    if (arrayOf(ctrl, uint16_t(num(drive, "deviceId", kNoDeviceId)), &ref)) {
        rederiveVds(ctrl, ref);
    }
}

// Splits the chosen mailbox word: 0x0003000A is device 10 with sequence number 3. An unknown
// device is reported before a stale number, and that before a busy drive. *out is written only on
// success.
int refDrive(DcmdCall& call, Busy allowed, Json** out, unsigned word) {
    const uint32_t ref = call.mboxWord(word);
    Json* drive = findDisk(call.ctrl, uint16_t(ref & 0xFFFF));
    if (drive == nullptr) {
        return kStatusNoDevice;
    }
    if (driveSeq(*drive) != (ref >> 16)) {
        return kFwStatusStaleDriveRef;
    }
    // Each allowance lifts one check: Busy::ClearStop still refuses a rebuilding drive, and
    // Busy::RebuildOp a clearing one.
    if (running(*drive, kPdOpClear) && allowed != Busy::ClearStop) {
        return kFwStatusDriveClearing;
    }
    if (running(*drive, kPdOpRebuild) && allowed != Busy::RebuildOp) {
        return kFwStatusRebuildRunning;
    }
    *out = drive;
    return kStatusOk;
}

// Offers follow the command checks: a copyback can start only from an online array member, and a
// rebuild shows either resume or suspend, never both.
uint32_t derivedRecordOps(const Json& drive, const DriveRole& role) {
    uint32_t bits = 0;
    if (role.state == kUnconfiguredGood) {
        bits |= kRecMakeJbod;
    }
    if (role.state == kOnline && role.member) {
        bits |= kRecStartCopyback;
    }
    if (running(drive, kPdOpRebuild)) {
        bits |= suspended(drive, kPdOpRebuild) ? kRecResumeRebuild : kRecSuspendRebuild;
    }
    return bits | copybackRecordOps(role.copybackDestination);
}

void advanceDriveProgress(ProgressRead& read, Json& ctrl, Json& drive) {
    if (running(drive, kPdOpRebuild) && !suspended(drive, kPdOpRebuild)) {
        // At the end the rebuild bits go first, then the drive comes online; changeState
        // re-derives the virtual drives, which may lift a degraded one back to optimal.
        read.advance(member(drive, "progress"), "rebuildProgress", ProgressScale::Word, [&ctrl, &drive] {
            endRebuild(drive);
            changeState(ctrl, drive, kRebuild, kOnline);
        });
    }
    if (running(drive, kPdOpClear) && !suspended(drive, kPdOpClear)) {
        // A finished clear changes neither the state nor the sequence number, so the completion
        // marks the state dirty itself.
        read.advance(member(drive, "progress"), "clearProgress", ProgressScale::Word, [&ctrl, &drive] {
            setBit(drive, "active", kPdOpClear, false);
            markDirty();
            postDriveEvent(ctrl, drive, kEventPdClearDone);
        });
    }
    advanceCopybackErase(read, ctrl, drive);
}

} // namespace sim

SIM_DCMD(kOpPdStateSet, sim::Dir::None, sim::fixedLength(0)) {
    return sim::setState(call);
}

SIM_DCMD(kOpPdRebuildStart, sim::Dir::None, sim::fixedLength(0)) {
    return sim::startRebuild(call);
}

SIM_DCMD(kOpPdRebuildStop, sim::Dir::None, sim::fixedLength(0)) {
    return sim::stopRebuild(call);
}

// One command serves both suspend and resume; mailbox word 1 chooses.
SIM_DCMD(kOpPdRebuildSuspend, sim::Dir::None, sim::fixedLength(0)) {
    return sim::suspendRebuild(call);
}

SIM_DCMD(kOpPdClearStart, sim::Dir::None, sim::fixedLength(0)) {
    return sim::startClear(call);
}

SIM_DCMD(kOpPdClearStop, sim::Dir::None, sim::fixedLength(0)) {
    return sim::stopClear(call);
}

SIM_DCMD(kOpPdLocateStart, sim::Dir::None, sim::fixedLength(0)) {
    return sim::locate(call, true);
}

SIM_DCMD(kOpPdLocateStop, sim::Dir::None, sim::fixedLength(0)) {
    return sim::locate(call, false);
}

SIM_DCMD(kOpPdMarkMissing, sim::Dir::None, sim::fixedLength(0)) {
    return sim::markMissing(call);
}

SIM_DCMD(kOpPdReplaceMissing, sim::Dir::None, sim::fixedLength(0)) {
    return sim::replaceMissing(call);
}

// Spin-down is handled as preparing for removal, which sets powerState to 1; spin-up undoes that
// and sets it back to 0.
SIM_DCMD(kOpPdSpinDown, sim::Dir::None, sim::fixedLength(0)) {
    return sim::prepareRemoval(call, true);
}

SIM_DCMD(kOpPdSpinUp, sim::Dir::None, sim::fixedLength(0)) {
    return sim::prepareRemoval(call, false);
}

SIM_DCMD(kOpSpareRemove, sim::Dir::None, sim::fixedLength(0)) {
    return sim::removeSpare(call);
}
