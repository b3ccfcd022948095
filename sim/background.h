// Background operations (rebuild, patrol read, learn, ...): one model for every area. An operation is
// recorded with its progress and elapsed time and never advances by itself. A progress read first
// advances each running, unsuspended operation it covers by library.progressStep percent, then answers;
// an operation the read leaves at its end is answered as running, then completes with its effect.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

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

// One progress read of an area, in its one order: advance every operation, answer, complete.
class ProgressRead {
public:
    explicit ProgressRead(const Json& machine) : step(progressStep(machine)) {}

    // A running, unsuspended operation whose progress is holder[key] advances by the step, capped at
    // the end. At its end (reached now or set so in the state) `complete` is kept for after the answer;
    // returns true then.
    bool advance(Json& holder, const char* key, ProgressScale scale, std::function<void()> complete);

    // Answers the read with what `reply` builds from the advanced state, then runs the kept completions
    // in the order they were advanced. Returns the reply's status.
    int answer(const std::function<int()>& reply);

private:
    uint32_t step;
    std::vector<std::function<void()>> completions;
};

} // namespace sim
