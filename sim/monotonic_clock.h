// The clock of the lock file's times, shared by every process of one machine: CLOCK_MONOTONIC in
// nanoseconds.
#pragma once

#include <cstdint>
#include <ctime>

namespace sim {

inline int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace sim
