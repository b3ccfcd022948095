// A run that an exception ends: one line saying what failed, exit code 1, the controller layer released
// and the console copy written.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "core/KarvoManager.h"
#include "core/KrPrint.h"
#include "core/List.h"
#include "core/Messages.h"
#include "ctrl/ControllerKinds.h"
#include "ctrl/ControllerMgmt.h"
#include "support/TestSupport.h"

namespace {

void (*thrower)() = nullptr;

// Prints a line of its own, as a command would, then throws.
int printAndThrow(const std::string&) {
    printMessage(MSG_TEXT, "before\n");
    thrower();
    return 0;
}

} // namespace

TEST(EscapedException, EndsTheRunWithOneLineAndExitCodeOne) {
    struct Case {
        const char* what;
        void (*raise)();
        const char* line;
    };
    const char* const memory = "\nMemory Allocation Failed.\n";
    const char* const internal = "\n Internal Error. \n";
    const Case cases[] = {
        // Thrown as such: memory running out gives null, not an exception, with the program's allocator.
        {"a bad_alloc", [] { throw std::bad_alloc(); }, memory},
        {"a container past its largest size", [] { throw std::length_error("vector"); }, memory},
        {"an array of a negative or too large length", [] { throw std::bad_array_new_length(); }, memory},
        {"any other standard exception", [] { throw std::runtime_error("other"); }, internal},
        {"no standard exception", [] { throw 7; }, internal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScopedTempDir dir;
        KrPrint::getInstance()->setMode(KrPrint::MODE_CONSOLE | KrPrint::MODE_FILE_COPY);
        KrPrint::getInstance()->setFileName("QuelSAS.log");
        // Something the clean-up releases.
        ArrayList<CtVendorDeviceId*> ids(1);
        ids.add(new CtVendorDeviceId(1, 2));
        ControllerMgmt::addSupportedIds(&ids);
        thrower = c.raise;
        testing::internal::CaptureStdout();
        const int code = runCommandLineWith("-AdpCount", &printAndThrow);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 1);
        EXPECT_EQ(out, std::string("before\n") + c.line);
        EXPECT_EQ(testsupport::readFile(dir.file("QuelSAS.log")), out);
        EXPECT_EQ(ControllerMgmt::getSupportedIds(), nullptr);
    }
}
