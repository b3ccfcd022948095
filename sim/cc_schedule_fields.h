// Field table of the consistency-check schedule, members of ctrl["ccSchedule"]; the excluded target
// ids are listed in cc_schedule.cpp.
#pragma once

#include "sim_fields.h"

#include "fwdata/blocks/CcScheduleBlock.h"

namespace sim {

const Field<CcScheduleBlock> kCcScheduleFields[] = {
    numberField<&CcScheduleBlock::mode>("mode", 0, "schedule mode"),
    numberField<&CcScheduleBlock::nextStart>("nextStart", 0, "next start, seconds since 2000-01-01 00:00:00"),
    numberField<&CcScheduleBlock::execDelay>("execDelay", 0xFFFFFFFFu, "hours between runs; 0xFFFFFFFF none"),
};

} // namespace sim
