// Packet 6/3: a DCMD or a driver command, dispatched by opcode to its handler after the frame check.
#include "sim_registry.h"
#include "sim_state.h"
#include "wire/FwPackets.h"
#include "wire/LibPacket.h"

#include <cstring>

namespace sim {

SIM_PACKET(wire::kPktTypeFirmware, wire::kPktCmdFirmware, sizeof(wire::FwCmdBlock), true) {
    wire::FwCmdBlock d;
    std::memcpy(&d, call.data, sizeof d);
    TraceRecord& rec = call.rec;
    rec.hasOpcode = true;
    rec.opcode = d.opcode;
    rec.faultOpcode = d.opcode;
    rec.commandWord = d.commandWord;
    std::memcpy(rec.mbox, d.mbox, sizeof rec.mbox);
    rec.length = d.dataLength;
    if (d.direction > wire::kDirBoth) {
        return refuse(rec, "direction-code-" + std::to_string(d.direction));
    }
    rec.dir = dirLetter(d.direction);
    uint8_t* buf = reinterpret_cast<uint8_t*>(uintptr_t(d.dataAddress));
    if (d.direction != wire::kDirNone && d.dataLength && !buf) {
        return refuse(rec, "null-data-address");
    }
    const Entry<DcmdHandler>* h = findDcmd(d.opcode);
    if (h && h->duplicate) {
        return refuse(rec, "duplicate-handler");
    }
    if (h) {
        std::string why;
        if (!frameMatches(h->dir, h->len, d.direction, d.dataLength, &why)) {
            return refuse(rec, why);
        }
    }
    bool toFw = d.direction & wire::kDirToDevice;
    bool fromFw = d.direction & wire::kDirFromDevice;
    DcmdCall dc{State::get().doc(),
                *call.ctrl,
                d.opcode,
                d.commandWord,
                {},
                Dir(d.direction),
                d.dataLength,
                toFw ? buf : nullptr,
                fromFw ? buf : nullptr};
    std::memcpy(dc.mbox, d.mbox, sizeof dc.mbox);
    std::function<int()> run;
    if (h) {
        run = [&] { return h->fn(dc); };
    }
    return runHandler(rec, dc.out, dc.out ? d.dataLength : 0, nullptr, run);
}

} // namespace sim
