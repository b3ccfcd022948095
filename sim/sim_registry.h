// Handler tables of the simulator: library packets by type and command, DCMDs by opcode, SCSI
// pass-through by CDB operation code, SATA pass-through by ATA command.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "sim_api.h"
#include "sim_trace.h"

namespace sim {

// Library statuses of the simulator besides 0 and 0x800A.
enum : int {
    kLibStatusInvalidCtrl = 0x800A,
    kLibStatusStateUnreadable = 0x8001, // the state file exists but is no state
    kLibStatusInternal = 0x8002,        // a handler failed inside the simulator
    // A change that found the state's lock taken past the wait: the firmware's "device busy".
    kLibStatusStateBusy = 0x2D,
};

struct PacketCall {
    uint8_t type;
    uint8_t command;
    uint32_t controllerId;
    uint16_t targetId;
    uint32_t length;
    uint8_t* data;
    Json* ctrl; // the addressed controller for packet types 1 and 6
    TraceRecord& rec;
};
using PacketHandler = int (*)(PacketCall& call);

struct PacketRegistrar {
    // length: the block length the packet must carry (0: the handler checks it); addressesController:
    // the packet names a controller, which must exist.
    PacketRegistrar(uint8_t type, uint8_t command, uint32_t length, bool addressesController,
                    PacketHandler fn);
};

struct PacketEntry {
    uint32_t length;
    bool addressesController;
    PacketHandler fn;
};
template <class Fn> struct Entry {
    Dir dir;
    LenRule len;
    Fn fn;
    const char* file;
    bool duplicate;
};
const PacketEntry* findPacket(uint8_t type, uint8_t command);
const Entry<DcmdHandler>* findDcmd(uint32_t opcode);
// The opcodes that have a DCMD handler, ascending.
std::vector<uint32_t> dcmdOpcodes();
const Entry<ScsiHandler>* findScsi(uint8_t cdbOpcode);
const Entry<SataHandler>* findSata(uint8_t ataCommand);

// Refuses a packet or frame: status 3 and a REFUSED mark in the trace.
int refuse(TraceRecord& rec, const std::string& why);
// The most data a packet's block or a command's descriptor may name: more than any block a handler
// answers or takes (a whole configuration, a drive's firmware image in one pass-through).
constexpr uint32_t kMostDataBytes = 64u << 20;
// The frame check of a handler's declared direction and length; a length past kMostDataBytes fails it.
bool frameMatches(Dir want, LenRule len, uint8_t dir, uint32_t length, std::string* why);

// A fault's "opcode" member: a number as numberOf reads it, or the exact name of a FW_DCMD or FW_DRIVER
// row of wire/FwOpcodes.def (its opcode in out). Any other text is an unknown name; any other kind
// of value no opcode.
enum class OpcodeRead { Opcode, UnknownName, NotOpcode };
OpcodeRead readOpcode(const Json& v, uint64_t* out);

// A handler to run, as a reference to the caller's callable (which outlives the call), or none. An
// empty std::function is none.
class HandlerRef {
public:
    HandlerRef(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same<std::decay_t<F>, HandlerRef>::value>>
    HandlerRef(F&& f)
        : fn_(const_cast<void*>(static_cast<const void*>(&f))), call_(&invoke<std::remove_reference_t<F>>) {
        if constexpr (std::is_same<std::decay_t<F>, std::function<int()>>::value) {
            if (!f) {
                call_ = nullptr;
            }
        }
    }
    explicit operator bool() const { return call_ != nullptr; }
    int operator()() const { return call_(fn_); }

private:
    template <class F> static int invoke(void* f) { return (*static_cast<F*>(f))(); }
    void* fn_ = nullptr;
    int (*call_)(void*) = nullptr;
};

// Runs a handler under the fault injections of the state: a matching fault may answer a status or a
// SCSI status instead, or patch the reply the handler wrote. An empty handler answers 1. A fault whose
// "opcode" is an unknown name refuses the packet (REFUSED=fault-N-unknown-opcode-NAME) before any counts.
int runHandler(TraceRecord& rec, uint8_t* reply, uint32_t replyLength, int* scsiStatus, HandlerRef handler);

} // namespace sim

#define SIM_PACKET(type, command, length, addressesController)                                               \
    static int SIM_CAT(simPkt_, __LINE__)(sim::PacketCall & call);                                           \
    static const sim::PacketRegistrar SIM_CAT(simPktReg_, __LINE__)(                                         \
        type, command, length, addressesController, &SIM_CAT(simPkt_, __LINE__));                            \
    static int SIM_CAT(simPkt_, __LINE__)([[maybe_unused]] sim::PacketCall & call)
