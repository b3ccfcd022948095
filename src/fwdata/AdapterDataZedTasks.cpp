// Patrol read, the consistency-check schedule and the controller time: reads over the cached patrol-read
// properties and schedule blocks, and the two task statuses read afresh on every query.
#include "fwdata/AdapterDataZed.h"

#include "ctrl/wire/FwOpcodes.h"
#include "fwdata/ControllerTime.h"
#include "fwdata/blocks/CtrlTimeBlock.h"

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
    int status = loadCtlrProps();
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
