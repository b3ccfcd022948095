// Lists the controllers the storage library sees.
#include "ctrl/ControllerExplorer.h"

#include <cstring>

#include "ctrl/ArdlibDp.h"
#include "ctrl/ControllerId.h"
#include "wire/LibPacket.h"

ControllerExplorer* ControllerExplorer::getInstance() {
    static ArControllerExplorer instance;
    return &instance;
}

ArrayList<ControllerId*>* ArControllerExplorer::getControllerIds(ArrayList<CtVendorDeviceId*>*) {
    ArdlibZedDp* dp = ArdlibZedDp::getInstance();
    if (!dp) {
        return nullptr;
    }
    wire::CtrlListBlock block;
    memset(&block, 0, sizeof block);
    int status =
        dp->sendLibPacket(wire::kPktTypeLibrary, wire::kPktCmdListControllers, 0, &block, sizeof block);
    listStatus = status;
    if (status != 0 || block.count == 0) {
        return nullptr;
    }
    // The block holds 16 ids; a larger count is cut to them.
    u32 count = block.count < wire::kMaxListedControllers ? block.count : wire::kMaxListedControllers;
    ArrayList<ControllerId*>* ids = new ArrayList<ControllerId*>(count);
    if (!ids) {
        return nullptr;
    }
    for (u32 i = 0; i < count; ++i) {
        ArCtrlId* id = new ArCtrlId(block.ids[i], 255);
        if (id) {
            ids->add(id);
        }
    }
    return ids;
}
