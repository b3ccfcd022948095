// Background operations of virtual drives: consistency check (kOpLdCcStart, kOpLdCcStop), initialisation
// (kOpLdInitStart word 1 = 1 full, kOpLdInitStop), pause and resume (kOpLdCcSuspend for a check or a
// background initialisation, kOpLdReconstructSuspend; word 1 0 pause, 1 resume) and reconstruction
// (kOpLdReconstructStart) and erase (kOpLdEraseStart, kOpLdEraseStop). Every command names the drive by
// LD ref. Runs are kept in vds[].progress (active bits, progress words, paused bits) and advanced by the
// progress read (vds.cpp); the reconstruction asked for waits in vds[].reconstruction until its run
// ends, the erase's mode and patterns in vds[].erase. All in sim/STATE.md.
#include "vd_ops.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <set>
#include <vector>

#include "background.h"
#include "cfg_life.h"
#include "config_model.h"
#include "ctrl_info.h"
#include "wire/blocks/LdInfo.h"
#include "wire/blocks/LdReconstruction.h"

namespace {

using sim::Json;

// Also the value assumed where a drive has no stored "state": such a drive passes the check's
// state test, and setVdState treats it as already optimal.
constexpr uint8_t kVdOptimal = 3;
constexpr uint8_t kDriveRebuild = 0x14;
constexpr uint8_t kDriveOnline = 0x18;
// The level of a RAID 1 request that ends up with more than two drives. checkReconstruction
// derives it from the drive count, and plainLevel folds it back to 1 for comparisons.
constexpr uint8_t kRaid1Wide = 17;
constexpr uint8_t kPause = 0;
constexpr uint8_t kResume = 1;
constexpr uint32_t kMostPercent = 100;

// One kind of run: its active (and paused) bit, its progress members and its events.
struct RunKind {
    // A single bit that marks the run in both the "active" and the "paused" word of
    // vds[].progress. A paused run keeps its active bit, so it still holds the drive.
    uint32_t bit;
    // Names of the members of vds[].progress that hold this run's progress and elapsed values, so
    // runs of different kinds never share a counter.
    const char* progress;
    const char* elapsed;
    // The event pointers may be null where a kind has no such event, and postVdEvent then posts
    // nothing. A background initialisation has no start event, for one, and a reconstruction has
    // no abort event.
    const sim::EventCode* started;
    const sim::EventCode* done;
    const sim::EventCode* aborted;
    const sim::EventCode* paused;
    const sim::EventCode* resumed;
};

// The order matters in two places. The erase must stay last, because its completion may remove the
// drive while advanceVdOperations is still walking this table; a kind placed after it would then
// use a drive that is gone. The first entry is also what runOf returns for a bit it does not find.
const RunKind kRuns[] = {
    {LD_ACTIVE_CC, "cc", "ccElapsed", &sim::kEventCcStarted, &sim::kEventCcDone, &sim::kEventCcAborted,
     &sim::kEventCcPaused, &sim::kEventCcResumed},
    {LD_ACTIVE_BGI, "bgi", "bgiElapsed", nullptr, &sim::kEventBgiDone, &sim::kEventBgiAborted,
     &sim::kEventBgiPaused, &sim::kEventBgiResumed},
    {LD_ACTIVE_INIT, "init", "initElapsed", &sim::kEventInitStarted, &sim::kEventInitDone,
     &sim::kEventInitAborted, nullptr, nullptr},
    {LD_ACTIVE_RECON, "recon", "reconElapsed", &sim::kEventReconStarted, &sim::kEventReconDone, nullptr,
     &sim::kEventReconPaused, &sim::kEventReconResumed},
    {LD_ACTIVE_ERASE, "erase", "eraseElapsed", &sim::kEventVdEraseStarted, &sim::kEventVdEraseDone,
     &sim::kEventVdEraseAborted, nullptr, nullptr},
};

// Callers pass one LD_ACTIVE_ bit that has an entry in kRuns. A combined or unknown bit matches
// nothing and would silently be handled as a consistency check, so a new kind needs its table
// entry first.
const RunKind& runOf(uint32_t bit) {
    for (const RunKind& r : kRuns) {
        if (r.bit == bit) {
            return r;
        }
    }
    return kRuns[0];
}

// A drive without a progress object, or without this key in it, reads as 0, so a drive that never
// had a run counts as idle.
uint32_t bits(const Json& vd, const char* key) {
    return uint32_t(sim::num(sim::list(vd, "progress"), key, 0));
}

// startRun and endRun change the progress members without a markDirty of their own and rely on the
// one made here.
void setBits(Json& vd, const char* key, uint32_t value) {
    sim::member(vd, "progress")[key] = value;
    sim::markDirty();
}

// The drive's position in ctrl["vds"]; the list's size when it is not there.
size_t positionOf(const Json& ctrl, const Json& vd) {
    // The match is by address, not by content, so vd must be a reference into ctrl["vds"] itself.
    // A copy of the drive is never found and yields the list's size.
    size_t position = 0;
    for (const Json& v : sim::list(ctrl, "vds")) {
        if (&v == &vd) {
            break;
        }
        ++position;
    }
    return position;
}

uint8_t targetOf(const Json& ctrl, const Json& vd) {
    const size_t position = positionOf(ctrl, vd);
    // A drive outside the list has no position to derive an id from, so its own "targetId" is
    // used, or 0 without one.
    if (position < sim::list(ctrl, "vds").size()) {
        return sim::vdTargetId(vd, position);
    }
    return uint8_t(sim::num(vd, "targetId", 0));
}

// The target id is looked up from the drive's place in the list, so an event must be posted before
// the drive is removed from ctrl.
void postVdEvent(Json& ctrl, const Json& vd, const sim::EventCode* event) {
    if (event == nullptr) {
        return;
    }
    uint8_t args[4];
    sim::ldRefArg(targetOf(ctrl, vd), args);
    sim::postEvent(ctrl, *event, args, sizeof args);
}

void startRun(Json& ctrl, Json& vd, const RunKind& run) {
    // The starting values come from a scratch object that startOperation fills under the names
    // "progress" and "elapsed". They are then copied to the names of this run's kind.
    Json op = Json::object();
    sim::startOperation(op);
    Json& progress = sim::member(vd, "progress");
    progress[run.progress] = op["progress"];
    progress[run.elapsed] = op["elapsed"];
    setBits(vd, "active", bits(vd, "active") | run.bit);
    // A paused bit left set would keep the new run from advancing, since advanceVdOperations skips
    // paused runs.
    setBits(vd, "paused", bits(vd, "paused") & ~run.bit);
    // Posted once the run is recorded; callers make all their checks before startRun, which has no
    // way to refuse.
    postVdEvent(ctrl, vd, run.started);
}

// The run leaves the drive: active and paused bits cleared, its progress back to 0.
void endRun(Json& vd, const RunKind& run) {
    setBits(vd, "active", bits(vd, "active") & ~run.bit);
    setBits(vd, "paused", bits(vd, "paused") & ~run.bit);
    Json& progress = sim::member(vd, "progress");
    progress[run.progress] = 0;
    progress[run.elapsed] = 0;
}

// The first span's array, for the command to change; null without one.
Json* spanArray(Json& ctrl, const Json& vd, size_t* position = nullptr) {
    const Json& spans = sim::list(vd, "spans");
    if (spans.empty()) {
        return nullptr;
    }
    // The cast only takes back the const that the search returns: ctrl itself is not const here,
    // so the caller may change the array. A span without an "array" member refers to array 0.
    return const_cast<Json*>(sim::findArray(ctrl, uint16_t(sim::num(spans[0], "array", 0)), position));
}

std::vector<uint16_t> arrayDrives(const Json& array) {
    std::vector<uint16_t> ids;
    for (const Json& entry : sim::list(array, "drives")) {
        ids.push_back(sim::entryId(entry));
    }
    return ids;
}

// Looks at every span of the drive, unlike spanArray, which takes the first. An array or a device
// that cannot be found is skipped and does not count as rebuilding.
bool memberInRebuild(Json& ctrl, const Json& vd) {
    for (const Json& span : sim::list(vd, "spans")) {
        const Json* array = sim::findArray(ctrl, uint16_t(sim::num(span, "array", 0)));
        for (uint16_t id : array ? arrayDrives(*array) : std::vector<uint16_t>()) {
            const Json* drive = sim::findDevice(ctrl, id);
            if (drive != nullptr && sim::effectiveDriveState(ctrl, *drive) == kDriveRebuild) {
                return true;
            }
        }
    }
    return false;
}

// A check, an initialisation or a reconstruction cannot start while another run holds the drive.
int busyStatus(Json& ctrl, const Json& vd) {
    // The paused word is not consulted, so a paused run blocks a new one just like a running one.
    // The tests go in order and the first match gives the status: a drive with an active check and
    // a rebuilding member reports the check.
    const uint32_t active = bits(vd, "active");
    if (active & (LD_ACTIVE_CC | LD_ACTIVE_BGI)) {
        return kFwStatusCcRunning;
    }
    if (active & LD_ACTIVE_INIT) {
        return kFwStatusInitRunning;
    }
    if (active & LD_ACTIVE_RECON) {
        return kFwStatusReconRunning;
    }
    if (active & LD_ACTIVE_ERASE) {
        return kFwStatusWrongState;
    }
    return memberInRebuild(ctrl, vd) ? kFwStatusRebuildRunning : 0;
}

// The drive of the command's LD ref, with word 1 at most maxWord1.
int commandVd(sim::DcmdCall& call, uint32_t maxWord1, Json** vd) {
    // Word 1 is judged before the drive is looked up, so a command with both wrong answers with
    // invalid arguments. Commands that take no option pass 0 and thereby require the word to be
    // zero.
    if (call.mboxWord(1) > maxWord1) {
        return sim::kStatusInvalidArgs;
    }
    return sim::vdOfLdRef(call, vd);
}

// Pause (word 1 = 0) or resume (1) the first running one of the kinds.
int pauseOrResume(sim::DcmdCall& call, std::initializer_list<uint32_t> kinds) {
    Json* vd = nullptr;
    if (int st = commandVd(call, kResume, &vd)) {
        return st;
    }
    const uint32_t active = bits(*vd, "active");
    const uint32_t paused = bits(*vd, "paused");
    // The first active kind settles the command, even when it is refused; later kinds are not
    // tried after it.
    for (uint32_t bit : kinds) {
        if (!(active & bit)) {
            continue;
        }
        const bool pause = call.mboxWord(1) == kPause;
        // Refuses a request that would change nothing. With the paused bit set, a resume compares
        // false with true and goes on to clear it; a second resume compares false with false and
        // gets the wrong-state status. Pausing twice fails the same way, as true equals true.
        if (pause == ((paused & bit) != 0)) {
            return kFwStatusWrongState;
        }
        setBits(*vd, "paused", pause ? paused | bit : paused & ~bit);
        postVdEvent(call.ctrl, *vd, pause ? runOf(bit).paused : runOf(bit).resumed);
        return 0;
    }
    return kFwStatusWrongState;
}

// RAID 1 and its wide form count as one level, so a request for level 1 on a drive of level 17 is
// no level change and can be an expansion.
uint8_t plainLevel(uint8_t level) {
    return level == kRaid1Wide ? 1 : level;
}

// Blocks of the array free after the drive's first span, up to the next span of any drive.
uint64_t freeAfterSpan(const Json& ctrl, const Json& vd, const LdRecord& rec, uint64_t arraySize) {
    const SpanEntry& own = rec.spans[0];
    const uint64_t end = own.startBlock + own.numBlocks;
    // Starts at the array's end and moves down to the nearest span that begins at or after this
    // one's end. For a span of blocks 0 to 999 in an array of 4000, with other spans at 1500 and
    // 3000, next ends at 1500 and 500 blocks are free.
    uint64_t next = arraySize;
    size_t position = 0;
    for (const Json& other : sim::list(ctrl, "vds")) {
        LdRecord r;
        sim::buildLdRecord(ctrl, other, position++, &r);
        // Bounded by kMaxSpans as well as by the record's own depth, so that a larger depth cannot
        // index past the spans array.
        for (uint8_t d = 0; d < r.parameters.spanDepth && d < kMaxSpans; ++d) {
            const SpanEntry& s = r.spans[d];
            if (&other != &vd && s.arrayRef == own.arrayRef && s.startBlock >= end && s.startBlock < next) {
                next = s.startBlock;
            }
        }
    }
    // The comparison comes before the subtraction because the values are unsigned: a span reaching
    // past the array's end would otherwise wrap to a huge free size instead of 0.
    return next > end ? next - end : 0;
}

// Only spans of other drives count. Two spans of the same drive on one array do not make it
// shared.
bool arrayShared(const Json& ctrl, const Json& vd, uint16_t ref) {
    for (const Json& other : sim::list(ctrl, "vds")) {
        if (&other == &vd) {
            continue;
        }
        for (const Json& span : sim::list(other, "spans")) {
            if (sim::num(span, "array", 0) == ref) {
                return true;
            }
        }
    }
    return false;
}

bool knownLevel(uint8_t level) {
    return level == 0 || level == 1 || level == 5 || level == 6 || level == kRaid1Wide;
}

// Everything a reconstruction request must satisfy; 0 or the refusal's status.
int checkReconstruction(sim::DcmdCall& call, const LdReconstructionBlock& req, Json& vd) {
    Json& ctrl = call.ctrl;
    // The checks only read the state, and the caller stores nothing until they all pass, so a
    // refused request leaves the drive as it was.
    if (int st = busyStatus(ctrl, vd)) {
        return st;
    }
    size_t arrayPosition = 0;
    Json* array = spanArray(ctrl, vd, &arrayPosition);
    if (array == nullptr) {
        return sim::kStatusInvalidArgs;
    }
    ArrayRecord arrayRec;
    sim::buildArrayRecord(ctrl, *array, arrayPosition, &arrayRec);
    std::vector<uint16_t> members = arrayDrives(*array);
    std::set<uint16_t> listed;
    // The drive list is ignored when the operation names no drives, whatever driveCount says. The
    // caller has already held driveCount to kReconMaxDrives, which bounds the index into
    // req.drives.
    for (uint8_t i = 0; i < req.driveCount && req.operation != kReconNoDrives; ++i) {
        const Json* drive = sim::findDrive(ctrl, req.drives[i].deviceId);
        if (drive == nullptr) {
            return sim::kStatusNoDevice;
        }
        // The sequence number ties the request to the drive's present condition; one that has
        // since moved on is refused rather than applied to a changed drive.
        if (req.drives[i].seqNum != sim::driveSeq(*drive)) {
            return kFwStatusSeqNumMismatch;
        }
        const uint16_t id = req.drives[i].deviceId;
        // A drive listed twice would be counted once in the set but named twice in the request, so
        // duplicates are refused and listed.size() equals the number of drives named.
        if (!listed.insert(id).second) {
            return sim::kStatusInvalidArgs;
        }
        if (req.operation == kReconAddDrives) {
            // A drive to add must be free: in no array, no spare of any kind, and with an
            // effective state of 0.
            if (sim::isArrayMember(ctrl, id) || sim::spareKind(ctrl, id) != 0 ||
                sim::effectiveDriveState(ctrl, *drive) != 0) {
                return kFwStatusDriveInUse;
            }
            // A new member must hold at least as much as the array takes from each drive. A drive
            // without a coerced size counts as 0 blocks and is refused for any array of nonzero
            // size.
            if (sim::num(*drive, "coercedSize", 0) < arrayRec.size) {
                return kFwStatusSizeOutOfRange;
            }
        } else if (std::find(members.begin(), members.end(), id) == members.end()) {
            return sim::kStatusInvalidArgs;
        }
    }
    size_t count = members.size();
    // The subtraction cannot go below zero, since each drive to remove was found among the members
    // and is listed once.
    count = req.operation == kReconAddDrives ? count + listed.size() : count - listed.size();
    CtrlInfoBlock info;
    sim::buildCtrlInfo(ctrl, &info);
    // Level 1 over more than two drives is judged by the limits of the wide form. Adding two
    // drives to a pair gives a count of 4, so a request for level 1 is checked as level 17, while
    // the stored request keeps level 1.
    const uint8_t level = req.newRaidLevel == 1 && count > 2 ? kRaid1Wide : req.newRaidLevel;
    // The count is compared with kMaxArrayDrives before it is narrowed to uint8_t for the limits,
    // so a large count cannot pass as a small one. An unknown level gets the same status as a
    // wrong number of drives.
    if (!knownLevel(req.newRaidLevel) || count > kMaxArrayDrives ||
        !sim::withinRaidDriveLimits(info, level, uint8_t(count), 1)) {
        return kFwStatusDriveCount;
    }
    size_t vdPosition = 0;
    sim::findVd(ctrl, call.mboxByte(0), &vdPosition);
    LdRecord rec;
    sim::buildLdRecord(ctrl, vd, vdPosition, &rec);
    const bool sameLevel = plainLevel(req.newRaidLevel) == plainLevel(rec.parameters.primaryRaidLevel);
    // With neither drives nor level changing, the request is an expansion and extra is its
    // percentage, 1 to 100. It returns here, before the test for a shared array, because it grows
    // into free blocks and leaves the array's members alone.
    if (req.operation == kReconNoDrives && sameLevel) {
        if (req.extra == 0 || req.extra > kMostPercent) {
            return sim::kStatusInvalidArgs;
        }
        return freeAfterSpan(ctrl, vd, rec, arrayRec.size) == 0 ? kFwStatusSizeOutOfRange : 0;
    }
    // Changing the level or the members affects the whole array, so no other virtual drive may
    // have a span on it.
    return arrayShared(ctrl, vd, arrayRec.arrayRef) ? kFwStatusRangeOverlap : 0;
}

void setVdState(Json& ctrl, Json& vd, uint8_t state) {
    const uint32_t before = uint32_t(sim::num(vd, "state", kVdOptimal));
    // No event is posted when the state stays the same, and a drive without a stored state does
    // not get one written for optimal.
    if (before == state) {
        return;
    }
    vd["state"] = state;
    sim::markDirty();
    uint8_t args[12] = {0};
    sim::ldRefArg(targetOf(ctrl, vd), args);
    const uint32_t after = state;
    // The event's 12 bytes are the drive reference in 0 to 3, the old state in 4 to 7 and the new
    // state in 8 to 11. The old value has to be read before vd["state"] is overwritten.
    std::memcpy(args + 4, &before, 4);
    std::memcpy(args + 8, &after, 4);
    sim::postEvent(ctrl, sim::kEventVdStateChange, args, sizeof args);
}

// The first span's length after an expansion by `percent` of the free blocks after it.
uint64_t expandedLength(const Json& ctrl, const Json& vd, const LdRecord& ld, const Json& array,
                        size_t arrayPosition, uint8_t percent) {
    ArrayRecord arrayRec;
    sim::buildArrayRecord(ctrl, array, arrayPosition, &arrayRec);
    // Multiplying before dividing keeps the fraction, and the result is rounded down. A span of
    // 1000 blocks with 500 free after it, expanded by 50 percent, becomes 1000 + 50 * 500 / 100 =
    // 1250 blocks.
    return ld.spans[0].numBlocks + percent * freeAfterSpan(ctrl, vd, ld, arrayRec.size) / kMostPercent;
}

// The reconstruction that ran: level, drives, and for an expansion the first span's new length.
void applyReconstruction(Json& ctrl, Json& vd) {
    // A reference into vd, not a copy, so "reconstruction" may be erased only after the last value
    // has been read from it.
    const Json& rec = sim::list(vd, "reconstruction");
    const uint8_t operation = uint8_t(sim::num(rec, "operation", kReconNoDrives));
    size_t arrayPosition = 0;
    Json* array = spanArray(ctrl, vd, &arrayPosition);
    if (array != nullptr && operation != kReconNoDrives) {
        std::set<uint16_t> listed;
        for (const Json& entry : sim::list(rec, "drives")) {
            listed.insert(sim::entryId(entry));
        }
        // The new member list is built aside, in the old order. Adding keeps every entry and
        // appends the new ones; removing leaves out the listed ones, so members 4, 5, 6 with 6
        // listed become 4, 5.
        Json kept = Json::array();
        for (const Json& entry : sim::list(*array, "drives")) {
            if (operation == kReconAddDrives || !listed.count(sim::entryId(entry))) {
                kept.push_back(entry);
            }
        }
        if (operation == kReconAddDrives) {
            for (const Json& entry : sim::list(rec, "drives")) {
                kept.push_back(entry);
                Json* drive = sim::findDevice(ctrl, sim::entryId(entry));
                // A drive without a stored "state" is left without one; only a stored state is
                // changed to online.
                if (drive != nullptr && drive->contains("state")) {
                    sim::setDriveState(*drive, kDriveOnline);
                }
            }
        } else {
            sim::releaseDrives(ctrl, listed);
        }
        (*array)["drives"] = kept;
        // The count is refreshed only where the drive already carries one, so that it does not
        // disagree with the new member list.
        if (vd.contains("numDrives")) {
            vd["numDrives"] = kept.size();
        }
    }
    const uint8_t level = uint8_t(sim::num(rec, "level", sim::num(vd, "raidLevel", 0)));
    const uint8_t percent = uint8_t(sim::num(rec, "percent", 0));
    LdRecord ld;
    // Built before the new level is written to vd below, so the comparison sees the level the
    // drive had during the run. Writing raidLevel first would make a level change look like an
    // expansion.
    sim::buildLdRecord(ctrl, vd, positionOf(ctrl, vd), &ld);
    if (operation == kReconNoDrives && percent != 0 && array != nullptr &&
        plainLevel(level) == plainLevel(ld.parameters.primaryRaidLevel)) {
        // The length fixed at the start holds even when the array changed while the run went on.
        const uint64_t length = rec.contains("blocks")
                                    ? uint64_t(sim::num(rec, "blocks", 0))
                                    : expandedLength(ctrl, vd, ld, *array, arrayPosition, percent);
        sim::arrayMember(vd, "spans")[0]["blocks"] = length;
    }
    vd["raidLevel"] = level;
    vd.erase("reconstruction");
    sim::markDirty();
    setVdState(ctrl, vd, kVdOptimal);
}

void completeVdRun(Json& ctrl, Json& vd, const RunKind& run) {
    // The bits and counters are cleared before the results are applied, so the drive is idle again
    // by the time its completion event is posted.
    endRun(vd, run);
    if (run.bit == LD_ACTIVE_ERASE) {
        postVdEvent(ctrl, vd, run.done);
        // The flag is read before "erase" is dropped, and the event above goes out before the
        // drive is removed, as both need data that disappears in these steps.
        const bool deleteVd = sim::flag(sim::list(vd, "erase"), "deleteVd", false);
        vd.erase("erase");
        if (deleteVd) {
            sim::removeVd(ctrl, positionOf(ctrl, vd)); // the last run of kRuns: vd goes with it
        }
        return;
    }
    if (run.bit == LD_ACTIVE_RECON) {
        applyReconstruction(ctrl, vd);
    } else {
        // Reached by a finished check, background initialisation or initialisation; each leaves
        // the drive marked consistent.
        vd["consistent"] = true;
    }
    postVdEvent(ctrl, vd, run.done);
}

} // namespace

