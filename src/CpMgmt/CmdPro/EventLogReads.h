// What the event-log commands of both syntaxes share: the class filters, the record count of a list
// reply, the collection of every event of a kind from a number on, and the consistency-check
// inconsistencies of one virtual drive.
#pragma once

#include <vector>

#include "core/List.h"
#include "core/Types.h"
#include "fwdata/blocks/EventBlocks.h"

class Adapter;
class VirtualDisk;

namespace eventlog {

// The records of a list reply that lie inside the bytes read: the firmware's count cut to the length.
u32 recordsIn(const u8* list, u32 length);
const EventRecord& recordAt(const u8* list, u32 index);

// Reads count events from first on with the selector, in batches, into out (in order). 0, a failed read's
// status, or -1 (message 0x14 printed) when a reply holds more records than were counted.
int collectEvents(Adapter* adapter, u32 first, u32 selector, u32 count, std::vector<EventRecord>* out);

// The event is a consistency-check inconsistency of the virtual drive with that LD reference.
bool isCcInconsistency(const EventRecord& record, u16 ldRef);

u8 vdTargetId(VirtualDisk* vd);
u16 vdLdRef(VirtualDisk* vd);
VirtualDisk* findVd(List<VirtualDisk*>* list, u8 targetId);

} // namespace eventlog
