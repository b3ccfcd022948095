// The library entry: takes one 36-byte packet, dispatches it by type and command, writes the state
// back when it changed and appends the trace line. A packet runs on the document as last read, without
// a lock; one that changed it, a read that keeps the machine for the next packet and the packet after
// such a read take the state's lock and, when another run replaced the file in the meantime, run again
// on the new file under the lock. A change answers success only once it is in the file. Nothing leaves
// this function but a status.
#include "block_views.h"
#include "sim_registry.h"
#include "sim_state.h"
#include "wire/FwPackets.h"
#include "wire/LibPacket.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <new>
#include <sys/types.h>

// Built with 64-bit files and times, as the tool is: the state file's fstat fails for an inode number
// past 32 bits or a stamp after 2038.
static_assert(sizeof(off_t) == 8 && sizeof(ino_t) == 8 && sizeof(time_t) == 8, "64-bit files and times");

namespace sim {

namespace {

// A packet runs at most this often: once, and again on each file another run wrote meanwhile.
constexpr int kMostRuns = 4;

int unreadableState(PacketCall& call) {
    call.rec.mark("STATE", State::get().tooCostly() ? "unreadable-memory" : "unreadable");
    if (call.type == wire::kPktTypeLibrary) {
        return call.command == wire::kPktCmdListControllers ? int(kLibStatusStateUnreadable) : int(kStatusOk);
    }
    return kLibStatusInvalidCtrl;
}

int dispatch(PacketCall& call, const PacketEntry* entry) {
    State& state = State::get();
    if (!state.sync()) {
        return unreadableState(call);
    }
    followStateFile();
    if (!entry) {
        return kStatusNotSupported;
    }
    if (entry->length && call.length != entry->length) {
        return refuse(call.rec, "packet-length-" + std::to_string(call.length) + "-expected-" +
                                    std::to_string(entry->length));
    }
    if (call.length > kMostDataBytes) {
        return refuse(call.rec, "packet-length-" + std::to_string(call.length) + "-above-" +
                                    std::to_string(kMostDataBytes));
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

// What the caller sent that a handler may overwrite: the packet's block and the data of a DCMD sent
// both ways, as far as the packet's checks let a handler at them. Kept so that a packet run again
// finds them as sent.
class SentData {
public:
    SentData(const wire::LibPacket& pkt, const PacketEntry* entry) {
        bytes().size = 0;
        uint8_t* block = reinterpret_cast<uint8_t*>(uintptr_t(pkt.dataAddress));
        if (!block || !entry || (entry->length && entry->length != pkt.dataLength) ||
            pkt.dataLength > kMostDataBytes) {
            return;
        }
        keep(block, pkt.dataLength);
        wire::FwCmdBlock d;
        if (pkt.type != wire::kPktTypeFirmware || pkt.command != wire::kPktCmdFirmware) {
            return;
        }
        std::memcpy(&d, block, sizeof d);
        const Entry<DcmdHandler>* h = d.direction == wire::kDirBoth ? findDcmd(d.opcode) : nullptr;
        std::string why;
        if (h && frameMatches(h->dir, h->len, d.direction, d.dataLength, &why)) {
            keep(reinterpret_cast<uint8_t*>(uintptr_t(d.dataAddress)), d.dataLength);
        }
    }
    void restore() const {
        size_t from = 0;
        for (unsigned i = 0; i < count_; ++i) {
            std::memcpy(kept_[i].at, bytes().at + from, kept_[i].size);
            from += kept_[i].size;
        }
    }

private:
    struct Kept {
        uint8_t* at;
        uint32_t size;
    };
    // One buffer for every packet: it keeps its room, so a packet allocates nothing.
    struct Buffer {
        uint8_t* at = nullptr;
        size_t size = 0;
        size_t room = 0;
    };
    static Buffer& bytes() {
        static Buffer kept;
        return kept;
    }
    void keep(uint8_t* at, uint32_t size) {
        if (!at || !size) {
            return;
        }
        Buffer& b = bytes();
        if (b.size + size > b.room) {
            size_t room = std::max(b.size + size, 2 * b.room);
            uint8_t* grown = static_cast<uint8_t*>(std::realloc(b.at, room));
            if (!grown) {
                throw std::bad_alloc();
            }
            b.at = grown;
            b.room = room;
        }
        std::memcpy(b.at + b.size, at, size);
        b.size += size;
        kept_[count_++] = Kept{at, size};
    }
    Kept kept_[2] = {};
    unsigned count_ = 0;
};

TraceRecord recordOf(const wire::LibPacket& pkt) {
    TraceRecord rec;
    rec.type = pkt.type;
    rec.command = pkt.command;
    rec.controllerId = pkt.controllerId;
    rec.target = pkt.targetId;
    rec.length = pkt.dataLength;
    return rec;
}

int run(const wire::LibPacket& pkt, const PacketEntry* entry, TraceRecord& rec) {
    PacketCall call{pkt.type,         pkt.command,
                    pkt.controllerId, pkt.targetId,
                    pkt.dataLength,   reinterpret_cast<uint8_t*>(uintptr_t(pkt.dataAddress)),
                    nullptr,          rec};
    try {
        return dispatch(call, entry);
    } catch (const std::exception& e) {
        rec.mark("INTERNAL", e.what());
    } catch (...) {
        rec.mark("INTERNAL", "exception");
    }
    return kLibStatusInternal;
}

int process(void* packet) {
    lookAtEnvironment();
    if (!packet) {
        TraceRecord rec;
        rec.mark("REFUSED", "null-packet");
        appendTrace(rec);
        return kStatusInvalidArgs;
    }
    wire::LibPacket pkt;
    std::memcpy(&pkt, packet, sizeof pkt);
    State& state = State::get();
    state.clearStaleBlock();
    // The lock ends with the packet (unless it keeps the machine for the next), whatever leaves this
    // function.
    struct PacketEnd {
        ~PacketEnd() { State::get().endPacket(); }
    } end;
    const PacketEntry* entry = findPacket(pkt.type, pkt.command);
    const SentData sent(pkt, entry);
    TraceRecord rec = recordOf(pkt);
    int status = run(pkt, entry, rec);
    if (state.needsLock()) {
        // Under the lock a packet whose file another run replaced runs again on the new one, with the
        // caller's data as sent; the lock judges the run again by what it now asks.
        State::Lock taken = state.lock();
        for (int runs = 1; taken == State::Lock::Got; ++runs) {
            const bool change = state.dirty();
            if (state.current()) {
                break;
            }
            if (runs == kMostRuns) {
                // The file changed under it each time: a change is dropped, a read stands as answered.
                if (change) {
                    rec.mark("STATE", "stale");
                    status = kLibStatusStateBusy;
                }
                break;
            }
            sent.restore();
            rec = recordOf(pkt);
            state.clearStaleBlock();
            status = run(pkt, entry, rec);
            taken = state.lock();
        }
        // No change is made without the lock; a read that asked to keep the machine stands as answered.
        if ((taken == State::Lock::Busy || taken == State::Lock::Refused) && state.dirty()) {
            state.discard();
            rec.mark("STATE", taken == State::Lock::Busy ? "busy" : state.lockRefusal());
            status = kLibStatusStateBusy;
        }
    }
    if (state.staleBlock() && rec.marks.find(" STATE=") == std::string::npos) {
        rec.mark("STATE", "stale");
    }
    State::WriteBack written = State::WriteBack::Failed;
    try {
        written = state.flush();
    } catch (...) {
    }
    if (written == State::WriteBack::Ok && state.changed()) {
        followOwnChange(pkt.controllerId);
    }
    if (written != State::WriteBack::Ok) {
        rec.mark("STATE", State::markOf(written));
        // The change is not in the file, so it did not happen.
        if (state.changed() && status == kStatusOk) {
            status = kLibStatusStateBusy;
        }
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
