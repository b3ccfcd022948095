// The private OEM-mode record.
#include "oem_fields.h"

namespace sim {

SIM_DCMD(kOpOemRecordRead, Dir::FromFw, fixedLength(sizeof(OemRecord))) {
    OemRecord rec{};
    readFields(list(call.ctrl, "oem"), kOemFields, &rec);
    return call.reply(&rec, sizeof rec);
}

} // namespace sim
