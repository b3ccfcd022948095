// Field table of the enclosure list entry, members of an element of ctrl["enclosures"]; the index
// defaults to the element's place (enclosures.cpp).
#pragma once

#include "config_model.h"
#include "sim_fields.h"

#include "fwdata/blocks/DeviceLists.h"

namespace sim {

const Field<ZedEnclEntry> kEnclListFields[] = {
    numberField<&ZedEnclEntry::enclDeviceId>("deviceId", kNoDeviceId, "device id of the enclosure device"),
    flagField<&ZedEnclEntry::fault>("fault", false, "the enclosure reports a fault"),
};

} // namespace sim
