// A firmware array: drives of equal used size carrying spans of virtual drives; its extent map of used and
// free space. Every array is made as the homogeneous kind.
#pragma once

#include <string>

#include "core/List.h"
#include "core/Types.h"
#include "fwdata/DataBases.h"
#include "raid/RaidElement.h"

class DiskGroup;
class PhysicalDevice;
class Spare;
class VirtualDisk;

class Array : public RaidElement {
public:
    Array(ArrayData* data, Controller* controller);
    ~Array() override = 0;

    virtual int isHomogeneous() = 0;
    virtual int isRedundant(u8* out) = 0;

    int setDiskGroup(DiskGroup* value);
    int getDiskGroup(DiskGroup** out);
    int getVdList(ArrayList<VirtualDisk*>** out);
    int getSpareList(ArrayList<Spare*>** out);
    int getPdList(ArrayList<PhysicalDevice*>** out);
    int isMissing(u8* out) { return arrayData->isMissing(out); }
    int getSize(u64* out);
    int getArrayRef(u16* out);
    int getMaxVdPerArray(u8* out);
    int addPd(PhysicalDevice* pd);
    int addVd(VirtualDisk* vd);
    int addSpare(Spare* spare);
    int areAllVdsOptimal(u8* out);
    int hasForeignPd(u8* out);
    // The extents in block order, in a new list that the caller owns with its entries.
    int getSpaceList(ArrayList<ArraySpaceInfo*>** out);
    // The free extents only; 26 when there is none.
    int getFreeSpaceList(ArrayList<ArraySpaceInfo*>** out);
    int getMinPdSize(u64* out);
    int updateArraySize();
    std::string toString() override;

    static int compareVdStart(const void* a, const void* b);

protected:
    ArrayData* arrayData;
    ArrayList<PhysicalDevice*>* pds;
    ArrayList<VirtualDisk*>* vds;
    DiskGroup* diskGroup; // not owned
    ArrayList<Spare*>* spares;

private:
    // Runs isMissing first: its status, -1 for a missing array, else 0.
    int present();
    int extentSize(VirtualDisk* vd, u64 arraySize, u64* out);
};

class ArrayHmg : public Array {
public:
    ArrayHmg(ArrayData* data, Controller* controller) : Array(data, controller) {}
    ~ArrayHmg() override;

    // Creator of element kind 3.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    int isHomogeneous() override { return 1; }
    int isRedundant(u8* out) override;
    // Data capacity of an extent for the RAID level of the array's virtual drives.
    int getExtentDataSize(ArraySpaceInfo* extent, u64* out);
};

// Deletes every extent of the list and the list.
void deleteSpaceList(ArrayList<ArraySpaceInfo*>* list);
