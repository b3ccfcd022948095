// The controller properties block as the state holds it; the information block carries a copy.
#pragma once

#include "sim_fields.h"
#include "wire/blocks/CtrlPropsBlock.h"

namespace sim {

void buildCtrlProps(const Json& ctrl, CtrlPropsBlock* b);
// The block as a view (sim_api.h): the tool writes it back whole.
bool ctrlPropsView(const Json& ctrl, uint32_t key, std::string* bytes);

} // namespace sim
