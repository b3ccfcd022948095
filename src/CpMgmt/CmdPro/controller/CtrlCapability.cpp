// The capability bits of the controller information, shared by the controller's set and show and -CfgLdAdd.
#include "CpMgmt/CmdPro/controller/CtrlCapability.h"

namespace {

struct CapabilityBit {
    CtrlCapability capability;
    u8 CtrlInfoBlock::*byte;
    u8 bit;
};

const CapabilityBit kCapabilityBits[] = {
    {CtrlCapability::PI, &CtrlInfoBlock::caps1956, 0},
    {CtrlCapability::EMERGENCY_SPARE, &CtrlInfoBlock::caps1957, 0},
    {CtrlCapability::PERF_TUNING, &CtrlInfoBlock::caps1957, 5},
    {CtrlCapability::LD_POWER_SAVINGS, &CtrlInfoBlock::moreCaps, 4},
    {CtrlCapability::MAX_POWER_SAVING_WITH_CACHE, &CtrlInfoBlock::moreCaps, 5},
};

} // namespace

bool hasCapability(const CtrlInfoBlock& info, CtrlCapability capability) {
    if (capability == CtrlCapability::NONE) {
        return true;
    }
    for (const CapabilityBit& c : kCapabilityBits) {
        if (c.capability == capability) {
            return (info.*c.byte >> c.bit & 1u) != 0;
        }
    }
    return false;
}
