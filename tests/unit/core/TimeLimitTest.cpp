// The unit tests' time limits take the scale of the test run: ARCO_TIME_SCALE, and run by hand the
// number in the file time-scale of the build; without either, a limit is an error that names both.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "support/TestSupport.h"
#include "support/TimeLimit.h"

namespace {

// A variable of the environment set (or unset, for nullptr) for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        old_ = old ? old : "";
        set(value);
    }
    ~ScopedEnv() { set(had_ ? old_.c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const char* value) {
        if (value) {
            setenv(name_.c_str(), value, 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    std::string name_;
    bool had_ = false;
    std::string old_;
};

TEST(TimeLimit, TakesTheScaleOfTheTestRun) {
    testsupport::ScopedTempDir build; // stands for the build folder
    const std::string file = build.file("time-scale");
    ScopedEnv buildDir("ARCO_BUILD_DIR", build.path().c_str());
    struct Row {
        const char* variable; // nullptr: unset
        const char* file;     // the file's text; nullptr: no file
        long scale;           // 0: an error
        const char* error;    // what it names
    };
    const Row rows[] = {
        {"3", "30\n", 3, nullptr},
        {"7", nullptr, 7, nullptr},
        {nullptr, "30\n", 30, nullptr},
        {"", "30\n", 30, nullptr},
        {nullptr, nullptr, 0, "ARCO_TIME_SCALE is not set"},
        {nullptr, "0\n", 0, "ARCO_TIME_SCALE is not set"},
        {nullptr, "30 seconds\n", 0, "ARCO_TIME_SCALE is not set"},
        {"three", "30\n", 0, "ARCO_TIME_SCALE is \"three\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.variable ? row.variable : "(unset)") + ", file " +
                     (row.file ? row.file : "(none)"));
        ScopedEnv scale("ARCO_TIME_SCALE", row.variable);
        std::remove(file.c_str());
        if (row.file) {
            std::ofstream(file) << row.file;
        }
        if (row.scale) {
            EXPECT_EQ(testsupport::limit(std::chrono::milliseconds(10)).count(), 10 * row.scale);
            EXPECT_EQ(testsupport::limitSeconds(10), 10 * row.scale);
            continue;
        }
        try {
            testsupport::limit(std::chrono::milliseconds(10));
            ADD_FAILURE() << "a limit without a scale";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(row.error), std::string::npos) << what;
            if (!row.variable) {
                EXPECT_NE(what.find(file), std::string::npos) << what;
            }
        }
    }
}

} // namespace
