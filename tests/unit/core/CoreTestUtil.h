#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace coretest {

// The whole file, or "" when it cannot be read.
inline std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace coretest