namespace sim {

// When an erase that asked for deletion completes, vd is removed from ctrl during this call. A
// caller walking ctrl["vds"] must not go on using the reference, or count on the list's length,
// afterwards.
void advanceVdOperations(ProgressRead& read, Json& ctrl, Json& vd) {
    const uint32_t active = bits(vd, "active");
    const uint32_t paused = bits(vd, "paused");
    for (const RunKind& run : kRuns) {
        // A paused run is passed over, so its progress stays where it was until a resume clears
        // the bit.
        if ((active & run.bit) && !(paused & run.bit)) {
            read.advance(member(vd, "progress"), run.progress, ProgressScale::Word,
                         [&ctrl, &vd, &run] { completeVdRun(ctrl, vd, run); });
        }
    }
}

} // namespace sim

SIM_DCMD(kOpLdCcStart, sim::Dir::None, sim::fixedLength(0)) {
    Json* vd = nullptr;
    if (int st = commandVd(call, 0, &vd)) {
        return st;
    }
    if (int st = busyStatus(call.ctrl, *vd)) {
        return st;
    }
    // Checked after busyStatus, so a drive that is both busy and not optimal reports the run that
    // holds it.
    if (sim::num(*vd, "state", kVdOptimal) != kVdOptimal) {
        return kFwStatusVdNotOptimal;
    }
    // A drive without a stored level counts as level 0 and is refused too.
    if (sim::num(*vd, "raidLevel", 0) == 0) {
        return kFwStatusDriveCount; // nothing to check without redundancy
    }
    startRun(call.ctrl, *vd, runOf(LD_ACTIVE_CC));
    return 0;
}

