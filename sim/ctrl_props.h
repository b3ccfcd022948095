// The controller properties block as the state holds it; the information block carries a copy.
#pragma once

#include "sim_fields.h"
#include "wire/blocks/CtrlPropsBlock.h"

namespace sim {

void buildCtrlProps(const Json& ctrl, CtrlPropsBlock* b);

} // namespace sim
