// The library entry: takes one 36-byte packet, dispatches it by type and command, writes the state
// back when it changed and appends the trace line, all under the state's file lock. Nothing leaves
// this function but a status.
#include "ctrl/wire/LibPacket.h"
#include "sim_registry.h"
#include "sim_state.h"

#include <cstring>
#include <exception>

namespace sim {

namespace {

int unreadableState(PacketCall& call) {
    call.rec.mark("STATE", "unreadable");
    if (call.type == wire::kPktTypeLibrary) {
        return call.command == wire::kPktCmdListControllers ? int(kLibStatusStateUnreadable) : int(kStatusOk);
    }
    return kLibStatusInvalidCtrl;
}

int dispatch(PacketCall& call) {
    State& state = State::get();
    if (!state.sync()) {
        return unreadableState(call);
    }
    const PacketEntry* entry = findPacket(call.type, call.command);
    if (!entry) {
        return kStatusNotSupported;
    }
    if (entry->length && call.length != entry->length) {
        return refuse(call.rec, "packet-length-" + std::to_string(call.length) + "-expected-" +
                                    std::to_string(entry->length));
    }
    if (call.length && !call.data) {
        return refuse(call.rec, "null-data-address");
    }
    if (entry->addressesController) {
        call.ctrl = state.controller(call.controllerId);
        if (!call.ctrl) {
            return kLibStatusInvalidCtrl;
        }
    }
    return entry->fn(call);
}

// Holds the state's file lock from the load to the write-back and trace line of one packet.
struct PacketLock {
    PacketLock() { State::get().lock(); }
    ~PacketLock() { State::get().unlock(); }
    PacketLock(const PacketLock&) = delete;
    PacketLock& operator=(const PacketLock&) = delete;
};

int process(void* packet) {
    TraceRecord rec;
    if (!packet) {
        rec.mark("REFUSED", "null-packet");
        appendTrace(rec);
        return kStatusInvalidArgs;
    }
    PacketLock held;
    wire::LibPacket pkt;
    std::memcpy(&pkt, packet, sizeof pkt);
    rec.type = pkt.type;
    rec.command = pkt.command;
    rec.controllerId = pkt.controllerId;
    rec.target = pkt.targetId;
    rec.length = pkt.dataLength;
    PacketCall call{pkt.type,         pkt.command,
                    pkt.controllerId, pkt.targetId,
                    pkt.dataLength,   reinterpret_cast<uint8_t*>(uintptr_t(pkt.dataAddress)),
                    nullptr,          rec};
    int status;
    try {
        status = dispatch(call);
    } catch (const std::exception& e) {
        rec.mark("INTERNAL", e.what());
        status = kLibStatusInternal;
    } catch (...) {
        rec.mark("INTERNAL", "exception");
        status = kLibStatusInternal;
    }
    try {
        if (!State::get().flush()) {
            rec.mark("STATE", "write-failed");
        }
    } catch (...) {
        rec.mark("STATE", "write-failed");
    }
    rec.status = status;
    try {
        appendTrace(rec);
    } catch (...) {
    }
    return status;
}

} // namespace
} // namespace sim

extern "C" __attribute__((visibility("default"))) int ProcessLibCommand(void* packet) {
    try {
        return sim::process(packet);
    } catch (...) {
        return sim::kLibStatusInternal;
    }
}
