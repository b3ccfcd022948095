// A drive group: the arrays that together carry one set of virtual drives.
#pragma once

#include <string>

#include "core/List.h"
#include "core/Types.h"
#include "raid/RaidElement.h"

class Array;
namespace json {
class Array;
}

class DiskGroup : public RaidElement {
public:
    DiskGroup(RaidElementData* data, Controller* controller);
    ~DiskGroup() override;

    // Creator of element kind 4; makes a group also for a null data object.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    int addArray(Array* array);
    int getArrayList(ArrayList<Array*>** out);
    int getArrayCount();
    int areAllVdsOptimal(u8* out);
    // Sizes in blocks; 0 for what cannot be computed.
    u64 getMinArraySize();
    u64 getArrayCapacity(u8 index);
    u64 getTotalSize();
    u64 getArrayFreeSpace(u8 index);
    u64 getTotalFreeSpace();
    std::string toString() override;
    // Topology rows of the group (defined with the topology report).
    void printTopology(json::Array& rows, u8 dgNumber, u8 sscOnly, u8 foreign);
    static std::string printLegend();
    static std::string getPowerSavingKeyword(u8 policy);

private:
    ArrayList<Array*>* arrays; // owned list, arrays not owned
};
