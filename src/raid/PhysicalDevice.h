// The physical drive facade: links to the drive's array and hot-spare record, the legacy texts, and every
// drive data operation forwarded unchanged.
#pragma once

#include <string>

#include "core/Types.h"
#include "fwdata/drives/PdData.h"
#include "raid/RaidElement.h"

class Array;
class Spare;
namespace json {
class Object;
}

class PhysicalDevice : public RaidElement {
public:
    PhysicalDevice(PdData* data, Controller* controller);
    ~PhysicalDevice() override;

    // Creator of element kind 1.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    // The drive text, then the hot-spare text for a spare, else a line end.
    std::string toString() override;

    int setArray(Array* value);
    int getArray(Array** out);
    int setSpare(Spare* value);
    Spare* getSpare() const { return spare; }
    // The hot-spare rows of the drive; -1 without a spare record.
    int addHotSpareInfo(json::Object* row);

    std::string toPdListString() { return pdData->toPdListString() + "\n"; }
    std::string toSecurityString() { return pdData->toSecurityString() + "\n"; }

#define PD_OP(R, name, params, args)                                                                         \
    R name params {                                                                                          \
        return pdData->name args;                                                                            \
    }
#include "raid/PdOps.def"
#undef PD_OP

private:
    PdData* pdData; // the base's data object in its interface type
    Array* array;   // not owned
    Spare* spare;   // not owned
};

// Drive list order: enclosure device id, then slot; 0 when a drive's position cannot be read.
int comparePdByEnclSlot(const void* a, const void* b);
