#include "background.h"

namespace sim {

uint32_t progressEnd(ProgressScale scale) {
    return scale == ProgressScale::Word ? 65535u : 100u;
}

uint32_t progressStep(const Json& machine) {
    uint64_t step = num(list(machine, "library"), "progressStep", 0);
    return step > 100 ? 100u : uint32_t(step);
}

uint32_t progressIncrement(uint32_t stepPercent, ProgressScale scale) {
    uint64_t scaled = uint64_t(stepPercent) * progressEnd(scale);
    return uint32_t((scaled + 99) / 100);
}

void startOperation(Json& op) {
    op["progress"] = 0;
    op["elapsed"] = 0;
    markDirty();
}

bool readProgress(const Json& machine, Json& op, ProgressScale scale) {
    const uint32_t end = progressEnd(scale);
    uint64_t progress = num(op, "progress", 0);
    if (progress >= end) {
        if (progress != end) {
            op["progress"] = end;
            markDirty();
        }
        return true;
    }
    uint32_t step = progressIncrement(progressStep(machine), scale);
    if (step == 0) {
        return false;
    }
    progress += step;
    op["progress"] = progress > end ? end : progress;
    markDirty();
    return false;
}

} // namespace sim
