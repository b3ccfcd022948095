// Drive progress (0x02060000, mailbox word 0 = device id): drive["progress"] with the members of
// PdProgressBlock (active, rebuildProgress, rebuildElapsed, clearProgress, clearElapsed, suspended),
// all 0 by default.
#include "sim_api.h"

#include "fwdata/blocks/PdProgressBlock.h"

SIM_DCMD(0x02060000, sim::Dir::FromFw, sim::fixedLength(32)) {
    const sim::Json* drive = sim::findDevice(call.ctrl, uint16_t(call.mboxWord(0) & 0xFFFF));
    if (drive == nullptr) {
        return sim::kStatusNoDevice;
    }
    const sim::Json& p = sim::list(*drive, "progress");
    PdProgressBlock b{};
    b.active = uint32_t(sim::num(p, "active", 0));
    b.rebuildProgress = uint16_t(sim::num(p, "rebuildProgress", 0));
    b.rebuildElapsed = uint16_t(sim::num(p, "rebuildElapsed", 0));
    b.clearProgress = uint16_t(sim::num(p, "clearProgress", 0));
    b.clearElapsed = uint16_t(sim::num(p, "clearElapsed", 0));
    b.suspended = uint32_t(sim::num(p, "suspended", 0));
    return call.reply(&b, sizeof b);
}
