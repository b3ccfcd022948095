// Patrol read: the properties (kOpPatrolPropsRead, kOpPatrolPropsWrite) in ctrl["patrolRead"], its
// status (kOpPatrolStatusRead) and run in ctrl["patrolRead"]["status"], start, stop, suspend and resume;
// and the scheduled consistency check's status (kOpCcStatusRead) from ctrl["ccSchedule"]["status"].
// A run is a background operation counted in percent; the drives done follow its progress.
#include "patrol_read.h"

#include "background.h"
#include "config_model.h"
#include "sim_fields.h"
#include "wire/blocks/PatrolReadBlock.h"

namespace sim {
#include "patrol_read_fields.def"
} // namespace sim

namespace sim {

namespace {

enum : uint8_t { kPrModeDisabled = 2 };
enum : uint8_t { kPrStopped = 0, kPrActive = 2, kPrSuspended = 3 };
enum : uint8_t { kSuspend = 0, kResume = 1 };
const uint8_t kDriveOnline = 0x18;

const Json& prStatus(const Json& ctrl) {
    return list(list(ctrl, "patrolRead"), "status");
}

Json& prStatusForWrite(Json& ctrl) {
    return member(member(ctrl, "patrolRead"), "status");
}

uint8_t prState(const Json& ctrl) {
    return uint8_t(num(prStatus(ctrl), "state", kPrStopped));
}

uint32_t onlineDrives(const Json& ctrl) {
    return uint32_t(driveCounts(ctrl).online);
}

void setRun(Json& status, uint8_t state) {
    status["state"] = state;
    status["done"] = 0;
    startOperation(status);
}

// The tool writes the properties back whole.
bool patrolPropsView(const Json& ctrl, uint32_t, std::string* bytes) {
    return fieldsView(list(ctrl, "patrolRead"), kPatrolReadFields, bytes);
}

} // namespace

void addPatrolReadBits(const Json& ctrl, uint16_t driveState, PdProgressBlock* record) {
    if (driveState != kDriveOnline) {
        return;
    }
    const uint8_t state = prState(ctrl);
    if (state != kPrActive && state != kPrSuspended) {
        return;
    }
    record->active |= kPdOpPatrolRead;
    if (state == kPrSuspended) {
        record->suspended |= kPdOpPatrolRead;
    }
}

void patrolReadProgress(const Json& ctrl, uint16_t* progress, uint16_t* elapsed) {
    const uint64_t percent = std::min<uint64_t>(num(prStatus(ctrl), "progress", 0), 100);
    *progress = uint16_t((percent * 65535 + 99) / 100);
    *elapsed = uint16_t(num(prStatus(ctrl), "elapsed", 0));
}

SIM_DCMD(kOpPatrolPropsRead, Dir::FromFw, fixedLength(sizeof(PatrolReadBlock))) {
    return replyWholeFields(call, &patrolPropsView, list(call.ctrl, "patrolRead"), kPatrolReadFields);
}

SIM_DCMD(kOpPatrolPropsWrite, Dir::ToFw, fixedLength(sizeof(PatrolReadBlock))) {
    PatrolReadBlock b{};
    if (int st = call.request(&b, sizeof b, sizeof b)) {
        return st;
    }
    if (int st = blockWrite(call.ctrl, &patrolPropsView, 0)) {
        return st;
    }
    storeFields(member(call.ctrl, "patrolRead"), kPatrolReadFields, b);
    markDirty();
    return 0;
}

// A running patrol read advances at each read and is answered as advanced; the read that leaves it at
// 100 % still answers it active, then the run ends: stopped, one more iteration.
SIM_DCMD(kOpPatrolStatusRead, Dir::FromFw, fixedLength(sizeof(TaskStatusBlock))) {
    if (prState(call.ctrl) != kPrActive) {
        return replyFields(call, prStatus(call.ctrl), kTaskStatusFields);
    }
    Json& status = prStatusForWrite(call.ctrl);
    uint64_t before = num(status, "progress", 0);
    ProgressRead read(call.machine);
    bool completing = read.advance(status, "progress", ProgressScale::Percent, [&] {
        uint64_t iterations = num(status, "iterations", 0);
        setRun(status, kPrStopped);
        status["iterations"] = iterations + 1;
        postEvent(call.ctrl, kEventPatrolReadComplete, nullptr, 0);
    });
    uint64_t progress = num(status, "progress", 0);
    if (completing || progress != before) {
        status["done"] = progress * onlineDrives(call.ctrl) / 100;
    }
    return read.answer([&] { return replyFields(call, status, kTaskStatusFields); });
}

SIM_DCMD(kOpPatrolStart, Dir::None, fixedLength(0)) {
    if (num(list(call.ctrl, "patrolRead"), "mode", 0) == kPrModeDisabled) {
        return kFwStatusPrDisabled;
    }
    if (onlineDrives(call.ctrl) == 0) {
        return kFwStatusNoPrDrives;
    }
    uint8_t state = prState(call.ctrl);
    if (state == kPrActive || state == kPrSuspended) {
        return 0; // a run is under way already
    }
    setRun(prStatusForWrite(call.ctrl), kPrActive);
    return 0;
}

SIM_DCMD(kOpPatrolStop, Dir::None, fixedLength(0)) {
    if (prState(call.ctrl) != kPrStopped) {
        setRun(prStatusForWrite(call.ctrl), kPrStopped);
    }
    return 0;
}

SIM_DCMD(kOpPatrolSuspendResume, Dir::None, fixedLength(0)) {
    uint8_t action = call.mboxByte(0);
    if (action != kSuspend && action != kResume) {
        return kStatusInvalidArgs;
    }
    uint8_t from = action == kSuspend ? kPrActive : kPrSuspended;
    if (prState(call.ctrl) != from) {
        return kFwStatusWrongState;
    }
    prStatusForWrite(call.ctrl)["state"] = action == kSuspend ? kPrSuspended : kPrActive;
    markDirty();
    return 0;
}

SIM_DCMD(kOpCcStatusRead, Dir::FromFw, fixedLength(sizeof(TaskStatusBlock))) {
    return replyFields(call, list(list(call.ctrl, "ccSchedule"), "status"), kTaskStatusFields);
}

} // namespace sim
