// The firmware records of one controller: reads the configuration data and the drive, virtual-drive,
// enclosure and target-id lists, keeps the last copy of each until dropCache, and answers the look-ups
// the configuration builders need.
#pragma once

#include <unordered_map>
#include <vector>

#include "core/List.h"
#include "core/Types.h"
#include "fwdata/ConfigView.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/PdInfo.h"

class Controller;

class ZedData {
public:
    // One object per controller; null when the table is full.
    static ZedData* getInstance(Controller* controller);
    // The controller's object, null when it has none (never creates one).
    static ZedData* find(Controller* controller);
    // Deletes the controller's object; -1 when it has none.
    static int release(Controller* controller);
    // Controllers discovery can give.
    static constexpr u32 kMaxControllers = 16;

    virtual ~ZedData();
    ZedData(const ZedData&) = delete;
    ZedData& operator=(const ZedData&) = delete;

    Controller* getController() const { return controller; }
    int dropCache();
    // Whether the kept drive list and configuration still hold: both were read, no command that may
    // change the controller was sent since the copies were dropped last, and one read of each gives the
    // same bytes again. A read that fails counts as a change.
    bool keptCopiesCurrent();

    // Drive information records read since the last command that may have changed the controller (and
    // since dropCache): a copy of the record, or null when it has to be read.
    const PdInfoBlock* keptPdInfo(u16 deviceId);
    void keepPdInfo(u16 deviceId, const PdInfoBlock& record);

    // Kept copies, owned here (callers never free them).
    int readConfig(u8** out, u8 refresh);
    u32 getConfigLength() const { return configLength; }
    // The view over the kept configuration, with its drive look-up; valid after readConfig succeeded,
    // until the next read or dropCache.
    const ConfigView& keptConfigView() const { return keptView; }
    int readPdList(u8** out);
    int readPdQueryList(u8** out);
    int readVdList(VdListBlock** out);
    // New buffers the caller owns (delete[]). The enclosure list is handed out even when its read fails.
    int readEnclList(u8** out);
    int readLdIdList(u8** out, u8 query = kLdIdQuerySnapshot);

    u8 isTargetIdListed(u8 targetId);
    u8 isTargetIdConfigured(u8 targetId);
    int getFreeTargetId(u8* out);
    i32 findPdDeviceId(u16 enclDeviceId, u8 slot);
    u8 findPdArray(u16 enclDeviceId, u8 slot);
    int getStripAlignMask(u8 exponent, u64* out);
    // One spin-up request for the drives, then the wait the drives need; spun gets the firmware's count.
    int spinUpPds(u32 count, const u16* deviceIds, u32* spun);
    // Reads the controller information: out = whether configured drives' power state can be set.
    static int canSpinUpConfigured(Controller* controller, bool* out);
    u16 getExistingArrayIndex() const { return existingArrayIndex; }

private:
    explicit ZedData(Controller* controller);
    int readPdListKind(u32 opcode, u32 mbox0, u8** copy, u8** out);
    void retireConfig();
    void releaseCopies();
    // Drops the drive records when a command that may change the controller went out since they were kept.
    void expireRecords();

    Controller* controller;
    u8* pdListCopy;
    VdListBlock* vdListCopy;
    u8* pdQueryCopy;
    u8* configCopy;
    ConfigView keptView; // over configCopy
    u32 configLength;
    u16 existingArrayIndex;
    // Copies replaced by a re-read; the snapshot's data objects may still point into them.
    ArrayList<u8*> retiredConfigs;
    // The controller's change count when the copies were dropped last, and when the records were kept.
    u32 copiesMark;
    u32 recordsMark;
    std::unordered_map<u16, PdInfoBlock> pdRecords;
};

// Length of a target-id list from its 12-byte head: 0 when the head is all of it.
u32 targetIdListLength(const u8* first, u32 firstLength);
// The whole list of the virtual drives associated with the target id (kOpLdAssocListRead), in a new
// buffer the caller owns; a list of more than kMaxTargetIds ids is refused.
int readAssocList(Controller* controller, u8 targetId, u8** out);
// Whether a whole target-id list holds the id.
bool targetIdListHolds(const u8* list, u8 targetId);
// The target ids of a whole list, in list order.
std::vector<u8> targetIdListIds(const u8* list);
// An association record for the ids: 12 bytes per id (12 when none), zero-filled, the length at 0, the
// count at 4 and the ids from byte 11; as words, the form the association write takes.
std::vector<u32> associationRecord(const std::vector<u8>& ids);

// A drive list (kOpPdListRead, or the query list) in a new buffer the caller owns (delete[]): the count
// from a short read, then one read of exactly that many entries. 0, the failing read's status, or -1 for
// a count that is corrupt or changed between the reads.
int readWholePdList(Controller* controller, u32 opcode, u32 mbox0, u8** out);
// The drive information record of a device id: the controller's kept record (ZedData::keptPdInfo) or
// one read (and kept); 0 or the read's status.
int readPdRecord(Controller* controller, u16 deviceId, PdInfoBlock* out);
// The drive-list entries of a kept list; count clipped to what the buffer holds.
u32 pdListCount(const u8* list);
const PdListEntry* pdListEntry(const u8* list, u32 index);
