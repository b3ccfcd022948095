// A firmware array: drives of equal used size carrying spans of virtual drives.
#include "raid/Array.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "raid/Adapter.h"
#include "raid/DiskGroup.h"
#include "raid/HandOut.h"
#include "raid/ListUtil.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/RaidMath.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr int kNoFreeSpace = 26;

// Quotient that is 0 rather than a fault when the divisor is 0.
u64 divide(u64 value, u64 divisor) {
    return divisor == 0 ? 0 : value / divisor;
}

// Calls visit(pd) for each drive whose information can be read, until it answers a non-zero status.
template <typename F> int forEachAvailablePd(ArrayList<PhysicalDevice*>* list, F visit) {
    for (u32 i = 0; i < list->size(); ++i) {
        PhysicalDevice* pd = list->get(i);
        u8 unavailable = 1;
        if (pd == nullptr) {
            continue;
        }
        pd->isInfoUnavailable(&unavailable);
        if (unavailable) {
            continue;
        }
        int status = visit(pd);
        if (status != 0) {
            return status;
        }
    }
    return 0;
}

} // namespace

void deleteSpaceList(ArrayList<ArraySpaceInfo*>* list) {
    deleteWithEntries<ArraySpaceInfo>(list);
}

Array::Array(ArrayData* data, Controller* controller)
    : RaidElement(data, controller), arrayData(data), pds(nullptr), vds(nullptr), diskGroup(nullptr),
      spares(nullptr) {}

Array::~Array() {
    for (u32 i = 0; spares && i < spares->size(); ++i) {
        ArrayList<Array*>* arrays = nullptr;
        Spare* spare = spares->get(i);
        if (spare == nullptr || spare->getArrayList(&arrays) != 0) {
            continue;
        }
        for (u32 k = 0; k < arrays->size(); ++k) {
            if (arrays->get(k) == this) {
                arrays->remove(k);
                break;
            }
        }
    }
    // The drives outlive the configuration (a foreign one is dropped while they stay): no link back.
    for (u32 i = 0; pds && i < pds->size(); ++i) {
        Array* held = nullptr;
        PhysicalDevice* pd = pds->get(i);
        if (pd != nullptr && pd->getArray(&held) == 0 && held == this) {
            pd->setArray(nullptr);
        }
    }
    delete pds;
    delete vds;
    delete spares;
}

int Array::setDiskGroup(DiskGroup* value) {
    diskGroup = value;
    return 0;
}

int Array::getDiskGroup(DiskGroup** out) {
    return handOut(diskGroup, out);
}

int Array::getVdList(ArrayList<VirtualDisk*>** out) {
    return handOut(vds, out);
}

int Array::getSpareList(ArrayList<Spare*>** out) {
    *out = spares;
    return 0;
}

int Array::present() {
    u8 missing = 0;
    int status = isMissing(&missing);
    if (status != 0) {
        return status;
    }
    return missing ? -1 : 0;
}

int Array::getPdList(ArrayList<PhysicalDevice*>** out) {
    int status = present();
    if (status != 0) {
        return status;
    }
    return handOut(pds, out);
}

int Array::getSize(u64* out) {
    int status = present();
    return status != 0 ? status : arrayData->getSize(out);
}

int Array::getArrayRef(u16* out) {
    int status = present();
    return status != 0 ? status : arrayData->getArrayRef(out);
}

int Array::getMaxVdPerArray(u8* out) {
    int status = present();
    return status != 0 ? status : arrayData->getMaxVdPerArray(out);
}

int Array::addPd(PhysicalDevice* pd) {
    return appendCreating(&pds, pd);
}

int Array::addVd(VirtualDisk* vd) {
    return appendCreating(&vds, vd);
}

int Array::addSpare(Spare* spare) {
    return appendCreating(&spares, spare);
}

