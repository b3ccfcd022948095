// Helpers shared by the unit tests.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/KrPrint.h"

namespace testsupport {

// Whether the test runs under AddressSanitizer, whose runtime serves and counts the heap its own way.
inline bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

// A fixture state of tests/e2e/fixtures as a whole machine: the build writes every fixture, patches
// applied to the default machine, into the build folder.
inline std::string fixturePath(const std::string& name) {
    return std::string(ARCO_BUILD_DIR) + "/fixtures/" + name;
}

// Creates a fresh directory and makes it the working directory for the life of the object, so tests
// that write the fixed-name logs ("./Karvo.log", "./KrDbg.log", "QuelSAS.log") never collide.
class ScopedTempDir {
public:
    ScopedTempDir() {
        char tmpl[] = "/tmp/arco-test-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path_ = made ? made : "/tmp";
        char cwd[4096];
        old_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
        if (chdir(path_.c_str()) != 0) {
            path_.clear();
        }
    }
    ~ScopedTempDir() {
        // The console copy's held texts belong to this directory.
        flushConsoleCopy();
        if (chdir(old_.c_str()) == 0 && !path_.empty() && !std::getenv("KEEP_TEST_DIRS")) {
            std::string cmd = "rm -rf '" + path_ + "'";
            (void)std::system(cmd.c_str());
        }
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string old_;
};

// The whole file, or "" when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The build folder, where arcocli and libardlib.so are.
inline std::string buildDir() {
    const char* d = std::getenv("ARCO_BUILD_DIR");
    return d ? d : ARCO_BUILD_DIR;
}

// The unit over and over, times times.
inline std::string repeated(const std::string& unit, size_t times) {
    std::string out;
    out.reserve(unit.size() * times);
    for (size_t i = 0; i < times; ++i) {
        out += unit;
    }
    return out;
}

} // namespace testsupport
