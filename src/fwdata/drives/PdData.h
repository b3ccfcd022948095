// The drive data interface: one pure operation per row of raid/PdOps.def.
#pragma once

#include <string>

#include "core/List.h"
#include "core/Types.h"
#include "raid/RaidElement.h"

class Array;
class PhysicalDevice;
namespace json {
class Object;
}

class PdData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;

    // Legacy texts; the facade adds the line end.
    virtual std::string toPdListString() = 0;
    virtual std::string toSecurityString() = 0;

#define PD_OP(R, name, params, args) virtual R name params = 0;
#include "raid/PdOps.def"
#undef PD_OP
};
