// The configuration data of a controller over its firmware records: builds drive groups, arrays, virtual
// drives, spans and spares from the configuration data, and keeps one drive object per drive.
#pragma once

#include <vector>

#include "fwdata/config/RmData.h"
#include "raid/PdIndex.h"

class Array;
class ConfigView;
class UnConfiguredVd;
class ZedData;
struct CtrlInfoBlock;
struct ArrayRecord;

class RmDataZed : public RmData {
public:
    explicit RmDataZed(Controller* controller);
    ~RmDataZed() override;

    // Creator registered with the configuration-data factory.
    static RmData* create(Controller* controller);

    PhysicalDevice* findPd(EnclSlotId* position) override;
    PhysicalDevice* getPd(u16 deviceId) override;
    int getPdCount(u16* out) override;
    int getLockedForeignPdCount(u16* out) override;
    int getEkmLockedPdCount(u16* out) override;
    int getVd(VdId* id, VirtualDisk** out) override;
    int fillVdSeqNum(VdId* id, VirtualDisk* vd, u8 enable) override;
    int getVdCount(u8* out) override;
    int refresh() override;
    int getAdapter(Adapter** out) override;
    int getPdList(List<PhysicalDevice*>** out) override;
    int getUnusedPdList(List<PhysicalDevice*>** out) override;
    int getEnclCount(u32* out) override;
    int getEnclDeviceId(u32 index, u16* out) override;
    int getEnclIndex(u16 enclDeviceId, u8* out) override;
    int getConfig(RmCfg** out) override;
    int addVdOnPds(ZedNewVdSpec* spec) override;
    int addVdOnFreshPds(VirtualDisk* vd, ArrayList<ArrayList<PhysicalDevice*>*>* rows,
                        ZedNewVdSize* size) override;
    int createVdTemplate(VirtualDisk** out, u8 raidLevel, u8 stripSize, u8 currentCache, u8 defaultCache,
                         u8 encryption) override;
    int getForeignCfgCount() override;
    int getForeignCfg(RmCfg** out, u8 index, u8 combined) override;
    int addVdFromFreshPlan(UnCfgdVdOnFreshPd* plan) override;
    int addVdFromFreeSpacePlan(UnCfgdVdOnFreeSpOnPd* plan) override;
    int getJbodPdList(List<PhysicalDevice*>** out) override;
    int snapshotCmd(u32 mbox0, void* buffer, u32 length) override;
    int readSnapshotInfo(u8 targetId, void** out) override;
    int readSnapshotRecord(u8 targetId, void* buffer) override;
    int readSnapshotList(void** out) override;
    int readReservedLdIds(void** out) override;
    u8 isTargetIdUsed(u8 targetId, u8 refresh) override;
    int sortVdList(List<VirtualDisk*>* list) override;
    int buildConfig(void* configData, RmCfg** out) override;
    int getVdPdList(List<PhysicalDevice*>* out, u8 targetId) override;
    int readPdInfo(u16 deviceId, void* buffer) override;
    int readEnclListInto(void* buffer) override;
    int autoConfigure(void* config, u32 capacity, u8 mode, u8 secure, u8 pi) override;
    u8 needsAttention() override;
    int getSsdCacheVdCount(u8* out) override;
    int getSsdCacheMode(u8* out) override;
    int readLdAssocList(void** out, u8 targetId) override;
    int isLdAssociated(u8 targetId, u8* out) override;
    u8 probeAllVds() override;
    int areAllVdsOptimal(u8* out) override;
    int areAllPdsHealthy(u8* out) override;
    int isAnyEnclFaulty(u8* out) override;
    int getNonOptimalVdCount(u16* out) override;
    u8 isRowMissing(u16 arrayRef, u8 row) override;
    int readConfig(void** out) override;
    int writeConfig(void* config) override;
    int spinUpPdsForCfg(ArrayList<ArrayList<PhysicalDevice*>*>* rows, u32* spun, u32* recorded) override;
    int deleteVd(VdId* id, u8 skipOsNotify, u8 option) override;
    int clearConfig(u8 force) override;
    int importForeignCfg(u8 index) override;
    int clearForeignCfg(u8 index) override;
    int getForeignPdsOutsideCfg(List<PhysicalDevice*>* out) override;
    int setLdAssoc(u8 targetId, u8 add) override;
    int saveConfig(const char* fileName) override;
    int restoreConfig(const char* fileName) override;

    // The object model of a configuration; a foreign one also records drive states and missing drives.
    int buildConfigFrom(u8* configData, RmCfg** out, u8 foreign);
    // The lowest target id below the adapter's maximum that no virtual drive, no reserved id and no LD
    // record of alsoTaken carries: 0, -1 when none is free, or the status of an unreadable reserved list.
    int findFreeTargetId(u8* out, const ConfigView* alsoTaken = nullptr);
    // The cache policy byte of a plan's policies; cacheMemory: the controller has cache memory.
    static int planCachePolicy(UnConfiguredVd* plan, bool cacheMemory, u8* out);

private:
    // A new drive object for a drive-list entry (or a device id alone), not yet in any list.
    PhysicalDevice* makePd(u8 enclIndex, u8 slot, u16 deviceId, u16 enclDeviceId);
    void unlinkDrives(RmCfg* cfg);
    // Builds pdList when it is missing: 0, or -1 when the drive list cannot be read.
    int ensurePdList();
    int keptEnclList(u8** out);
    int countLockedPds(bool ekmOnly, u16* out);
    // The LD information byte of each virtual drive; stops at the first failing read.
    int readLdInfoByte(u8 targetId, u32 offset, u8* out);
    // The reserved target-id list when snapshots or SSD caching are on (a new buffer), else null.
    int readReservedIdsIfAny(Adapter* adapter, u8** out);
    // The record of a plan's drive (the caller owns it) and its target id.
    int buildFreshPlanConfig(UnCfgdVdOnFreshPd* plan, u8** out, u8* targetId);
    int buildFreeSpacePlanConfig(UnCfgdVdOnFreeSpOnPd* plan, u8** out, u8* targetId);
    int fillGroupArray(Array* array, const ConfigView& kept, ArrayRecord* out);
    // 0 for a valid plan, -1 for another, or the check's status.
    int validatePlan(UnConfiguredVd* plan);
    // Sends the record (and frees it); hands the plan its new id after a good write, then tells the host.
    int sendPlanConfig(UnConfiguredVd* plan, u8* record, u8 targetId, bool notify);
    // A new array record of the group's drives at the record's next array index: its drive count, or 0.
    int addGroupArray(u8* record, const CtrlInfoBlock& info, u8* usability, const std::vector<u16>& group);

    ZedData* zedData;
    ArrayList<PhysicalDevice*>* pdList; // owned with the drive objects
    PdIndex pdIndex;                    // device-id look-ups over pdList
    u8* enclList;                       // owned
};
