// The virtual drive facade: the dedicated spares under it, the foreign-drive check of its arrays, and every
// virtual-drive data operation forwarded unchanged.
#pragma once

#include <string>

#include "core/List.h"
#include "core/Types.h"
#include "fwdata/vds/VdData.h"
#include "raid/RaidElement.h"

class Spare;

class VirtualDisk : public RaidElement {
public:
    VirtualDisk(VdData* data, Controller* controller);
    ~VirtualDisk() override;

    // Creator of element kind 2.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    std::string toString() override { return vdData->toString(); }
    // The LD reference of the drive's id (the target id in its low byte); 0xFFFF without an id.
    u16 getLdRef();

    // The hot spares dedicated to the arrays under the drive, each drive once; built once and kept.
    int getDedicatedSpares(ArrayList<Spare*>** out);
    // *foreign 1 when an array under the drive holds a foreign drive.
    int checkSpanArrays(u8* foreign);

#define VD_OP(R, name, params, args)                                                                         \
    R name params {                                                                                          \
        return vdData->name args;                                                                            \
    }
#include "raid/VdOps.def"
#undef VD_OP

private:
    VdData* vdData;
    ArrayList<Spare*>* dedicatedSpares; // owned list, spares not owned
};
