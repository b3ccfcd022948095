// The configuration manager that keeps one snapshot of the configuration per refresh and answers the
// list queries from it.
#pragma once

#include <unordered_map>

#include "raid/DriveMixTable.h"
#include "raid/PdIndex.h"
#include "raid/RaidManager.h"

class SnapShotRaidManager : public RaidManager {
public:
    SnapShotRaidManager(RmData* rmData, Controller* controller);
    ~SnapShotRaidManager() override;

    PhysicalDevice* getPdBySlot(EnclSlotId* position) override;
    PhysicalDevice* getPd(u16 deviceId) override;
    int getSoleEnclId(u16* out) override;
    int refresh() override;
    int getConfig(RmCfg** out) override;
    int getAdapter(Adapter** out) override;
    int getDiskGroupList(List<DiskGroup*>** out) override;
    int findDrivePlace(u16 deviceId, u8* group, u8* span, u8* row) override;
    int findVdGroup(u16 targetId, u8* group) override;
    int getVd(VdId* id, VirtualDisk** out) override;
    int getVdList(List<VirtualDisk*>** out) override;
    int getArrayList(List<Array*>** out) override;
    int getSpareList(List<Spare*>** out) override;
    int getPdList(List<PhysicalDevice*>** out) override;
    int getUnconfiguredPdList(List<PhysicalDevice*>** out) override;
    int getSystemPdList(List<PhysicalDevice*>** out) override;
    i32 getForeignConfigCount() override;
    int getForeignConfig(RmCfg** out, u8 index, u8 preview) override;
    int importForeignConfig(u8 index) override;
    int isUnconfiguredGood(PhysicalDevice* pd, u8* out) override;
    const DriveMixTable& getMixTable() const override { return mixTable; }
    u8 canMixDrives(PhysicalDevice* first, PhysicalDevice* second) override;
    u8 canMixWithAll(PhysicalDevice* pd, List<PhysicalDevice*>* list) override;
    int getUnconfiguredGoodPdList(List<PhysicalDevice*>** out, u8 sataOnly) override;
    int canCopyback(PhysicalDevice* source, PhysicalDevice* target, u8* ok) override;
    int canAddVdOnFreshPds(u8* ok, u8* nonPiDriveSeen) override;
    int canAddVdOnDiskGroup(DiskGroup* dg, u8* ok) override;
    int canDedicateToArray(PhysicalDevice* pd, Array* array, u8* ok) override;
    int canSpareArray(Spare* spare, Array* array, u8* ok) override;
    int findDiskGroupForSpans(List<ArrayList<PhysicalDevice*>*>* spans, DiskGroup** out) override;
    int takeFwErrorCode() override;
    int buildConfig(void* configBuffer) override;

#define RM_FORWARD(R, name, params, args) R name params override;
#include "raid/RaidManagerForwards.def"
#undef RM_FORWARD

private:
    // 0 when the index may be used: any index with enhanced import, else below 255; -1 or a failed read.
    int checkForeignIndex(u8 index);
    void dropSnapshot();
    // Drops the drive-place and VD-group indexes: the configuration they were built on is gone.
    void forgetIndexes();
    // A list the data source made for a query outside the snapshot, kept until the next refresh.
    int keepList(int status, List<PhysicalDevice*>** out);
    // Walks the drive-group list once, in order, keeping the first place of every drive.
    void indexDrivePlaces(List<DiskGroup*>* groups);
    // Walks the drive-group list once, keeping the group of every virtual drive.
    void indexVdGroups(List<DiskGroup*>* groups);
    // Whether the drive mixes with the array's drives and holds at least the size `needed` reads; 0 with
    // *fits set or not, else a read's failure.
    int fitsArray(PhysicalDevice* pd, Array* array, int (Array::*needed)(u64*), u8* fits);
    // The spans' arrays against the drive group they designate (steps after the drive check).
    int matchSpanArrays(List<ArrayList<PhysicalDevice*>*>* spans, DiskGroup** out);

    DriveMixTable mixTable; // this controller's, read at each refresh
    Adapter* adapter;
    List<PhysicalDevice*>* allPds;
    PdIndex allPdIndex; // device-id look-ups over allPds
    RmCfg* config;
    List<PhysicalDevice*>* unconfiguredPds;
    List<PhysicalDevice*>* systemPds;
    i32 foreignCount; // -1 until read
    // Configurations replaced by buildConfig; their elements stay valid until the next refresh.
    ArrayList<RmCfg*> replacedConfigs;
    // Drive lists and virtual drives read from the data source outside the snapshot; kept as long.
    ArrayList<List<PhysicalDevice*>*> readLists;
    ArrayList<VirtualDisk*> readVds;
    struct DrivePlace {
        u8 group;
        u8 span;
        u8 row;
    };
    // The drives' places in config's drive groups (placesOf); placesEnd answers a drive in none: 0xFF,
    // or the status that ended the walk early.
    std::unordered_map<u16, DrivePlace> drivePlaces;
    const RmCfg* placesOf;
    int placesEnd;
    // The virtual drives' groups in vdGroupsOf's drive groups; vdGroupsEnd is the status that ended the
    // walk early, else 0.
    std::unordered_map<u16, u8> vdGroups;
    const RmCfg* vdGroupsOf;
    int vdGroupsEnd;
};
