// Patrol read, the consistency-check schedule and the controller time: reads over the cached patrol-read
// properties and schedule blocks, and the two task statuses read afresh on every query.
#include "fwdata/controller/AdapterDataZed.h"

#include "fwdata/ControllerTime.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlTimeBlock.h"

int AdapterDataZed::readPrStatus(TaskStatusBlock* out) {
    return readFresh(kOpPatrolStatusRead, out);
}

int AdapterDataZed::readCcSchedStatus(TaskStatusBlock* out) {
    return readFresh(kOpCcStatusRead, out);
}

u8 AdapterDataZed::getPrMode() {
    return loadPrProperties() == 0 ? cachedPrProperties()->mode : 0;
}

int AdapterDataZed::getPrIncludeAllSSDs(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadCtrlProps();
    if (status != 0) {
        return status;
    }
    return getBlockField(BLOCK_PrProperties, &PatrolReadBlock::includeAllSsds, out);
}

u32 AdapterDataZed::getPrExecDelay() {
    return loadPrProperties() == 0 ? cachedPrProperties()->execDelay : 0;
}

u8 AdapterDataZed::getPrState() {
    TaskStatusBlock s;
    return readPrStatus(&s) == 0 ? s.state : kTaskStateUnread;
}

u32 AdapterDataZed::getPrIterations() {
    TaskStatusBlock s;
    return readPrStatus(&s) == 0 ? s.iterations : 0;
}

u8 AdapterDataZed::getPrNumPdDone() {
    TaskStatusBlock s;
    return readPrStatus(&s) == 0 && s.state == kTaskStateActive ? s.done : 0;
}

int AdapterDataZed::isCcSchedSupported() {
    releaseBlock(BLOCK_CcSchedule);
    return loadCcSchedule() == kFwStatusInvalidRequest ? 0 : 1;
}

int AdapterDataZed::getCcSchedExcludedLdList(List<unsigned short>* out) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadCcSchedule();
    if (status != 0) {
        return status;
    }
    const CcScheduleBlock* s = cachedCcSchedule();
    // A count beyond the room of the block lists what the block holds.
    for (u8 i = 0; i < s->excludedCount && i < kCcScheduleMaxExcluded; ++i) {
        out->add(s->excluded[i]);
    }
    return 0;
}

int AdapterDataZed::getCcSchedExecDelay(u32* hours) {
    return fromBlock(BLOCK_CcSchedule, hours, [](const u8* block) {
        u32 delay = reinterpret_cast<const CcScheduleBlock*>(block)->execDelay;
        return delay == kCcScheduleNoDelay ? 0u : delay;
    });
}

int AdapterDataZed::getCcSchedStartTime(struct tm* out) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadCcSchedule();
    if (status != 0) {
        return status;
    }
    return ctrltime::toLocal(cachedCcSchedule()->nextStart, out) ? 0 : -1;
}

template <class O, class F> int AdapterDataZed::fromCcStatus(O* out, F compute) {
    if (out == nullptr) {
        return -1;
    }
    TaskStatusBlock s;
    int status = readCcSchedStatus(&s);
    if (status == 0) {
        *out = compute(s);
    }
    return status;
}

int AdapterDataZed::getCcSchedState(u8* out) {
    return fromCcStatus(out, [](const TaskStatusBlock& s) { return s.state; });
}

int AdapterDataZed::getCcSchedNumIteration(u32* out) {
    return fromCcStatus(out, [](const TaskStatusBlock& s) { return s.iterations; });
}

int AdapterDataZed::getCcSchedNumLdDone(u8* out) {
    return fromCcStatus(out, [](const TaskStatusBlock& s) { return s.done; });
}

int AdapterDataZed::getCtrlTime(u8* buffer) {
    return readFresh(kOpCtrlTimeRead, reinterpret_cast<CtrlTimeBlock*>(buffer));
}

int AdapterDataZed::setCtrlTime(u8* buffer) {
    if (buffer == nullptr) {
        return -1;
    }
    return sendDcmd(kOpCtrlTimeWrite, buffer, sizeof(CtrlTimeBlock));
}

int AdapterDataZed::startPatrolRead() {
    return sendDcmd(kOpPatrolStart, nullptr, 0);
}

int AdapterDataZed::stopPatrolRead() {
    return sendDcmd(kOpPatrolStop, nullptr, 0);
}

// Mailbox byte 0 of kOpPatrolSuspendResume: 0 suspends, 1 resumes.
int AdapterDataZed::suspendPatrolRead() {
    return sendDcmd(kOpPatrolSuspendResume, nullptr, 0, 0);
}

