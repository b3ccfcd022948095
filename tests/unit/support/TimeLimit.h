// The time limits of the unit tests. A limit catches a hang, not a slow machine: each is written as
// what the release build takes at the most on an idle machine, and stretched by the time scale of the
// test run (tests/CMakeLists.txt: the sanitizer build's slowness, and room for a machine shared with
// other work).
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

#include "support/TestSupport.h"

namespace testsupport {

// ARCO_TIME_SCALE of the environment (ctest sets it); run by hand, the build's own, from the file
// time-scale beside the program; 1 without either.
inline long timeScale() {
    const auto parse = [](const std::string& text) {
        char* end = nullptr;
        const long scale = std::strtol(text.c_str(), &end, 10);
        return scale > 0 && (*end == '\0' || *end == '\n') ? scale : 0;
    };
    const char* set = std::getenv("ARCO_TIME_SCALE");
    long scale = set ? parse(set) : 0;
    if (scale == 0) {
        scale = parse(readFile(buildDir() + "/time-scale"));
    }
    return scale > 0 ? scale : 1;
}

inline int limitSeconds(int seconds) {
    return int(seconds * timeScale());
}
inline std::chrono::milliseconds limit(std::chrono::milliseconds base) {
    return base * timeScale();
}

} // namespace testsupport
