// Setting a phy's link-rate limit, as both syntaxes do it.
#include "CpMgmt/CmdPro/phys/PhyRate.h"

#include "fwdata/FwRead.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/PhyTableBlock.h"

PhyRateCheck checkPhyRate(Controller* controller, u8 code) {
    CtrlInfoBlock info;
    PhyRateCheck check{dcmdReadBlock(controller, kOpCtrlInfoRead, &info), false};
    check.unsupported =
        check.status == 0 && code == kPhyRate12G && (info.deviceInterface & kDeviceInterfaceSas12G) == 0;
    return check;
}

int sendPhyRate(Controller* controller, u8 phy, u8 code) {
    return dcmdSend(controller, kOpPhySpeedSet, u32(phy) | u32(code) << 8, nullptr, 0);
}
