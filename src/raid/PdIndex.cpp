// Device-id look-ups over a drive list, answering as a front-to-back search of the list would.
#include "raid/PdIndex.h"

#include <algorithm>

#include "raid/PhysicalDevice.h"

PhysicalDevice* PdIndex::search(List<PhysicalDevice*>* drives, u16 deviceId, bool stopAtGap) {
    for (u32 i = 0; i < drives->size(); ++i) {
        u16 id = 0;
        PhysicalDevice* pd = drives->get(i);
        if (pd == nullptr || pd->getDeviceId(&id) != 0) {
            if (stopAtGap) {
                break;
            }
            continue;
        }
        if (id == deviceId) {
            return pd;
        }
    }
    return nullptr;
}

void PdIndex::reset() {
    delete[] places;
    places = nullptr;
    placeCount = 0;
    gap = 0;
    list = nullptr;
    listSize = 0;
}

bool PdIndex::build(List<PhysicalDevice*>* target) {
    reset();
    const u32 size = target->size();
    places = new Place[size ? size : 1];
    if (places == nullptr) {
        return false;
    }
    gap = size;
    for (u32 i = 0; i < size; ++i) {
        u16 id = 0;
        PhysicalDevice* pd = target->get(i);
        if (pd == nullptr || pd->getDeviceId(&id) != 0) {
            gap = gap < i ? gap : i;
            continue;
        }
        places[placeCount++] = Place{id, i};
    }
    std::sort(places, places + placeCount, [](const Place& a, const Place& b) {
        return a.deviceId != b.deviceId ? a.deviceId < b.deviceId : a.index < b.index;
    });
    list = target;
    listSize = size;
    return true;
}

PhysicalDevice* PdIndex::find(List<PhysicalDevice*>* target, u16 deviceId, bool stopAtGap) {
    if (target == nullptr) {
        return nullptr;
    }
    if ((target != list || target->size() != listSize) && !build(target)) {
        return search(target, deviceId, stopAtGap); // no room for the index
    }
    const Place* first = std::lower_bound(places, places + placeCount, deviceId,
                                          [](const Place& p, u16 id) { return p.deviceId < id; });
    if (first == places + placeCount || first->deviceId != deviceId || (stopAtGap && first->index >= gap)) {
        return nullptr;
    }
    return target->get(first->index);
}
