// The adapter facade: everything that belongs to a controller as a whole. Every operation of the adapter
// data is forwarded unchanged; the few methods with logic of their own are below the table.
#pragma once

#include <string>

#include "core/Types.h"
#include "fwdata/controller/AdapterData.h"
#include "raid/RaidElement.h"

class Controller;
class PhysicalDevice;
class VirtualDisk;

class Adapter : public RaidElement {
public:
    Adapter(AdapterData* data, Controller* controller);
    ~Adapter() override;

    // Creator of element kind 0: null for a null data object, else a new facade that owns it.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    std::string toString() override;

#define ADAPTER_OP(R, name, params, args)                                                                    \
    R name params {                                                                                          \
        return adapterData->name args;                                                                       \
    }
#define ADAPTER_DATA_OP(R, name, params, args)
#include "raid/AdapterOps.def"

    // Whether SSD caching is possible and whether its capacity is used up; always 0.
    int checkSscCapacity(u8* supported, u8* full);
    // The drive or virtual drive the controller BIOS boots from, from the configuration manager's lists;
    // out untouched when the boot device is none, of the other kind, or not in the list.
    int getBootPd(PhysicalDevice** out);
    int getBootVd(VirtualDisk** out);
    // Makes the drive or virtual drive the boot device (set) or clears the boot device, in one read and
    // write of the BIOS settings block: 0, or the status of the first step that failed.
    int changeBootPd(PhysicalDevice* pd, bool set);
    int changeBootVd(VirtualDisk* vd, bool set);

private:
    AdapterData* adapterData; // the base's data object in its interface type; not owned twice
};
