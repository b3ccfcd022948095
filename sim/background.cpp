// Background operations (rebuild, patrol read, learn, ...): one model for every area.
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

bool ProgressRead::advance(Json& holder, const char* key, ProgressScale scale, std::function<void()> complete) {
    const uint64_t end = progressEnd(scale);
    const uint64_t before = num(holder, key, 0);
    uint64_t progress = before + progressIncrement(step, scale);
    if (progress > end) {
        progress = end;
    }
    if (progress != before) {
        holder[key] = progress;
        markDirty();
    }
    if (progress < end) {
        return false;
    }
    completions.push_back(std::move(complete));
    return true;
}

int ProgressRead::answer(const std::function<int()>& reply) {
    const int status = reply();
    for (const std::function<void()>& complete : completions) {
        complete();
    }
    completions.clear();
    return status;
}

} // namespace sim