SIM_DCMD(kOpLdCcStop, sim::Dir::None, sim::fixedLength(0)) {
    Json* vd = nullptr;
    if (int st = commandVd(call, 0, &vd)) {
        return st;
    }
    const uint32_t active = bits(*vd, "active");
    // Stops a background initialisation as well when no check is active. Paused runs can be
    // stopped, since only the active bit is tested and endRun clears the paused bit along with it.
    for (uint32_t bit : {LD_ACTIVE_CC, LD_ACTIVE_BGI}) {
        if (active & bit) {
            endRun(*vd, runOf(bit));
            postVdEvent(call.ctrl, *vd, runOf(bit).aborted);
            return 0;
        }
    }
    return kFwStatusWrongState;
}

// Word 1 may be 0 or 1, and a larger value is refused. Both start the same kind of run, and the
// value is not stored.
SIM_DCMD(kOpLdInitStart, sim::Dir::None, sim::fixedLength(0)) {
    Json* vd = nullptr;
    if (int st = commandVd(call, 1, &vd)) {
        return st;
    }
    if (int st = busyStatus(call.ctrl, *vd)) {
        return st;
    }
    startRun(call.ctrl, *vd, runOf(LD_ACTIVE_INIT));
    return 0;
}

SIM_DCMD(kOpLdInitStop, sim::Dir::None, sim::fixedLength(0)) {
    Json* vd = nullptr;
    if (int st = commandVd(call, 0, &vd)) {
        return st;
    }
    if (!(bits(*vd, "active") & LD_ACTIVE_INIT)) {
        return kFwStatusWrongState;
    }
    endRun(*vd, runOf(LD_ACTIVE_INIT));
    (*vd)["consistent"] = false; // a half-written drive
    postVdEvent(call.ctrl, *vd, runOf(LD_ACTIVE_INIT).aborted);
    return 0;
}

