// /cx add vd: virtual drives on fresh drives or a drive group's free space, one RAID 0 drive per drive
// (each), the SSD cache drive (velotier) and the SSD cache association.
#pragma once

#include <vector>

#include "CpMgmt/ObCliRootCp.h"
#include "core/List.h"

class ArraySpaceInfo;
class DiskGroup;
class KeyValue;
class UnConfiguredVd;
class VdIdZed;
struct __pdId;

class AddVDCp : public ObCliRootCp {
public:
    typedef ArrayList<ArrayList<PhysicalDevice*>*> ArrayDrives;

    explicit AddVDCp(unsigned short variant = 0);
    ~AddVDCp() override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

    // Ends with the status it set last; the dispatcher writes the envelope.
    int process(CpController* unit, ParsedObject* parsed) override;

    // Adds (enable 1) or removes (0) a virtual drive of the SSD cache association; a non-null unit becomes
    // the running one. 0, or the status whose text it recorded.
    int setSsdCaching(u8 targetId, u8 enable, CpController* unit);

    // The command status with the add texts ("Add VD Succeeded" / "Add VD Failed").
    int setCommandStatus(int status, const std::string& text = std::string());

    // Drive-set checks, in their order; 0 or -1 with the text recorded.
    int parseOptions(CmdObject* command);
    // The strip for drives of another sector size than 512 bytes; always 0.
    int setStripForSectorSize(CmdObject* command, u8* exponent, u16 sectorSize);
    // One drive list per array from the drive objects: 0, -1, 12 for a short array, or the enclosure
    // look-up's status.
    int buildArrays(CpController* unit, CmdObject* command);

    u8 getRaidLevel() const { return raidLevel; }
    u8 getStripExponent() const { return stripExponent; }
    u32 getStripError() const { return stripError; }
    u8 getWritePolicy() const { return writePolicy; }
    u8 getReadPolicy() const { return readPolicy; }
    u8 getPowerSaving() const { return powerSaving; }
    u32 getArrayCount() const { return arrayCount; }
    u32 getDrivesPerArray() const { return drivesPerArray; }

private:
    int addRaid0PerDrive(CpController* unit, CmdObject* command);
    int addVdOnFreshDrives(CpController* unit, VdIdZed** newId, CmdObject* command);
    int addVdOnFreeSpace(CpController* unit, DiskGroup* dg, VdIdZed** newId, u8 index, int after,
                         CmdObject* command);
    int spinUpDrives(ArrayDrives* drives);
    int assignDedicatedSpares(CpController* unit, VdIdZed* newId, CmdObject* command);
    int addSscVd(CpController* unit, CmdObject* command);
    int buildSscVd(CpController* unit, CmdObject* command);
    int addVdToCachePool(CpController* unit, int targetId);

    // The plan settings both creations share: power saving, drive cache and size.
    int applyPowerSaving(UnConfiguredVd* plan);
    int applyDriveCache(UnConfiguredVd* plan, const char* failureText);
    int applySize(UnConfiguredVd* plan, KeyValue* sizeOption, u64 max, u16 sectorSize);
    // "VD" row of a size option.
    void addSizeRow(KeyValue* sizeOption, int status, bool first);
    // The SSD cache drive's target id and association ids; 0, or the status with its text recorded.
    int readAssociation(const char* noAssociationText, u8* cacheTarget, std::vector<u8>* targets);
    int writeAssociation(const std::vector<u8>& targets);
    // The association steps' opening: SSD caching, manual association, the association, a known target.
    int openAssociation(u8 supported, const char* noCacheInUseText, int targetId, std::vector<u8>* targets);
    PhysicalDevice* getPdByPdId(const __pdId& id);
    // Drive object index of the command, its enclosure filled in: the look-up's status, the drive or null.
    int namedDrive(CpController* unit, ObjectListView& objects, u32 index, PhysicalDevice** out);
    // A new configuration on fresh drives: 0, or the check's status or 11 with its text recorded.
    int checkNewConfig();
    void deleteArrays();

    ArrayDrives* arrays;
    u8 allSsd;
    u8 anySsd;
    u8 raidLevel;
    u8 stripExponent;
    u8 writePolicy;
    u8 readPolicy;
    u8 pdCache;
    u8 cachedBadBbu;
    u8 powerSaving;
    u8 ioPolicy;
    u32 stripError;
    u32 driveCount;
    u32 arrayCount;
    u32 drivesPerArray;
    u8 nameIndex;
    CmdObject* command;
};

// Frees the extents of the list, then the list; a null list is left alone. 0.
int deleteSpaceInfoList(ArrayList<ArraySpaceInfo*>* list);
