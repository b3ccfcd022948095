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

// The numbers below compare in the log's order (EventLogOrder), so a log whose numbers wrapped reads as
// one that did not.
// A listing's start: the oldest number when the start is before it.
u32 startAtOldest(const EventLogInfoBlock& info, u32 start);
// Lists from first on (every locale, information and up) in batches of 128 while a batch is full, the
// newest number is not before the next one and the next one is after the last start. 0, the failed
// read's status, or -1.
int readBatches(Adapter* adapter, u32 first, const EventLogInfoBlock& info, const BatchTaker& take);
// The numbers a count-down reads at most: far more than a controller's log holds, so that an answer
// that makes every number look like an event cannot keep it going through all of them.
constexpr u32 kEventCountDownReads = 1u << 16;
// Reads the event at each number from the newest down, every class, until the oldest number, a reply
// without a record or kEventCountDownReads reads. 0, the failed read's status, or -1.
int countDown(Adapter* adapter, const EventLogInfoBlock& info, const RecordTaker& take);
// The next batch's first number, after the last record of a batch read from *first: false, *first
// unchanged, when that is not after *first (a batch ending before it, or at the last place of the
// numbers, leaves nothing after it to read).
bool advancePast(const EventLogInfoBlock& info, const EventRecord& last, u32* first);
// The numbers a count-down reads: from the newest to the oldest, at most kEventCountDownReads; 0 for
// an empty log.
u32 countDownReads(const EventLogInfoBlock& info);

// The event is a consistency-check inconsistency of the virtual drive with that LD reference.
bool isCcInconsistency(const EventRecord& record, u16 ldRef);

u8 vdTargetId(VirtualDisk* vd);
u16 vdLdRef(VirtualDisk* vd);
VirtualDisk* findVd(List<VirtualDisk*>* list, u8 targetId);

} // namespace eventlog
