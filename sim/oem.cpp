// The private OEM-mode record.
#include "sim_fields.h"
#include "wire/blocks/OemRecord.h"

namespace sim {
#include "oem_fields.def"
} // namespace sim

namespace sim {

SIM_DCMD(kOpOemRecordRead, Dir::FromFw, fixedLength(sizeof(OemRecordBlock))) {
    return replyFields(call, list(call.ctrl, "oem"), kOemFields);
}

} // namespace sim
