// The configuration's allowed-operations word (kOpConfigAllowedOpsRead) from ctrl["cfgAllowedOps"].
#include "sim_api.h"

namespace sim {

namespace {

// Both operations allowed.
const uint32_t kCfgAllowedOpsDefault = 3;

} // namespace

SIM_DCMD(kOpConfigAllowedOpsRead, Dir::FromFw, fixedLength(kLenAllowedOps)) {
    const uint32_t word = uint32_t(num(call.ctrl, "cfgAllowedOps", kCfgAllowedOpsDefault));
    return call.reply(&word, sizeof word);
}

} // namespace sim
