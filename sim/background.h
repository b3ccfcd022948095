// Background operations (rebuild, patrol read, learn, ...): one model for every area. An operation is
// recorded with its progress and elapsed time and never advances by itself; each progress read of a
// running, unsuspended one advances it by library.progressStep percent. The read that finds it at its
// end still answers it as running, then the area completes it.
#pragma once

#include <cstdint>

#include "sim_api.h"

namespace sim {

// How an operation counts its progress: the block's 16-bit word, or percent where the block has none.
enum class ProgressScale : uint8_t { Word, Percent };

uint32_t progressEnd(ProgressScale scale);

// library.progressStep of the machine, percent (default 0), at most 100.
uint32_t progressStep(const Json& machine);

// What the step adds to a progress value: ⌈step × end / 100⌉.
uint32_t progressIncrement(uint32_t stepPercent, ProgressScale scale);

// Records a started operation: progress 0, elapsed 0.
void startOperation(Json& op);

// One progress read of a running, unsuspended operation (op["progress"]). True when the read found it
// at its end: the caller answers it as running and then applies the completion. Otherwise the progress
// advances by the step, capped at the end.
bool readProgress(const Json& machine, Json& op, ProgressScale scale);

} // namespace sim
