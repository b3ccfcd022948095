// The controller information block as the state holds it.
#pragma once

#include "fwdata/blocks/CtrlInfoBlock.h"
#include "sim_api.h"

namespace sim {

void buildCtrlInfo(const Json& ctrl, CtrlInfoBlock* b);

} // namespace sim
