// The event-log reads, shared by the event-log commands of both syntaxes and the all-in-one log (reports/):
// the class filters, the record count of a list reply, the collection of every event of a kind from a
// number on, and the consistency-check inconsistencies of one virtual drive.
#pragma once

#include <functional>
#include <vector>

#include "core/List.h"
#include "core/Types.h"
#include "wire/blocks/EventBlocks.h"

class Adapter;
class RaidManager;
class VirtualDisk;

namespace eventlog {

// The records of a list reply that lie inside the bytes read: the firmware's count cut to the length.
u32 recordsIn(const u8* list, u32 length);
const EventRecord& recordAt(const u8* list, u32 index);

// Reads count events from first on with the selector, in batches, into out (in order). 0, a failed read's
// status, or -1 (message 0x14 printed) when a reply holds more records than were counted.
int collectEvents(Adapter* adapter, u32 first, u32 selector, u32 count, std::vector<EventRecord>* out);

// The virtual-drive events from the boot number on and the virtual drives sorted by target id. 0 with
// *none set, message 0x34041 printed with the controller number, when the count is 0; else the count
// or list read's status, or -1 (also without the drive list).
int collectVdEvents(RaidManager* manager, Adapter* adapter, u32 boot, int number, std::vector<EventRecord>* out,
                    List<VirtualDisk*>** vds, bool* none);

// What a reader does with what it read: 0 to go on, 1 to stop, -1 to end with -1.
using BatchTaker = std::function<int(const u8* list, u32 records)>;
using RecordTaker = std::function<int(const EventRecord& record)>;

// Lists from first on (every locale, information and up) in batches of 128 while a batch is full and
// the newest number is not below the next one. 0, the failed read's status, or -1.
int readBatches(Adapter* adapter, u32 first, u32 newest, const BatchTaker& take);
// Reads the event at each number from the newest down, every class, until the oldest number or a reply
// without a record. 0, the failed read's status, or -1.
int countDown(Adapter* adapter, u32 newest, u32 oldest, const RecordTaker& take);

// The event is a consistency-check inconsistency of the virtual drive with that LD reference.
bool isCcInconsistency(const EventRecord& record, u16 ldRef);

u8 vdTargetId(VirtualDisk* vd);
u16 vdLdRef(VirtualDisk* vd);
VirtualDisk* findVd(List<VirtualDisk*>* list, u8 targetId);

} // namespace eventlog
