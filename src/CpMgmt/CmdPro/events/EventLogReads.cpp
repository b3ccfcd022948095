// What the event-log commands of both syntaxes share: the class filters, the record count of a list reply.
#include "CpMgmt/CmdPro/events/EventLogReads.h"

#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "core/Messages.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/RaidElement.h"
#include "raid/VirtualDisk.h"

namespace eventlog {

u32 recordsIn(const u8* list, u32 length) {
    if (list == nullptr || length < sizeof(EventListHead)) {
        return 0;
    }
    EventListHead head;
    std::memcpy(&head, list, sizeof head);
    return std::min<u32>(head.count, (length - u32(sizeof head)) / u32(sizeof(EventRecord)));
}

const EventRecord& recordAt(const u8* list, u32 index) {
    return *reinterpret_cast<const EventRecord*>(list + eventListLength(index));
}

int collectEvents(Adapter* adapter, u32 first, u32 selector, u32 count, std::vector<EventRecord>* out) {
    std::vector<u8> batch(kEventBatchLength, 0);
    u32 remaining = count;
    while (remaining > 0) {
        const u32 wanted = std::min(remaining, kEventBatchRecords);
        const u32 length = eventListLength(wanted);
        std::fill(batch.begin(), batch.end(), 0);
        int status = adapter->getEventList(first, batch.data(), length, selector);
        if (status != 0) {
            return status;
        }
        EventListHead head;
        std::memcpy(&head, batch.data(), sizeof head);
        if (head.count > wanted) {
            // More records than were counted would not fit the collection.
            printMessage(MSG_NO_MEMORY_FOR, "getting events");
            return -1;
        }
        if (head.count == 0) {
            break;
        }
        for (u32 i = 0; i < head.count; ++i) {
            out->push_back(recordAt(batch.data(), i));
        }
        remaining -= head.count;
        first = out->back().seq + 1;
    }
    return 0;
}

int collectVdEvents(RaidManager* manager, Adapter* adapter, u32 boot, int number, std::vector<EventRecord>* out,
                    List<VirtualDisk*>** vds, bool* none) {
    *none = false;
    u32 count = 0;
    int status = adapter->getEventCount(&count, boot, kEventSelectVd);
    if (status != 0 && status != kEventStatusPastNewest) {
        return status;
    }
    if (count == 0) {
        printMessage(MSG_NO_EVENT_OF_KIND, number, "VD");
        *none = true;
        return 0;
    }
    status = collectEvents(adapter, boot, kEventSelectVd, count, out);
    if (status != 0) {
        return status;
    }
    *vds = nullptr;
    if (manager->getVdList(vds) != 0 || *vds == nullptr) {
        return -1;
    }
    manager->sortVdList(*vds);
    return 0;
}

int readBatches(Adapter* adapter, u32 first, const EventLogInfoBlock& info, const BatchTaker& take) {
    std::vector<u8> list(kEventBatchLength, 0);
    u32 records = kEventBatchRecords;
    while (records == kEventBatchRecords && !EventLogOrder(info).before(info.newest, first)) {
        ARCO_APP_LOG_BY_ID(LOG_MOD_COMMAND_TOOL, LOG_DEBUG, LOG_STR_EVENT, kOpEventsRead, int(first), 0, 0);
        int status = adapter->getEventList(first, list.data(), kEventBatchLength, kEventSelectAll);
        if (status != 0) {
            ARCO_APP_LOG(LOG_MOD_COMMAND_TOOL, LOG_ERROR, "Failed to get event list");
            return status;
        }
        records = recordsIn(list.data(), kEventBatchLength);
        const int taken = take(list.data(), records);
        if (taken != 0) {
            return taken == -1 ? -1 : 0;
        }
        if (records > 0 && !advancePast(info, recordAt(list.data(), records - 1), &first)) {
            break;
        }
    }
    return 0;
}

int countDown(Adapter* adapter, const EventLogInfoBlock& info, const RecordTaker& take) {
    std::vector<u8> list(eventListLength(1), 0);
    for (u32 seq = info.newest, reads = countDownReads(info); reads > 0; --reads, --seq) {
        ARCO_DEBUG_LOG_BY_ID(LOG_MOD_COMMAND_TOOL, LOG_DEBUG, LOG_STR_EVENT, kOpEventsRead, int(seq), 0, 0);
        int status = adapter->getEventList(seq, list.data(), u32(list.size()), kEventSelectEveryClass);
        if (status != 0) {
            ARCO_APP_LOG(LOG_MOD_COMMAND_TOOL, LOG_ERROR, "Failed to get event list");
            return status;
        }
        if (recordsIn(list.data(), u32(list.size())) == 0) {
            return 0;
        }
        const int taken = take(recordAt(list.data(), 0));
        if (taken != 0) {
            return taken == -1 ? -1 : 0;
        }
    }
    return 0;
}

u32 startAtOldest(const EventLogInfoBlock& info, u32 start) {
    return EventLogOrder(info).before(start, info.oldest) ? info.oldest : start;
}

bool advancePast(const EventLogInfoBlock& info, const EventRecord& last, u32* first) {
    const u32 next = last.seq + 1;
    if (!EventLogOrder(info).before(*first, next)) {
        return false;
    }
    *first = next;
    return true;
}

u32 countDownReads(const EventLogInfoBlock& info) {
    const EventLogOrder order(info);
    if (order.before(info.newest, info.oldest)) {
        return 0;
    }
    return std::min(order.place(info.newest) - order.place(info.oldest), kEventCountDownReads - 1) + 1;
}

bool isCcInconsistency(const EventRecord& record, u16 ldRef) {
    if (record.code != kEventCodeCcInconsistency || record.argType != kEventArgCcStrip) {
        return false;
    }
    const u8* at = reinterpret_cast<const u8*>(&record) + kEventCcLdOffset;
    return u16(at[0] | at[1] << 8) == ldRef;
}

u8 vdTargetId(VirtualDisk* vd) {
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getTargetId() : 0xFF;
}

u16 vdLdRef(VirtualDisk* vd) {
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getLdRef() : 0xFFFF;
}

VirtualDisk* findVd(List<VirtualDisk*>* list, u8 targetId) {
    for (u32 i = 0; list && i < list->size(); ++i) {
        VirtualDisk* vd = list->get(i);
        if (vd != nullptr && vdTargetId(vd) == targetId) {
            return vd;
        }
    }
    return nullptr;
}

} // namespace eventlog
