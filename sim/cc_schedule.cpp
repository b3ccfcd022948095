// Consistency-check schedule (read kOpCcScheduleRead): ctrl["ccSchedule"], its fields and excluded [target
// ids].
#include "fwdata/blocks/CcScheduleBlock.h"
#include "sim_fields.h"

namespace sim {
#include "cc_schedule_fields.def"
} // namespace sim

SIM_DCMD(kOpCcScheduleRead, sim::Dir::FromFw, sim::fixedLength(sizeof(CcScheduleBlock))) {
    const sim::Json& s = sim::list(call.ctrl, "ccSchedule");
    CcScheduleBlock b{};
    sim::readFields(s, sim::kCcScheduleFields, &b);
    const sim::Json& excluded = sim::list(s, "excluded");
    for (const sim::Json& id : excluded) {
        if (b.excludedCount >= kCcScheduleMaxExcluded) {
            break;
        }
        if (id.is_number_unsigned()) {
            b.excluded[b.excludedCount++] = id.get<uint16_t>();
        }
    }
    return call.reply(&b, sizeof b);
}
