// The configuration of a controller as the firmware sees it, derived from the state: every block that
// names a drive, array or virtual drive (drive list, drive information, configuration data, virtual-drive
// list, LD information) is built from these functions so they all agree.
//
// The look-ups go through an index of each controller, each part built when first asked for and
// dropped when the state is loaded again or the controller marked changed: a handler that changes drives, arrays, virtual drives, spares, copybacks or events
// calls markDirty() before it looks them up again.
#pragma once

#include <cstdint>
#include <vector>

#include "sim_api.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/EventBlocks.h"

namespace sim {

constexpr uint16_t kNoDeviceId = 0xFFFF;

// The drive's sequence number ("seq", default 1).
uint16_t driveSeq(const Json& drive);
// The firmware state: "state" when given, else derived from the configuration (array member online,
// spare hot spare, else unconfigured good).
uint16_t effectiveDriveState(const Json& ctrl, const Json& drive);
// Whether a drive is a member of an array, and which kind of spare it is (0 none, 1 global, 2 dedicated).
bool isArrayMember(const Json& ctrl, uint16_t deviceId);
// The first array row that names a drive: the array's position in the state's list and the row.
struct MemberPlace {
    size_t array;
    size_t row;
};
bool memberPlace(const Json& ctrl, uint16_t deviceId, MemberPlace* place);
int spareKind(const Json& ctrl, uint16_t deviceId);

// Enclosure index of an enclosure device id (0xFF when unknown).
uint8_t enclosureIndex(const Json& ctrl, uint16_t enclDeviceId);

// Whether the controller object is one of the state document's (not a view a handler put together).
bool isDocumentController(const Json& ctrl);
// The drive (not an enclosure device) with this device id and its place in the drive list, or null.
const Json* findDrive(const Json& ctrl, uint16_t deviceId, size_t* position = nullptr);
// The enclosure device with this device id, or null.
const Json* findEnclosure(const Json& ctrl, uint16_t deviceId);
// The drive recording a copyback from this source drive (drive["copyback"].source), or null.
const Json* copybackFrom(const Json& ctrl, uint16_t sourceId);
// What the configuration makes of a drive, found with one look-up of the controller's index: its
// firmware state (as effectiveDriveState), array membership (isArrayMember), spare kind (spareKind)
// and the destination of the copyback it takes part in (itself, the drive copying from it, or null).
struct DriveRole {
    uint16_t state = 0;
    bool member = false;
    int spare = 0;
    const Json* copybackDestination = nullptr;
};
DriveRole driveRole(const Json& ctrl, const Json& drive);
// The slots of the drives in an enclosure, in drive-list order: "slot", else the drive's place.
std::vector<size_t> enclosureSlots(const Json& ctrl, uint16_t enclDeviceId);
// The drives of the list: objects, those online (any entry), failed, with predictive failures.
struct DriveCounts {
    size_t disks = 0, online = 0, failed = 0, critical = 0;
};
DriveCounts driveCounts(const Json& ctrl);
// The sequence numbers of an event log (ctrl["events"], events.cpp): the newest is nextSeq - 1, the
// oldest the first item's (none: nextSeq).
EventLogInfoBlock eventLogInfo(const Json& log);
// The place in events.items of the first event at or after seq in log order (EventLogOrder): found by
// search when the items ascend in log order, else 0 (a read then looks at every item).
size_t firstEventFrom(const Json& ctrl, uint32_t seq);

// Arrays, virtual drives and spares in state order.
uint16_t arrayRef(const Json& array, size_t position);
// The finds give the position in the state's list too, when asked.
const Json* findArray(const Json& ctrl, uint16_t ref, size_t* position = nullptr);
uint8_t vdTargetId(const Json& vd, size_t position);
const Json* findVd(const Json& ctrl, uint8_t targetId, size_t* position = nullptr);
// The SSD-cache virtual drive that holds the association (lowest target id), null when there is none.
const Json* ssdCacheVd(const Json& ctrl, size_t* position = nullptr);
// The virtual drive of an LD-ref mailbox (word 0: target id, sequence number in bits 16-31) for the
// command to change: 0, unknown target 0x0C, stale sequence number 0x67.
int vdOfLdRef(DcmdCall& call, Json** out);

// The array record of an array (size, reference, drive entries with their numbers and states).
void buildArrayRecord(const Json& ctrl, const Json& array, size_t position, ArrayRecord* rec);
// The LD record of a virtual drive (properties, parameters, spans).
void buildLdRecord(const Json& ctrl, const Json& vd, size_t position, LdRecord* rec);
// Data blocks of a virtual drive from its level, drives per span and spans.
uint64_t vdDataBlocks(const LdRecord& rec);
// Data blocks of the virtual drives with `ssdCache` true.
uint64_t ssdCacheBlocks(const Json& ctrl);

// The whole configuration data record, at most the largest configuration a controller holds: the first
// kMaxConfigArrays arrays, kMaxVds virtual drives and kMaxDeviceIds spares of the lists.
std::vector<uint8_t> buildConfigData(const Json& ctrl);

// Block views (sim_api.h) of what the tool writes back from its reads: the properties of the virtual
// drive with this target id (the first 32 bytes of its LD record) and the size of the array with this
// reference (what an array record write changes).
bool ldPropsView(const Json& ctrl, uint32_t targetId, std::string* bytes);
bool arraySizeView(const Json& ctrl, uint32_t ref, std::string* bytes);

} // namespace sim
