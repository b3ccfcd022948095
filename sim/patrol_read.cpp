// Patrol read: the properties (kOpPatrolPropsRead) from ctrl["patrolRead"], its status
// (kOpPatrolStatusRead) from ctrl["patrolRead"]["status"], and the scheduled consistency check's status
// (kOpCcStatusRead) from ctrl["ccSchedule"]["status"].
#include "fwdata/blocks/PatrolReadBlock.h"
#include "sim_fields.h"

namespace sim {
#include "patrol_read_fields.def"
} // namespace sim

namespace sim {

SIM_DCMD(kOpPatrolPropsRead, Dir::FromFw, fixedLength(sizeof(PatrolReadBlock))) {
    return replyFields(call, list(call.ctrl, "patrolRead"), kPatrolReadFields);
}

SIM_DCMD(kOpPatrolStatusRead, Dir::FromFw, fixedLength(sizeof(TaskStatusBlock))) {
    return replyFields(call, list(list(call.ctrl, "patrolRead"), "status"), kTaskStatusFields);
}

SIM_DCMD(kOpCcStatusRead, Dir::FromFw, fixedLength(sizeof(TaskStatusBlock))) {
    return replyFields(call, list(list(call.ctrl, "ccSchedule"), "status"), kTaskStatusFields);
}

} // namespace sim
