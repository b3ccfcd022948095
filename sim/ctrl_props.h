// The controller properties block as the state holds it; the information block carries a copy.
#pragma once

#include "fwdata/blocks/CtlrPropsBlock.h"
#include "sim_fields.h"

namespace sim {

void buildCtlrProps(const Json& ctrl, CtlrPropsBlock* b);

} // namespace sim