int Array::areAllVdsOptimal(u8* out) {
    int status = 0;
    for (u32 i = 0; vds && i < vds->size(); ++i) {
        u8 state = 0;
        VirtualDisk* vd = vds->get(i);
        status = vd ? vd->getState(&state) : -1;
        if (status != 0 || state != 3) {
            *out = 0;
            return status;
        }
    }
    *out = 1;
    return status;
}

int Array::hasForeignPd(u8* out) {
    ArrayList<PhysicalDevice*>* list = nullptr;
    int status = getPdList(&list);
    if (status != 0) {
        return status;
    }
    constexpr int kFound = 1 << 30; // stops the walk; no firmware status looks like it
    u8 foreign = 0;
    status = forEachAvailablePd(list, [&](PhysicalDevice* pd) {
        int read = pd->isForeign(&foreign);
        return read != 0 ? read : (foreign ? kFound : 0);
    });
    if (status != 0 && status != kFound) {
        return status;
    }
    *out = status == kFound ? 1 : 0;
    return 0;
}

int Array::compareVdStart(const void* a, const void* b) {
    VirtualDisk* first = *static_cast<VirtualDisk* const*>(a);
    VirtualDisk* second = *static_cast<VirtualDisk* const*>(b);
    u64 s1 = 0;
    u64 s2 = 0;
    if (!first || !second || first->getStartBlock(&s1) != 0 || second->getStartBlock(&s2) != 0) {
        return 0;
    }
    return s1 < s2 ? -1 : 1;
}

int Array::extentSize(VirtualDisk* vd, u64 arraySize, u64* out) {
    u64 size = 0;
    u8 level = 0;
    u8 spanDepth = 0;
    if (vd->getSize(&size) != 0 || vd->getRaidLevel(&level) != 0 || vd->getSpanDepth(&spanDepth) != 0) {
        return -1;
    }
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (manager == nullptr || manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        return -1;
    }
    u8 srl3 = 1;
    int status = adapter->isSrl3Supported(&srl3);
    if (status != 0) {
        return status;
    }
    if (spanDepth > 1 && srl3 == 1) {
        *out = arraySize;
        return 0;
    }
    u64 perSpan = divide(size, spanDepth);
    u8 n = 0;
    if (vd->getNumDrives(&n) != 0) {
        return -1;
    }
    return raidBlocksPerDrive(level, n, perSpan, out) ? 0 : -1;
}

int Array::getSpaceList(ArrayList<ArraySpaceInfo*>** out) {
    int status = present();
    if (status != 0) {
        return status;
    }
    if (vds == nullptr) {
        return -1;
    }
    ArrayList<VirtualDisk*> sorted(4);
    for (u32 i = 0; i < vds->size(); ++i) {
        sorted.add(vds->get(i));
    }
    ArrayList<ArraySpaceInfo*>* list = new ArrayList<ArraySpaceInfo*>(4);
    if (list == nullptr) {
        return -1;
    }
    if (sorted.size() == 1) {
        VirtualDisk* vd = sorted.get(0);
        u8 secondary = 0;
        if (vd == nullptr || vd->getSecondaryRaidLevel(&secondary) != 0) {
            delete list;
            return -1;
        }
        if (secondary == 3) {
            u64 start = 0;
            u64 size = 0;
            if (vd->getStartBlock(&start) != 0 || vd->getSize(&size) != 0) {
                delete list;
                return -1;
            }
            list->add(new ArraySpaceInfo(start, size, vd));
            *out = list;
            return 0;
        }
    }
    // Insertion sort: stable, and safe with a comparison that is not a strict order.
    std::vector<VirtualDisk*> order;
    for (u32 i = 0; i < sorted.size(); ++i) {
        order.push_back(sorted.get(i));
        for (size_t k = order.size() - 1; k > 0 && compareVdStart(&order[k], &order[k - 1]) < 0; --k) {
            std::swap(order[k], order[k - 1]);
        }
    }
    u64 arraySize = 0;
    status = getSize(&arraySize);
    if (status != 0) {
        deleteSpaceList(list);
        return status;
    }
    u64 cursor = 0;
    for (VirtualDisk* vd : order) {
        u64 start = 0;
        u64 extent = 0;
        if (vd == nullptr || vd->getStartBlock(&start) != 0) {
            deleteSpaceList(list);
            return -1;
        }
        if (cursor < start) {
            list->add(new ArraySpaceInfo(cursor, start - cursor, nullptr));
            cursor = start;
        }
        status = extentSize(vd, arraySize, &extent);
        if (status != 0) {
            deleteSpaceList(list);
            return status;
        }
        list->add(new ArraySpaceInfo(cursor, extent, vd));
        cursor += extent;
    }
    if (cursor < arraySize) {
        list->add(new ArraySpaceInfo(cursor, arraySize - cursor, nullptr));
    }
    *out = list;
    return 0;
}

