// Consistency-check schedule (read 0x01140200): ctrl["ccSchedule"] with mode (0), excluded [target ids],
// nextStart (0) and execDelay (0xFFFFFFFF).
#include "sim_api.h"

#include "fwdata/blocks/CcScheduleBlock.h"

SIM_DCMD(0x01140200, sim::Dir::FromFw, sim::fixedLength(168)) {
    const sim::Json& s = sim::list(call.ctrl, "ccSchedule");
    CcScheduleBlock b{};
    b.mode = uint8_t(sim::num(s, "mode", 0));
    const sim::Json& excluded = sim::list(s, "excluded");
    for (const sim::Json& id : excluded) {
        if (b.excludedCount >= kCcScheduleMaxExcluded) {
            break;
        }
        if (id.is_number_unsigned()) {
            b.excluded[b.excludedCount++] = id.get<uint16_t>();
        }
    }
    b.nextStart = uint32_t(sim::num(s, "nextStart", 0));
    b.execDelay = uint32_t(sim::num(s, "execDelay", 0xFFFFFFFFu));
    return call.reply(&b, sizeof b);
}
