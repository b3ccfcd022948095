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
    int getVd(VdId* id, VirtualDisk** out) override;
    int fillVdSeqNum(VdId* id, VirtualDisk* vd, u8 enable) override;
    int refresh() override;
    int getAdapter(Adapter** out) override;
    int getUnusedPdList(List<PhysicalDevice*>** out) override;
    int getConfig(RmCfg** out) override;
    int getForeignCfgCount() override;
    int getForeignCfg(RmCfg** out, u8 index, u8 combined) override;
    int getJbodPdList(List<PhysicalDevice*>** out) override;
    int buildConfig(void* configData, RmCfg** out) override;
    int importForeignCfg(u8 index) override;
    int setLdAssoc(u8 targetId, u8 add) override;
#define RM_FORWARD(R, name, params, args) R name params override;
#include "raid/RaidManagerForwards.def"
#undef RM_FORWARD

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