int Array::getFreeSpaceList(ArrayList<ArraySpaceInfo*>** out) {
    int status = present();
    if (status != 0) {
        return status;
    }
    ArrayList<ArraySpaceInfo*>* all = nullptr;
    status = getSpaceList(&all);
    if (status != 0) {
        return status;
    }
    ArrayList<ArraySpaceInfo*>* free = new ArrayList<ArraySpaceInfo*>(4);
    for (u32 i = 0; i < all->size(); ++i) {
        ArraySpaceInfo* extent = all->get(i);
        if (free && extent && extent->getVd() == nullptr) {
            free->add(extent);
        } else {
            delete extent;
        }
    }
    delete all;
    if (free == nullptr) {
        return -1;
    }
    if (free->size() == 0) {
        delete free;
        return kNoFreeSpace;
    }
    *out = free;
    return 0;
}

int Array::getMinPdSize(u64* out) {
    ArrayList<PhysicalDevice*>* list = nullptr;
    int status = getPdList(&list);
    if (status != 0) {
        return status;
    }
    u64 smallest = 0;
    status = forEachAvailablePd(list, [&](PhysicalDevice* pd) {
        u64 size = 0;
        int read = pd->getCoercedSize(&size);
        if (read == 0 && (smallest == 0 || size < smallest)) {
            smallest = size;
        }
        return read;
    });
    if (status != 0) {
        return status;
    }
    *out = smallest;
    return 0;
}

int Array::updateArraySize() {
    u64 size = 0;
    int status = getMinPdSize(&size);
    return status != 0 ? status : arrayData->setArraySize(&size);
}

std::string Array::toString() {
    char text[128];
    std::snprintf(text, sizeof text,
                  "Number of PDs: %d\nNumber of VDs: %d\nNumber of dedicated Hotspares: %d\n",
                  pds ? int(pds->size()) : 0, vds ? int(vds->size()) : 0, spares ? int(spares->size()) : 0);
    return arrayData->toString() + text;
}

ArrayHmg::~ArrayHmg() {}

RaidElement* ArrayHmg::create(RaidElementData* data, Controller* controller) {
    ArrayData* array = dynamic_cast<ArrayData*>(data);
    return array ? new ArrayHmg(array, controller) : nullptr;
}

int ArrayHmg::isRedundant(u8* out) {
    if (vds == nullptr || vds->size() == 0 || vds->get(0) == nullptr) {
        return -1;
    }
    u8 level = 0;
    int status = vds->get(0)->getRaidLevel(&level);
    if (status != 0) {
        return status;
    }
    *out = (level == 1 || level == 5 || level == 6) ? 1 : 0;
    return 0;
}

int ArrayHmg::getExtentDataSize(ArraySpaceInfo* extent, u64* out) {
    u8 missing = 0;
    int status = isMissing(&missing);
    if (status != 0) {
        return status;
    }
    if (missing || vds == nullptr || vds->size() == 0 || vds->get(0) == nullptr || extent == nullptr) {
        return -1;
    }
    u8 level = 0;
    status = vds->get(0)->getRaidLevel(&level);
    if (status != 0) {
        return status;
    }
    u64 n = pds ? pds->size() : 0;
    return raidDataBlocks(level, n, extent->getSize(), out) ? 0 : -1;
}
