// A hot spare: global (for any array) or dedicated to the arrays it lists.
#pragma once

#include <string>

#include "core/List.h"
#include "core/Types.h"
#include "fwdata/DataBases.h"
#include "raid/RaidElement.h"

class Array;
class PhysicalDevice;
namespace json {
class Object;
}

class Spare : public RaidElement {
public:
    Spare(SpareData* data, Controller* controller);
    ~Spare() override;

    // Creator of element kind 5.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    int setPhysicalDevice(PhysicalDevice* value);
    int getPhysicalDevice(PhysicalDevice** out);
    int addArray(Array* array);
    // -1 for a global spare.
    int getArrayList(ArrayList<Array*>** out);
    int hasEnclosureAffinity(u8* out) { return spareData->hasEnclosureAffinity(out); }
    int isRevertible(u8* out) { return spareData->isRevertible(out); }

    std::string toString() override;
    int addToSpareTable(json::Object& row);

private:
    // The references of the protected arrays, joined by ", ".
    std::string arrayRefText();

    SpareData* spareData;
    PhysicalDevice* drive;     // not owned
    ArrayList<Array*>* arrays; // owned list; null for a global spare
};
