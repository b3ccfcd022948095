// The identity reader: a controller's PCI identity and PCI location, read through the storage library.
#include "ctrl/ControllerDetector.h"

#include <cstdio>
#include <cstring>

#include "core/StrayText.h"
#include "ctrl/ArdlibDp.h"
#include "ctrl/ControllerId.h"
#include "wire/FwOpcodes.h"
#include "wire/LibPacket.h"

namespace {

ArCtrlId* libraryIdOf(ControllerId* id) {
    return dynamic_cast<ArCtrlId*>(id);
}

} // namespace

ControllerDetectorDataProvider* ControllerDetectorDataProvider::getInstance() {
    static ArCddp instance;
    return &instance;
}

CddpData* ArCddp::getCtrlInfo(ControllerId* id) {
    ArCtrlId* ctrl = libraryIdOf(id);
    ArdlibZedDp* dp = ctrl ? ArdlibZedDp::getInstance() : nullptr;
    if (!dp) {
        return nullptr;
    }
    u8* block = new u8[kLenCtrlInfo];
    if (!block) {
        return nullptr;
    }
    memset(block, 0, kLenCtrlInfo);
    int status = dp->sendLibPacket(wire::kPktTypeController, wire::kPktCmdCtrlInfo, ctrl->getLibraryId(),
                                   block, kLenCtrlInfo);
    CddpData* identity = nullptr;
    if (status == int(wire::kLibStatusInvalidCtrl)) {
        printStrayLineStart("Invalid controller");
    } else if (status != 0) {
        printStrayText("GetCtrlInfo : ProcessLibCommand failed; retCode = 0x%X\n", status);
    } else {
        wire::CtrlInfoPciHead head;
        memcpy(&head, block, sizeof head);
        identity = new CddpData(head.deviceId, head.subDeviceId, head.vendorId, head.subVendorId);
    }
    delete[] block;
    return identity;
}

u8 ArCddp::getPciInfo(ControllerId* id, void* out) {
    ArCtrlId* ctrl = libraryIdOf(id);
    ArdlibZedDp* dp = ctrl ? ArdlibZedDp::getInstance() : nullptr;
    if (!dp) {
        return 0;
    }
    wire::PciLocationBlock block;
    memset(&block, 0, sizeof block);
    int status = dp->sendLibPacket(wire::kPktTypeController, wire::kPktCmdPciInfo, ctrl->getLibraryId(),
                                   &block, sizeof block);
    if (status == int(wire::kLibStatusInvalidCtrl)) {
        printStrayLineStart("Invalid controller");
    }
    if (status != 0) {
        return u8(status);
    }
    if (out) {
        wire::PciLocationBlock* o = static_cast<wire::PciLocationBlock*>(out);
        o->bus = block.bus;
        o->device = block.device;
        o->function = block.function;
    }
    return 0;
}
