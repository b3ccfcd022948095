// Consistency-check schedule (read kOpCcScheduleRead, write kOpCcScheduleWrite): ctrl["ccSchedule"], its
// fields and excluded [target ids]. A write with a mode above 2 or more ids than the block holds is
// refused with status 3.
#include "sim_fields.h"
#include "wire/blocks/CcScheduleBlock.h"

namespace sim {
#include "cc_schedule_fields.def"
} // namespace sim

namespace {

const uint8_t kCcModeHighest = 2; // concurrent

void buildCcSchedule(const sim::Json& ctrl, CcScheduleBlock* b) {
    const sim::Json& s = sim::list(ctrl, "ccSchedule");
    *b = CcScheduleBlock{};
    sim::readFields(s, sim::kCcScheduleFields, b);
    const sim::Json& excluded = sim::list(s, "excluded");
    for (const sim::Json& id : excluded) {
        if (b->excludedCount >= kCcScheduleMaxExcluded) {
            break;
        }
        if (id.is_number_unsigned()) {
            b->excluded[b->excludedCount++] = id.get<uint16_t>();
        }
    }
}

// The tool writes the schedule back whole.
constexpr sim::BlockView ccScheduleView = &sim::builtView<CcScheduleBlock, buildCcSchedule>;

} // namespace

SIM_DCMD(kOpCcScheduleRead, sim::Dir::FromFw, sim::fixedLength(sizeof(CcScheduleBlock))) {
    CcScheduleBlock b;
    buildCcSchedule(call.ctrl, &b);
    sim::blockRead(call.ctrl, ccScheduleView, 0, &b, sizeof b);
    return call.reply(&b, sizeof b);
}

SIM_DCMD(kOpCcScheduleWrite, sim::Dir::ToFw, sim::fixedLength(sizeof(CcScheduleBlock))) {
    CcScheduleBlock b{};
    if (int st = call.request(&b, sizeof b, sizeof b)) {
        return st;
    }
    if (b.mode > kCcModeHighest || b.excludedCount > kCcScheduleMaxExcluded) {
        return sim::kStatusInvalidArgs;
    }
    if (int st = sim::blockWrite(call.ctrl, ccScheduleView, 0)) {
        return st;
    }
    sim::Json& s = sim::member(call.ctrl, "ccSchedule");
    sim::storeFields(s, sim::kCcScheduleFields, b);
    sim::Json excluded = sim::Json::array();
    for (uint8_t i = 0; i < b.excludedCount; ++i) {
        excluded.push_back(b.excluded[i]);
    }
    s["excluded"] = excluded;
    sim::markDirty();
    return 0;
}
