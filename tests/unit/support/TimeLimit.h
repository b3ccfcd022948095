// The time limits of the unit tests. A limit catches a hang, not a slow machine: each is written as
// what the release build takes at the most on an idle machine, and stretched by the time scale of the
// test run (tests/CMakeLists.txt: the sanitizer build's slowness, and room for a machine shared with
// other work).
#pragma once

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/TestSupport.h"

namespace testsupport {

// A scale as the text gives it: a whole number above 0, alone or ending a line; 0 for any other text.
inline long scaleOf(const std::string& text) {
    char* end = nullptr;
    const long scale = std::strtol(text.c_str(), &end, 10);
    return scale > 0 && (*end == '\0' || (*end == '\n' && end[1] == '\0')) ? scale : 0;
}

// ARCO_TIME_SCALE of the environment (ctest sets it); run by hand, the build's own, from the file
// time-scale beside the program. Without either, an error that names both.
inline long timeScale() {
    const char* set = std::getenv("ARCO_TIME_SCALE");
    if (set && *set) {
        if (const long scale = scaleOf(set)) {
            return scale;
        }
        throw std::runtime_error("ARCO_TIME_SCALE is \"" + std::string(set) +
                                 "\", not a whole number above 0");
    }
    const std::string file = buildDir() + "/time-scale";
    if (const long scale = scaleOf(readFile(file))) {
        return scale;
    }
    throw std::runtime_error("no time scale: ARCO_TIME_SCALE is not set, and " + file +
                             " is missing or holds no whole number above 0");
}

inline int limitSeconds(int seconds) {
    return int(seconds * timeScale());
}
inline std::chrono::milliseconds limit(std::chrono::milliseconds base) {
    return base * timeScale();
}

} // namespace testsupport
