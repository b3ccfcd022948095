// Detect methods: given a controller's PCI identity, each answers a controller kind or 255.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class CddpData;

typedef u16 (*DetectMethod)(CddpData* identity);

class ControllerDetectMethodList {
public:
    static const u32 kMax = 32;
    ControllerDetectMethodList() : count(0), methods{} {}
    virtual ~ControllerDetectMethodList() {}

    void add(DetectMethod method); // beyond 32 methods: ignored
    u8 getCount() const { return count; }
    // The first answer other than 255, in registration order; 255 when none.
    u16 run(CddpData* identity) const;

private:
    u8 count;
    DetectMethod methods[kMax];
};

// The three lists of the system.
enum class DetectList { TopLevel, Vor, VorSasHwr };

// Adds to a list, creating it on its first registration.
void addDetectMethod(DetectList list, DetectMethod method);
u8 detectMethodCount(DetectList list);
// 255 for a list that was never created.
u16 runDetectList(DetectList list, CddpData* identity);

// Runs the top-level list.
u16 detectControllerKind(CddpData* identity);
