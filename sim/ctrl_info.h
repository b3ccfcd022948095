// The controller information block as the state holds it.
#pragma once

#include "sim_api.h"
#include "wire/blocks/CtrlInfoBlock.h"

namespace sim {

void buildCtrlInfo(const Json& ctrl, CtrlInfoBlock* b);
// The first signature word the controller's images must carry (info.imageCheckWord: a number or four
// characters; default the first image signature).
uint32_t imageCheckWord(const Json& ctrl);

// Whether a drive count fits the level's drive-count word; spanned levels give their limits per span.
bool withinRaidDriveLimits(const CtrlInfoBlock& info, uint8_t level, uint8_t drives, uint8_t depth);

// Whether `added` arrays more fit the controller (info: its information block): all its arrays within
// what the configuration read shows, 255 or the controller's own limit (information byte 1342, 0 =
// none). Adding none always fits.
bool roomForArrays(const Json& ctrl, const CtrlInfoBlock& info, size_t added);

} // namespace sim