int AdapterDataZed::resumePatrolRead() {
    return sendDcmd(kOpPatrolSuspendResume, nullptr, 0, 1);
}

template <class F> int AdapterDataZed::writePrProperties(F change) {
    if (loadPrProperties() != 0) {
        return -1;
    }
    change(*cachedPrProperties());
    int status = sendDcmd(kOpPatrolPropsWrite, cachedPrProperties(), sizeof(PatrolReadBlock));
    if (status != 0) {
        // The block would otherwise carry the refused value into the next write.
        releaseBlock(BLOCK_PrProperties);
    }
    return status;
}

int AdapterDataZed::setPrMode(u8 mode) {
    return writePrProperties([mode](PatrolReadBlock& b) { b.mode = mode; });
}

int AdapterDataZed::setMaxConcurrentPD(u8 count) {
    return writePrProperties([count](PatrolReadBlock& b) { b.maxConcurrentPd = count; });
}

int AdapterDataZed::setPrIncludeAllSSDs(u8 value) {
    return writePrProperties([value](PatrolReadBlock& b) { b.includeAllSsds = value; });
}

int AdapterDataZed::setPrExecDelay(u32 seconds) {
    return writePrProperties([seconds](PatrolReadBlock& b) { b.execDelay = seconds; });
}

int AdapterDataZed::setPrStartTime(const struct tm* start) {
    u32 seconds = 0;
    // A time outside the firmware's seconds is refused before anything is written.
    if (start == nullptr || !ctrltime::toFirmware(*start, &seconds)) {
        return -1;
    }
    return writePrProperties([seconds](PatrolReadBlock& b) { b.nextStart = seconds; });
}

int AdapterDataZed::writeCcSchedule() {
    if (!isLoaded(BLOCK_CcSchedule)) {
        return 1;
    }
    int status = sendDcmd(kOpCcScheduleWrite, cachedCcSchedule(), sizeof(CcScheduleBlock));
    if (status != 0) {
        releaseBlock(BLOCK_CcSchedule);
    }
    return status;
}

namespace {

// A start with neither a day nor a year leaves the stored one.
bool givesCcStart(const struct tm* start) {
    return start != nullptr && (start->tm_mday != 0 || start->tm_year != 0);
}

// The start in firmware seconds; false for one outside them, which is refused before anything is written.
bool ccStartSeconds(const struct tm* start, u32* seconds) {
    return !givesCcStart(start) || ctrltime::toFirmware(*start, seconds);
}

// No delay is kept as kCcScheduleNoDelay.
u32 storedCcDelay(u32 seconds) {
    return seconds == 0 ? kCcScheduleNoDelay : seconds;
}

} // namespace

int AdapterDataZed::setCcSchedMode(u8 mode, List<unsigned short>* excluded, const struct tm* start,
                                   u32 seconds) {
    u32 startSeconds = 0;
    // More ids than the block holds would not be the list asked for.
    if ((excluded != nullptr && excluded->size() > kCcScheduleMaxExcluded) ||
        !ccStartSeconds(start, &startSeconds)) {
        return -1;
    }
    int status = loadCcSchedule();
    if (status != 0) {
        return status;
    }
    CcScheduleBlock* s = cachedCcSchedule();
    s->mode = mode;
    if (excluded != nullptr) {
        s->excludedCount = u8(excluded->size());
        for (u32 i = 0; i < excluded->size(); ++i) {
            s->excluded[i] = excluded->get(i);
        }
    }
    if (givesCcStart(start)) {
        s->nextStart = startSeconds;
    }
    if (seconds != kCcScheduleNoDelay) {
        s->execDelay = storedCcDelay(seconds);
    }
    return writeCcSchedule();
}

int AdapterDataZed::setCcScStartTime(const struct tm* start) {
    u32 startSeconds = 0;
    if (start == nullptr || !ccStartSeconds(start, &startSeconds)) {
        return -1;
    }
    int status = loadCcSchedule();
    if (status != 0) {
        return status;
    }
    if (givesCcStart(start)) {
        cachedCcSchedule()->nextStart = startSeconds;
    }
    return writeCcSchedule();
}

int AdapterDataZed::setCcScExecDelay(u32 seconds) {
    int status = loadCcSchedule();
    if (status != 0) {
        return status;
    }
    cachedCcSchedule()->execDelay = storedCcDelay(seconds);
    return writeCcSchedule();
}
