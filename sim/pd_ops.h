// Drive operations (sim/pd_ops.cpp, sim/pd_copyback.cpp): what the handlers share, and what the drive
// record and the progress read take from them.
#pragma once

#include <cstdint>

#include "background.h"
#include "config_model.h"
#include "sim_api.h"

struct PdProgressBlock;

namespace sim {

// Record operation bits.
enum : uint32_t {
    kRecStartCopyback = 1u << 14,
    kRecStopCopyback = 1u << 15,
    kRecMakeJbod = 1u << 18,
    kRecSuspendRebuild = 1u << 20,
    kRecResumeRebuild = 1u << 21,
    kRecSuspendCopyback = 1u << 22,
    kRecResumeCopyback = 1u << 23,
};

// What a command may do with a drive under way: a clear lets only its stop through; a rebuild lets
// through its stop, suspend and resume and the state change to online.
enum class Busy { None, ClearStop, RebuildOp };

// The drive of the mailbox reference in that word, checked: unknown 0x0C, stale sequence number 4,
// busy 0x25 / 0x1C.
int refDrive(DcmdCall& call, Busy allowed, Json** out, unsigned word = 0);

// A state change: the new state, the sequence number, the event and the virtual drives over the array.
void changeState(Json& ctrl, Json& drive, uint8_t from, uint8_t to);
void advanceSeq(Json& drive);
void postDriveEvent(Json& ctrl, const Json& drive, const EventCode& event);

// The record's operation bits when the state names none: make JBOD on an unconfigured good drive,
// start copyback on an online array member, suspend while a rebuild runs, resume while it is suspended,
// and those of a copyback the drive takes part in. role is the drive's (driveRole).
uint32_t derivedRecordOps(const Json& drive, const DriveRole& role);
// Of the copyback with this destination (none: null): stop, and suspend or (while suspended) resume.
uint32_t copybackRecordOps(const Json* destination);
// The other drive of the copyback the drive takes part in; false when it takes part in none.
bool copybackPartner(const Json& drive, const DriveRole& role, uint16_t* partner);

// The copyback with this destination (none: null) and the erase of the drive in its progress record.
void addCopybackEraseProgress(const Json* destination, const Json& drive, PdProgressBlock* b);
// The drive's progress record as the progress read answers it; moves nothing on.
void readDriveProgress(const Json& ctrl, const Json& drive, const DriveRole& role, PdProgressBlock* b);
void readDriveProgress(const Json& ctrl, const Json& drive, PdProgressBlock* b);

// The drive's part of a progress read: a running, unsuspended rebuild, clear, copyback (of either of
// its drives) or erase advances; one at its end completes after the answer (a rebuilt drive goes
// online, a copied one takes the source's row).
void advanceDriveProgress(ProgressRead& read, Json& ctrl, Json& drive);
// The copyback and erase part of it.
void advanceCopybackErase(ProgressRead& read, Json& ctrl, Json& drive);

} // namespace sim
