// The configuration data of one controller: the firmware side of its configuration manager. Operations
// are added in slot order by the issues that build them.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class Adapter;
class Controller;
class ControllerId;
class EnclSlotId;
class PhysicalDevice;
class RmCfg;
class UnCfgdVdOnFreeSpOnPd;
class UnCfgdVdOnFreshPd;
class VdId;
class VirtualDisk;
struct ZedNewVdSize;
struct ZedNewVdSpec;

class RmData {
public:
    explicit RmData(Controller* controller);
    virtual ~RmData() = 0;
    RmData(const RmData&) = delete;
    RmData& operator=(const RmData&) = delete;

    Controller* getController() const { return controller; }

    virtual PhysicalDevice* findPd(EnclSlotId* position) = 0;
    virtual PhysicalDevice* getPd(u16 deviceId) = 0;
    virtual int getPdCount(u16* out) = 0;
    virtual int getLockedForeignPdCount(u16* out) = 0;
    virtual int getEkmLockedPdCount(u16* out) = 0;
    virtual int getVd(VdId* id, VirtualDisk** out) = 0;
    virtual int fillVdSeqNum(VdId* id, VirtualDisk* vd, u8 enable) = 0;
    virtual int getVdCount(u8* out) = 0;
    virtual int refresh() = 0;
    virtual int getAdapter(Adapter** out) = 0;
    virtual int getPdList(List<PhysicalDevice*>** out) = 0;
    virtual int getUnusedPdList(List<PhysicalDevice*>** out) = 0;
    virtual int getEnclCount(u32* out) = 0;
    virtual int getEnclDeviceId(u32 index, u16* out) = 0;
    virtual int getEnclIndex(u16 enclDeviceId, u8* out) = 0;
    virtual int getConfig(RmCfg** out) = 0;
    // New virtual drives. Each sends a record of the new arrays and the one LD record; the new id is
    // handed out (into the descriptor, the template's id) only after the firmware took the record.
    // On drives named by enclosure and slot.
    virtual int addVdOnPds(ZedNewVdSpec* spec) = 0;
    // On the rows of unconfigured drives, one array per row, with the template's policies.
    virtual int addVdOnFreshPds(VirtualDisk* vd, ArrayList<ArrayList<PhysicalDevice*>*>* rows,
                                ZedNewVdSize* size) = 0;
    virtual int createVdTemplate(VirtualDisk** out, u8 raidLevel, u8 stripSize, u8 currentCache,
                                 u8 defaultCache, u8 encryption) = 0;
    // Number of foreign configurations, -1 when the scan fails.
    virtual int getForeignCfgCount() = 0;
    virtual int getForeignCfg(RmCfg** out, u8 index, u8 combined) = 0;
    // From a plan on unconfigured drives; the host is told of the new drive unless it is an SSD cache.
    // -1 for a plan that is not valid, -2 when the drive was made but the host hook failed.
    virtual int addVdFromFreshPlan(UnCfgdVdOnFreshPd* plan) = 0;
    // From a plan on a drive group's free space; the host is always told.
    virtual int addVdFromFreeSpacePlan(UnCfgdVdOnFreeSpOnPd* plan) = 0;
    virtual int getJbodPdList(List<PhysicalDevice*>** out) = 0;
    virtual int snapshotCmd(u32 mbox0, void* buffer, u32 length) = 0;
    virtual int readSnapshotInfo(u8 targetId, void** out) = 0;
    virtual int readSnapshotRecord(u8 targetId, void* buffer) = 0;
    virtual int readSnapshotList(void** out) = 0;
    virtual int readReservedLdIds(void** out) = 0;
    virtual u8 isTargetIdUsed(u8 targetId, u8 refresh) = 0;
    virtual int sortVdList(List<VirtualDisk*>* list) = 0;
    // Builds the object model of a raw configuration (not foreign).
    virtual int buildConfig(void* configData, RmCfg** out) = 0;
    virtual int getVdPdList(List<PhysicalDevice*>* out, u8 targetId) = 0;
    virtual int readPdInfo(u16 deviceId, void* buffer) = 0;
    virtual int readEnclListInto(void* buffer) = 0;
    // Fills the record (capacity bytes) with arrays of the unconfigured drives and one virtual drive each:
    // RAID 0 in mode 0, the best redundant level in mode 1. 0 when a virtual drive was added, else -1 or a
    // firmware status.
    virtual int autoConfigure(void* config, u32 capacity, u8 mode, u8 secure, u8 pi) = 0;
    virtual u8 needsAttention() = 0;
    virtual int getSsdCacheVdCount(u8* out) = 0;
    virtual int getSsdCacheMode(u8* out) = 0;
    virtual int readLdAssocList(void** out, u8 targetId) = 0;
    virtual int isLdAssociated(u8 targetId, u8* out) = 0;
    // The one-block read through every virtual drive of the manager's list, in target-id order: 1 at the
    // first drive that fails it, or without a manager; else 0.
    virtual u8 probeAllVds() = 0;
    virtual int areAllVdsOptimal(u8* out) = 0;
    virtual int areAllPdsHealthy(u8* out) = 0;
    virtual int isAnyEnclFaulty(u8* out) = 0;
    virtual int getNonOptimalVdCount(u16* out) = 0;
    virtual u8 isRowMissing(u16 arrayRef, u8 row) = 0;
    virtual int readConfig(void** out) = 0;
    // Sends a configuration data built by the caller (its header's size is the length) and frees it.
    virtual int writeConfig(void* config) = 0;
    // Spins up the drives of the rows that are not spinning, when the controller can; the drives are
    // kept until a spin-up succeeds, so a call repeated after a busy answer asks for the same drives.
    virtual int spinUpPdsForCfg(ArrayList<ArrayList<PhysicalDevice*>*>* rows, u32* spun, u32* recorded) = 0;
    // -1 when the id is missing or not in the firmware list; -2 when the firmware changed but the change
    // hook failed; else the firmware status.
    virtual int deleteVd(VdId* id, u8 skipOsNotify, u8 option) = 0;
    virtual int clearConfig(u8 force) = 0;
    virtual int importForeignCfg(u8 index) = 0;
    // -1 when the index is not below the foreign count.
    virtual int clearForeignCfg(u8 index) = 0;
    // Appends the foreign drives that stand in no foreign array.
    virtual int getForeignPdsOutsideCfg(List<PhysicalDevice*>* out) = 0;
    // Adds or removes a target id of the association list that target id 0 reads.
    virtual int setLdAssoc(u8 targetId, u8 add) = 0;
    // The kept configuration data and the controller properties into a configuration file: 0, -1 for a
    // file error, else the firmware status.
    virtual int saveConfig(const char* fileName) = 0;
    // A configuration file back onto the controller: -1, with nothing sent, for a file that does not
    // hold a whole sound configuration or names a drive the controller lacks; else the firmware status.
    virtual int restoreConfig(const char* fileName) = 0;

protected:
    Controller* controller;     // not owned
    ControllerId* controllerId; // not owned
};
