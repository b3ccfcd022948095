// Device-id look-ups over a drive list, answering as a front-to-back search of the list would: the first
// drive with the id. Built at the first look-up after the list was replaced or grew.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class PhysicalDevice;

class PdIndex {
public:
    PdIndex() : places(nullptr), placeCount(0), gap(0), list(nullptr), listSize(0) {}
    ~PdIndex() { delete[] places; }
    PdIndex(const PdIndex&) = delete;
    PdIndex& operator=(const PdIndex&) = delete;

    // Forgets the list; called whenever the list is replaced or deleted.
    void reset();
    // The first drive of the list with that id, or null. With stopAtGap the search ends at the first
    // entry that is null or has no readable id; without, such entries are skipped.
    PhysicalDevice* find(List<PhysicalDevice*>* list, u16 deviceId, bool stopAtGap);
    // The front-to-back search itself, used when there is no room for the index.
    static PhysicalDevice* search(List<PhysicalDevice*>* drives, u16 deviceId, bool stopAtGap);

private:
    struct Place {
        u16 deviceId;
        u32 index;
    };
    bool build(List<PhysicalDevice*>* list);

    Place* places; // sorted by id, then by list index
    u32 placeCount;
    u32 gap; // index of the first entry without an id; the list size when there is none
    List<PhysicalDevice*>* list;
    u32 listSize;
};
