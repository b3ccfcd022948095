// The library's own packets: initialisation, the controller list and the PCI location of a controller;
// the driver's PCI location command (kOpDrvPciLocationRead) answers the same block.
#include "revision_cache.h"
#include "sim_fields.h"
#include "sim_registry.h"
#include "sim_state.h"
#include "wire/LibPacket.h"

namespace sim {

#include "discovery_fields.def"

namespace {

// A reply worked out from the state: its status and, for status 0, its block.
template <class Block> struct Reply {
    int status = kStatusOk;
    Block block{};
};

// Kept per document (the list) and per controller (the PCI location) until that changes.
RevisionCache<const Json*, Reply<wire::CtrlListBlock>> lists;
RevisionCache<const Json*, Reply<wire::PciLocationBlock>> pciLocations;

Reply<wire::CtrlListBlock> listOf(const Json& doc) {
    Reply<wire::CtrlListBlock> r;
    const Json& lib = list(doc, "library");
    if (uint64_t st = num(lib, "listStatus", 0)) {
        r.status = int(st);
        return r;
    }
    const Json& ctrls = list(doc, "controllers");
    if (!flag(lib, "noControllers", false) && ctrls.is_array()) {
        r.block.count = uint16_t(ctrls.size());
        for (size_t i = 0; i < ctrls.size() && i < wire::kMaxListedControllers; ++i) {
            r.block.ids[i] = State::libraryIdOf(ctrls[i], i);
        }
    }
    return r;
}

Reply<wire::PciLocationBlock> pciLocationOf(const Json& ctrl) {
    Reply<wire::PciLocationBlock> r;
    if (uint64_t st = num(ctrl, "pciStatus", 0)) {
        r.status = int(st);
        return r;
    }
    readFields(list(ctrl, "pci"), kPciLocationFields, &r.block);
    return r;
}

template <class Block> int answer(const Reply<Block>& r, PacketCall& call) {
    if (r.status == kStatusOk) {
        copyReply(call.data, call.length, &r.block, sizeof r.block);
    }
    return r.status;
}

} // namespace

// Initialisation: the block is not looked at and not written.
SIM_PACKET(wire::kPktTypeLibrary, wire::kPktCmdInit, wire::kInitBlockSize, false) {
    call.rec.dir = 'N';
    return runHandler(call.rec, nullptr, 0, nullptr, [] { return int(kStatusOk); });
}

// The controller list: the count is the full count, the ids that fit follow in state order.
SIM_PACKET(wire::kPktTypeLibrary, wire::kPktCmdListControllers, sizeof(wire::CtrlListBlock), false) {
    call.rec.dir = 'F';
    return runHandler(call.rec, call.data, call.length, nullptr, [&]() -> int {
        const Json& doc = State::get().doc();
        return answer(lists.get(&doc, [&] { return listOf(doc); }), call);
    });
}

SIM_PACKET(wire::kPktTypeController, wire::kPktCmdPciInfo, sizeof(wire::PciLocationBlock), true) {
    call.rec.dir = 'F';
    const Json& ctrl = *call.ctrl;
    return runHandler(call.rec, call.data, call.length, nullptr, [&]() -> int {
        return answer(pciLocations.get(&ctrl, [&] { return pciLocationOf(ctrl); }), call);
    });
}

SIM_DCMD(kOpDrvPciLocationRead, Dir::FromFw, fixedLength(sizeof(wire::PciLocationBlock))) {
    wire::PciLocationBlock b{};
    readFields(list(call.ctrl, "pci"), kPciLocationFields, &b);
    return call.reply(&b, sizeof b);
}

} // namespace sim
