// One configuration read from the firmware: its drive groups, arrays, virtual drives and spares.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class Array;
class DiskGroup;
class Spare;
class VdId;
class VirtualDisk;

class RmCfg {
public:
    RmCfg();
    virtual ~RmCfg();
    RmCfg(const RmCfg&) = delete;
    RmCfg& operator=(const RmCfg&) = delete;

    List<DiskGroup*>* getDiskGroupList() const { return diskGroups; }
    List<Array*>* getArrayList() const { return arrays; }
    List<VirtualDisk*>* getVdList() const { return vds; }
    List<Spare*>* getSpareList() const { return spares; }
    List<Spare*>* getDedicatedSpareList() const { return dedicatedSpares; }
    u8* getConfigBuffer() const { return configBuffer; }
    u8 getFlag() const { return isForeign; }

    int setDiskGroupList(List<DiskGroup*>* value);
    int setArrayList(List<Array*>* value);
    int setVdList(List<VirtualDisk*>* value);
    int setSpareList(List<Spare*>* value);
    // Spares that hang on the arrays they protect; deleted with the configuration.
    int setDedicatedSpareList(List<Spare*>* value);
    // The raw configuration, owned (released as an array).
    int setConfigBuffer(u8* value);
    int setFlag(u8 value);
    int checkVdList(VdId*, u8, u8) { return 0; }

private:
    List<DiskGroup*>* diskGroups;
    List<Array*>* arrays;
    List<VirtualDisk*>* vds;
    List<Spare*>* spares;
    u8* configBuffer;
    u8 isForeign;
    List<Spare*>* dedicatedSpares;
};
