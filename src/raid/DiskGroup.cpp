// A drive group: the arrays that together carry one set of virtual drives.
#include "raid/DiskGroup.h"

#include <cstdio>

#include "raid/Array.h"
#include "raid/HandOut.h"
#include "raid/ListUtil.h"
#include "raid/VirtualDisk.h"

DiskGroup::DiskGroup(RaidElementData* data, Controller* controller)
    : RaidElement(data, controller), arrays(nullptr) {}

DiskGroup::~DiskGroup() {
    delete arrays;
}

RaidElement* DiskGroup::create(RaidElementData* data, Controller* controller) {
    return new DiskGroup(data, controller);
}

int DiskGroup::addArray(Array* array) {
    return appendCreating(&arrays, array);
}

int DiskGroup::getArrayList(ArrayList<Array*>** out) {
    return handOut(arrays, out);
}

int DiskGroup::getArrayCount() {
    return arrays ? int(arrays->size()) : 0;
}

int DiskGroup::areAllVdsOptimal(u8* out) {
    ArrayList<Array*>* list = nullptr;
    int status = getArrayList(&list);
    if (status != 0) {
        return status;
    }
    for (u32 i = 0; i < list->size(); ++i) {
        Array* array = list->get(i);
        if (array == nullptr) {
            return -1;
        }
        u8 optimal = 0;
        status = array->areAllVdsOptimal(&optimal);
        if (status != 0) {
            return status;
        }
        if (!optimal) {
            *out = 0;
            return 0;
        }
    }
    *out = 1;
    return 0;
}

u64 DiskGroup::getMinArraySize() {
    // Arrays whose size cannot be read (missing arrays) are skipped; 0 when none is left.
    bool any = false;
    u64 smallest = ~u64(0);
    for (u32 i = 0; arrays && i < arrays->size(); ++i) {
        u64 size = 0;
        Array* array = arrays->get(i);
        if (array == nullptr || array->getSize(&size) != 0) {
            continue;
        }
        any = true;
        if (size < smallest) {
            smallest = size;
        }
    }
    return any ? smallest : 0;
}

u64 DiskGroup::getArrayCapacity(u8 index) {
    if (arrays == nullptr || index >= arrays->size() || arrays->get(0) == nullptr) {
        return 0;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    u8 level = 255;
    if (arrays->get(0)->getVdList(&vds) != 0 || vds->size() == 0 || vds->get(0) == nullptr ||
        vds->get(0)->getRaidLevel(&level) != 0) {
        return 0;
    }
    Array* array = arrays->get(index);
    u64 own = 0;
    if (array == nullptr || array->getSize(&own) != 0) {
        return 0;
    }
    ArrayList<PhysicalDevice*>* pds = nullptr;
    u64 n = array->getPdList(&pds) == 0 ? pds->size() : 0;
    u64 m = getMinArraySize();
    switch (level) {
    case 0:
        return n * m;
    case 1:
        return (n / 2) * m;
    case 5:
        return n >= 1 ? (n - 1) * m : 0;
    case 6:
        return n >= 2 ? (n - 2) * m : 0;
    default:
        return 0;
    }
}

u64 DiskGroup::getTotalSize() {
    u32 count = u32(getArrayCount());
    if (count == 0) {
        return 0;
    }
    u64 smallest = getArrayCapacity(0);
    for (u32 i = 0; i < count && i < 256; ++i) {
        u64 c = getArrayCapacity(u8(i));
        if (c < smallest) {
            smallest = c;
        }
    }
    return smallest * count;
}

u64 DiskGroup::getArrayFreeSpace(u8 index) {
    if (arrays == nullptr || index >= arrays->size()) {
        return 0;
    }
    ArrayHmg* array = dynamic_cast<ArrayHmg*>(arrays->get(index));
    ArrayList<ArraySpaceInfo*>* free = nullptr;
    if (array == nullptr || array->getFreeSpaceList(&free) != 0) {
        return 0;
    }
    u64 total = 0;
    for (u32 i = 0; i < free->size(); ++i) {
        u64 size = 0;
        if (array->getExtentDataSize(free->get(i), &size) == 0) {
            total += size;
        }
    }
    deleteSpaceList(free);
    return total;
}

u64 DiskGroup::getTotalFreeSpace() {
    u64 total = 0;
    for (u32 i = 0; i < u32(getArrayCount()) && i < 256; ++i) {
        total += getArrayFreeSpace(u8(i));
    }
    return total;
}

std::string DiskGroup::toString() {
    if (arrays == nullptr) {
        return std::string();
    }
    char text[40];
    std::snprintf(text, sizeof text, "Number of Spans: %d\n", int(arrays->size()));
    return text;
}
