// Rows of a table file of the source tree read as text, for the tests that hold a built table to the file
// it was built from: a row lost on the way is noticed, and a new row needs no edit of the test.
#pragma once

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace testsupport {

// The sub-matches of each line of the file (a path from the top of the source tree) that the pattern
// matches whole, in file order. A file that cannot be read has no rows.
inline std::vector<std::vector<std::string>> sourceRows(const std::string& path, const std::string& pattern) {
    std::ifstream in(std::string(ARCO_SOURCE_DIR) + "/" + path);
    const std::regex row(pattern);
    std::vector<std::vector<std::string>> rows;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_match(line, m, row)) {
            rows.emplace_back(m.begin() + 1, m.end());
        }
    }
    return rows;
}

} // namespace testsupport