SIM_DCMD(kOpLdCcSuspend, sim::Dir::None, sim::fixedLength(0)) {
    return pauseOrResume(call, {LD_ACTIVE_CC, LD_ACTIVE_BGI});
}

SIM_DCMD(kOpLdReconstructSuspend, sim::Dir::None, sim::fixedLength(0)) {
    return pauseOrResume(call, {LD_ACTIVE_RECON});
}

SIM_DCMD(kOpLdReconstructStart, sim::Dir::ToFw, sim::fixedLength(sizeof(LdReconstructionBlock))) {
    LdReconstructionBlock req;
    if (int st = call.request(&req, sizeof req, sizeof req)) {
        return st;
    }
    // The drive is named twice, in the block and in mailbox word 0, and the two must agree. The
    // bound on driveCount protects the loops here and in checkReconstruction that index
    // req.drives.
    if (req.ldRef != call.mboxWord(0) || req.operation > kReconRemoveDrives || req.driveCount > kReconMaxDrives) {
        return sim::kStatusInvalidArgs;
    }
    Json* vd = nullptr;
    if (int st = sim::vdOfLdRef(call, &vd)) {
        return st;
    }
    if (int st = checkReconstruction(call, req, *vd)) {
        return st;
    }
    Json drives = Json::array();
    for (uint8_t i = 0; i < req.driveCount && req.operation != kReconNoDrives; ++i) {
        drives.push_back(req.drives[i].deviceId);
    }
    (*vd)["reconstruction"] = {{"operation", req.operation},
                               {"level", req.newRaidLevel},
                               {"drives", drives},
                               {"percent", req.operation == kReconNoDrives ? req.extra : 0}};
    size_t vdPosition = 0;
    sim::findVd(call.ctrl, call.mboxByte(0), &vdPosition);
    LdRecord ld;
    sim::buildLdRecord(call.ctrl, *vd, vdPosition, &ld);
    size_t arrayPosition = 0;
    const Json* array = spanArray(call.ctrl, *vd, &arrayPosition);
    // The target length is fixed now, from the blocks free at the start, and applyReconstruction
    // uses it when the run ends. With other drives' spans changing meanwhile, a percentage worked
    // out at the end could give another length. A change of level or members stores no "blocks".
    if (req.operation == kReconNoDrives && req.extra != 0 && array != nullptr &&
        plainLevel(req.newRaidLevel) == plainLevel(ld.parameters.primaryRaidLevel)) {
        (*vd)["reconstruction"]["blocks"] =
            expandedLength(call.ctrl, *vd, ld, *array, arrayPosition, req.extra);
    }
    startRun(call.ctrl, *vd, runOf(LD_ACTIVE_RECON));
    return 0;
}

