// The library's own packets: initialisation, the controller list and the PCI location of a controller;
// the driver's PCI location command (kOpDrvPciLocationRead) answers the same block.
#include "ctrl/wire/LibPacket.h"
#include "sim_fields.h"
#include "sim_registry.h"
#include "sim_state.h"

namespace sim {

#include "discovery_fields.def"

// Initialisation: the block is not looked at and not written.
SIM_PACKET(wire::kPktTypeLibrary, wire::kPktCmdInit, wire::kInitBlockSize, false) {
    call.rec.dir = 'N';
    return runHandler(call.rec, nullptr, 0, nullptr, [] { return int(kStatusOk); });
}

// The controller list: the count is the full count, the ids that fit follow in state order.
SIM_PACKET(wire::kPktTypeLibrary, wire::kPktCmdListControllers, sizeof(wire::CtrlListBlock), false) {
    call.rec.dir = 'F';
    return runHandler(call.rec, call.data, call.length, nullptr, [&]() -> int {
        Json& doc = State::get().doc();
        const Json& lib = list(doc, "library");
        if (uint64_t st = num(lib, "listStatus", 0)) {
            return int(st);
        }
        wire::CtrlListBlock b{};
        const Json& ctrls = list(doc, "controllers");
        if (!flag(lib, "noControllers", false) && ctrls.is_array()) {
            b.count = uint16_t(ctrls.size());
            for (size_t i = 0; i < ctrls.size() && i < wire::kMaxListedControllers; ++i) {
                b.ids[i] = State::libraryIdOf(ctrls[i], i);
            }
        }
        copyReply(call.data, call.length, &b, sizeof b);
        return kStatusOk;
    });
}

SIM_PACKET(wire::kPktTypeController, wire::kPktCmdPciInfo, sizeof(wire::PciLocationBlock), true) {
    call.rec.dir = 'F';
    const Json& ctrl = *call.ctrl;
    return runHandler(call.rec, call.data, call.length, nullptr, [&]() -> int {
        if (uint64_t st = num(ctrl, "pciStatus", 0)) {
            return int(st);
        }
        wire::PciLocationBlock b{};
        readFields(list(ctrl, "pci"), kPciLocationFields, &b);
        copyReply(call.data, call.length, &b, sizeof b);
        return kStatusOk;
    });
}

SIM_DCMD(kOpDrvPciLocationRead, Dir::FromFw, fixedLength(sizeof(wire::PciLocationBlock))) {
    wire::PciLocationBlock b{};
    readFields(list(call.ctrl, "pci"), kPciLocationFields, &b);
    return call.reply(&b, sizeof b);
}

} // namespace sim
