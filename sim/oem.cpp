// The private OEM-mode record.
#include "fwdata/blocks/OemRecord.h"
#include "sim_fields.h"

namespace sim {
#include "oem_fields.def"
} // namespace sim

namespace sim {

SIM_DCMD(kOpOemRecordRead, Dir::FromFw, fixedLength(sizeof(OemRecordBlock))) {
    return replyFields(call, list(call.ctrl, "oem"), kOemFields);
}

} // namespace sim