// Word 1: erase mode (0 simple, 1 normal, 2 thorough) | pattern A << 8 | pattern B << 16 | delete << 24.
// The frame names the direction to the controller, without data.
SIM_DCMD(kOpLdEraseStart, sim::Dir::ToFw, sim::fixedLength(0)) {
    // The drive is looked up directly and not through commandVd, because word 1 carries the
    // options here and has no single upper limit.
    Json* vd = nullptr;
    if (int st = sim::vdOfLdRef(call, &vd)) {
        return st;
    }
    // Bytes 4 to 7 of the mailbox are word 1 from its lowest byte up. A word of 0x01AA5501 gives
    // mode 1, pattern A 0x55, pattern B 0xAA and deletion of the drive at the end.
    const uint8_t mode = call.mboxByte(4);
    const uint8_t deleteVd = call.mboxByte(7);
    if (mode > 2 || deleteVd > 1) {
        return sim::kStatusInvalidArgs;
    }
    if (int st = busyStatus(call.ctrl, *vd)) {
        return st;
    }
    (*vd)["erase"] = {{"mode", mode},
                      {"patternA", call.mboxByte(5)},
                      {"patternB", call.mboxByte(6)},
                      {"deleteVd", deleteVd != 0}};
    startRun(call.ctrl, *vd, runOf(LD_ACTIVE_ERASE));
    return 0;
}

SIM_DCMD(kOpLdEraseStop, sim::Dir::None, sim::fixedLength(0)) {
    Json* vd = nullptr;
    if (int st = commandVd(call, 0, &vd)) {
        return st;
    }
    if (!(bits(*vd, "active") & LD_ACTIVE_ERASE)) {
        return kFwStatusWrongState;
    }
    endRun(*vd, runOf(LD_ACTIVE_ERASE));
    // Dropping the stored request also drops its wish to delete the drive, so a stopped erase
    // leaves the virtual drive in place.
    vd->erase("erase");
    postVdEvent(call.ctrl, *vd, runOf(LD_ACTIVE_ERASE).aborted);
    return 0;
}
