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
    RaidManager(RmData* rmData, Controller* controller);
    virtual ~RaidManager();

    RaidManager(const RaidManager&) = delete;
    RaidManager& operator=(const RaidManager&) = delete;

    // The manager of the controller, created on first request; null when no configuration data can be made.
    static RaidManager* getInstance(Controller* controller);
    // Deletes every manager; a later getInstance creates fresh ones.
    static void releaseAll();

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
    virtual u8 canMixDrives(PhysicalDevice* first, PhysicalDevice* second) = 0;
    virtual u8 canMixWithAll(PhysicalDevice* pd, List<PhysicalDevice*>* list) = 0;
    // Reads and clears the run's firmware exit status: its low byte when set, else 0.
    virtual int takeFwErrorCode() = 0;
    // Replaces the snapshot's configuration by one built from a raw configuration.
    virtual int buildConfig(void* configBuffer) = 0;

#define RM_FORWARD(R, name, dataName, params, args) virtual R name params = 0;
#include "raid/RaidManagerForwards.def"
#undef RM_FORWARD

protected:
    Controller* controller; // not owned; the lookup key
    RmData* rmData;         // owned
};
