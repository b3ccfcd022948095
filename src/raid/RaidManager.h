// The configuration manager of one controller: the one place through which processors, facades and data
// objects reach a controller's adapter, drives, arrays, drive groups, virtual drives and spares.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class Adapter;
class Array;
class Controller;
class DiskGroup;
class DriveMixTable;
class EnclSlotId;
class PhysicalDevice;
class RmCfg;
class RmData;
class Spare;
class UnCfgdVdOnFreeSpOnPd;
class UnCfgdVdOnFreshPd;
class VdId;
class VirtualDisk;
struct ZedNewVdSize;
struct ZedNewVdSpec;

class RaidManager {
public:
    // Answers of findDiskGroupForSpans.
    enum SpanCheck {
        kSpansFit = 0,
        kSpansMixConfigured = 1,   // configured and unconfigured drives mixed
        kSpansUnreadable = 2,      // a drive's state or array cannot be read
        kSpansUneven = 3,          // spans of different drive counts
        kSpansNotArray = 5,        // a span does not match its array's drives
        kSpansNone = 6,            // no span list or a null span
        kSpansEmpty = 7,           // no span or an empty span
        kSpansNoGroup = 8,         // no drive group
        kSpansGroupUnreadable = 9, // the group's arrays or a span's first drive cannot be read
        kSpansNotGroup = 10,       // the spans do not cover the drive group
        kSpansNoFreeSpace = 11,    // an array's free space cannot be read or is empty
        kSpansExtentsDiffer = 12,  // the arrays' free extents differ
    };

    RaidManager(RmData* rmData, Controller* controller);
    virtual ~RaidManager();

    RaidManager(const RaidManager&) = delete;
    RaidManager& operator=(const RaidManager&) = delete;

    // The manager of the controller, created on first request; null when no configuration data can be made.
    static RaidManager* getInstance(Controller* controller);
    // Deletes every manager; a later getInstance creates fresh ones.
    static void releaseAll();
    // Deletes the controller's manager, if it has one; called when the controller is destroyed.
    static void release(Controller* controller);

    Controller* getController() const { return controller; }
    RmData* getRmData() const { return rmData; }

    virtual PhysicalDevice* getPdBySlot(EnclSlotId* position) = 0;
    virtual PhysicalDevice* getPd(u16 deviceId) = 0;
    // 0 with out set, 1 more than one enclosure, 2 a drive outside any enclosure, -1 failure.
    virtual int getSoleEnclId(u16* out) = 0;
    virtual int refresh() = 0;
    virtual int getConfig(RmCfg** out) = 0;
    virtual int getAdapter(Adapter** out) = 0;
    virtual int getDiskGroupList(List<DiskGroup*>** out) = 0;
    // Where a drive sits in the drive-group list: the first group, array (span) and row that hold it. 0;
    // 0xFF when no group holds it; a failed read's status (low byte).
    virtual int findDrivePlace(u16 deviceId, u8* group, u8* span, u8* row) = 0;
    // The drive group holding a virtual drive (the last one when several do): 0, with *group set when
    // found; a failed read's status or 255 for a missing group or array met in the walk, *group then set
    // only when the drive came before it.
    virtual int findVdGroup(u16 targetId, u8* group) = 0;
    virtual int getVd(VdId* id, VirtualDisk** out) = 0;
    virtual int getVdList(List<VirtualDisk*>** out) = 0;
    virtual int getArrayList(List<Array*>** out) = 0;
    virtual int getSpareList(List<Spare*>** out) = 0;
    virtual int getPdList(List<PhysicalDevice*>** out) = 0;
    virtual int getUnconfiguredPdList(List<PhysicalDevice*>** out) = 0;
    virtual int getSystemPdList(List<PhysicalDevice*>** out) = 0;
    // Cached for the run; a failed scan (-1) is tried again next time.
    virtual i32 getForeignConfigCount() = 0;
    virtual int getForeignConfig(RmCfg** out, u8 index, u8 preview) = 0;
    // Without enhanced import only one configuration at a time: index 255 gives -1.
    virtual int importForeignConfig(u8 index) = 0;
    virtual int isUnconfiguredGood(PhysicalDevice* pd, u8* out) = 0;
    // The drive-mixing rules of this controller, as its last refresh read them (nothing mixes before).
    virtual const DriveMixTable& getMixTable() const = 0;
    virtual u8 canMixDrives(PhysicalDevice* first, PhysicalDevice* second) = 0;
    virtual u8 canMixWithAll(PhysicalDevice* pd, List<PhysicalDevice*>* list) = 0;

    // Configuration checks. The unconfigured-good drives (with sataOnly the SATA ones), smallest first, in
    // a new list the caller owns; 12 when there is none.
    virtual int getUnconfiguredGoodPdList(List<PhysicalDevice*>** out, u8 sataOnly) = 0;
    virtual int canCopyback(PhysicalDevice* source, PhysicalDevice* target, u8* ok) = 0;
    // 26 when the controller holds its most virtual drives, 11 without an unconfigured-good drive.
    virtual int canAddVdOnFreshPds(u8* ok, u8* nonPiDriveSeen) = 0;
    // 26 when the controller or an array is full, 28 for a rebuilding drive, 3 for an array without
    // virtual drives or free extent.
    virtual int canAddVdOnDiskGroup(DiskGroup* dg, u8* ok) = 0;
    virtual int canDedicateToArray(PhysicalDevice* pd, Array* array, u8* ok) = 0;
    virtual int canSpareArray(Spare* spare, Array* array, u8* ok) = 0;
    // The drive group the spans' drives designate (null for unconfigured drives only); 0, or a code
    // from 1 to 12 (SpanCheck).
    virtual int findDiskGroupForSpans(List<ArrayList<PhysicalDevice*>*>* spans, DiskGroup** out) = 0;
    // Reads and clears the run's firmware exit status: its low byte when set, else 0.
    virtual int takeFwErrorCode() = 0;
    // Replaces the snapshot's configuration by one built from a raw configuration.
    virtual int buildConfig(void* configBuffer) = 0;

    // Passed unchanged to the configuration data's operation of the same name.
#define RM_FORWARD(R, name, params, args) virtual R name params = 0;
#include "raid/RaidManagerForwards.def"
#undef RM_FORWARD

protected:
    Controller* controller; // not owned; the lookup key
    RmData* rmData;         // owned
};
