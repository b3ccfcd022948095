// The virtual-drive data interface: one pure operation per row of raid/VdOps.def.
#pragma once

#include <string>

#include "core/List.h"
#include "core/Types.h"
#include "raid/RaidElement.h"

// Calendar fields of a firmware time.
struct VdDateTime {
    u16 year;
    u8 month; // 1-12
    u8 day;   // 1-31
    u8 hour;
    u8 minute;
    u8 second;
};

class PhysicalDevice;
struct LdBadBlockCountsBlock;

namespace json {
class Object;
}

class VdData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;

#define VD_OP(R, name, params, args) virtual R name params = 0;
#include "raid/VdOps.def"
#undef VD_OP
};
