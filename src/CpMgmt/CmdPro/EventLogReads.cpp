#include "CpMgmt/CmdPro/EventLogReads.h"

#include <algorithm>
#include <cstring>

#include "core/Messages.h"
#include "raid/Adapter.h"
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
