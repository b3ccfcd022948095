// Field table of the private OEM-mode record, members of ctrl["oem"]; the other bytes are 0.
#pragma once

#include "sim_fields.h"

#include "fwdata/blocks/OemRecord.h"

namespace sim {

const Field<OemRecord> kOemFields[] = {
    numberField<&OemRecord::mode>("mode", 0, "OEM mode (byte 0)"),
    numberField<&OemRecord::sasDisabled>("sasDisabled", 0, "not 0: SAS disabled on the controller (byte 2)"),
};

} // namespace sim
