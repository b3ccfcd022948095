// Exit codes, the exit-status word and the firmware error texts.
#include <gtest/gtest.h>

#include <string>

#include "core/ExitStatus.h"
#include "core/FwErrors.h"
#include "core/KarvoManager.h"
#include "core/KrPrint.h"
#include "core/LumError.h"
#include "support/TestSupport.h"

namespace {

struct ExitCase {
    const char* name;
    int result;
    u32 statusWord;
    u8 wording;
    bool objectSyntax;
    int expectedCode;
    std::string expectedOutput;
    bool count = false; // the result was marked as a count
    int refused = 0;    // the status of a refused change noted during the run
};

const ExitCase kCases[] = {
    {"success", 0, 0, 0, false, 0, "\nExit Code: 0x00\n"},
    {"generic failure", -1, 0, 0, false, 1, "\nExit Code: 0x01\n"},
    {"failure with status word", -1, 0x0201001A, 0, false, 1, "\nExit Code: 0x01\n"},
    {"plain status", 5, 0, 0, false, 5, "\nExit Code: 0x05\n"},
    {"negative status", -7, 0, 0, false, -7, "\nExit Code: 0xfffffff9\n"},
    {"status word ignored without its marker", 5, 0x0200001A, 0, false, 5, "\nExit Code: 0x05\n"},
    {"drive wording", 0x1A, 0x0201001A, 1, false, 26,
     "\nFW error description: \n  Requested command cannot be completed as maximum supported virtual drives "
     "are already configured.  \n\nExit Code: 0x1a\n"},
    {"disk wording", 0x1A, 0x0201001A, 0, false, 26,
     "\nFW error description: \n Requested command cannot be completed as maximum supported virtual disks "
     "are already configured.  \n\nExit Code: 0x1a\n"},
    // The description comes from the result, the exit code from the word.
    {"code from the word", 0x46, 0x02010003, 0, false, 3,
     "\nFW error description: \n The specified passphrase is not valid.  \n\nExit Code: 0x03\n"},
    {"unknown status", 0x5A, 0x0201005A, 0, false, 90,
     "\nFW error description: \n  Unknown error \n\nExit Code: 0x5a\n"},
    {"object syntax", -1, 0x0201001A, 0, true, -1, ""},
    {"object syntax success", 0, 0, 0, true, 0, ""},
    // The process keeps the low byte only: a failure whose low byte is 0 must not exit 0.
    {"status 0x100", 0x100, 0, 0, false, 1, "\nExit Code: 0x100\n"},
    {"status 0x8000", 0x8000, 0, 0, false, 1, "\nExit Code: 0x8000\n"},
    {"status above 16 bits", 0x10000, 0, 0, false, 1, "\nExit Code: 0x10000\n"},
    {"status above 16 bits with a low byte", 0x10002, 0, 0, false, 0x10002, "\nExit Code: 0x10002\n"},
    {"negative status with a zero low byte", -256, 0, 0, false, 1, "\nExit Code: 0xffffff00\n"},
    {"status word with a zero low byte", 0x46, 0x02010100, 0, false, 1,
     "\nFW error description: \n The specified passphrase is not valid.  \n\nExit Code: 0x100\n"},
    {"object syntax status 0x100", 0x100, 0, 0, true, 1, ""},
    {"object syntax status 0x8000", 0x8000, 0, 0, true, 1, ""},
    // Counts are not statuses: a count of 256 keeps its wrap to 0.
    {"count of 256", 256, 0, 0, false, 256, "\nExit Code: 0x100\n", true},
    {"count of 260", 260, 0, 0, false, 260, "\nExit Code: 0x104\n", true},
    {"count of 0", 0, 0, 0, false, 0, "\nExit Code: 0x00\n", true},
    // A refused change fails a run that otherwise succeeded, as its status would; it never replaces
    // another failure and means nothing to the object syntax or to a count.
    {"refused change", 0, 0, 0, false, 1, "\nExit Code: 0x01\n", false, -1},
    {"refused change with a firmware status", 0, 0, 0, false, 12, "\nExit Code: 0x0c\n", false, 12},
    {"refused change beside a failure", 5, 0, 0, false, 5, "\nExit Code: 0x05\n", false, -1},
    {"refused change with the status word", 0, 0x0201001A, 0, false, 1, "\nExit Code: 0x01\n", false, -1},
    {"refused change in object syntax", 0, 0, 0, true, 0, "", false, -1},
    {"refused change beside a count", 0, 0, 0, false, 0, "\nExit Code: 0x00\n", true, -1},
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class ExitCodeTest : public ::testing::TestWithParam<ExitCase> {
protected:
    void SetUp() override { KrPrint::getInstance()->setMode(KrPrint::MODE_CONSOLE); }
    void TearDown() override {
        KrPrint::getInstance()->setMode(3);
        driveWording = 0;
        LumError::takeLastError();
    }
    testsupport::ScopedTempDir dir;
};

} // namespace

TEST_P(ExitCodeTest, Rule) {
    const ExitCase& c = GetParam();
    LumError::setLastError(c.statusWord);
    driveWording = c.wording;
    if (c.count) {
        markCountResult();
    }
    if (c.refused != 0) {
        noteRefusedChange(c.refused);
    }
    testing::internal::CaptureStdout();
    int code = exitCodeFor(c.result, c.objectSyntax);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, c.expectedCode) << c.name;
    EXPECT_EQ(out, c.expectedOutput) << c.name;
    EXPECT_FALSE(takeCountResult()) << "the count mark outlives the run: " << c.name;
    EXPECT_EQ(takeRefusedChange(), 0) << "the refused change outlives the run: " << c.name;
    if (!c.objectSyntax) {
        const bool failed = c.result != 0 || (c.refused != 0 && !c.count);
        EXPECT_EQ(LumError::takeLastError(), failed ? 0u : c.statusWord) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Results, ExitCodeTest, ::testing::ValuesIn(kCases));

// The first refused change noted is the one kept; one without a status counts as -1.
TEST(ExitStatus, RefusedChangeKeepsTheFirstStatus) {
    EXPECT_EQ(takeRefusedChange(), 0);
    noteRefusedChange(0);
    noteRefusedChange(12);
    EXPECT_EQ(takeRefusedChange(), -1);
    EXPECT_EQ(takeRefusedChange(), 0);
    noteRefusedChange(12);
    noteRefusedChange();
    EXPECT_EQ(takeRefusedChange(), 12);
}

// A status kept in a byte never turns a failure into success.
TEST(ExitStatus, StatusByteKeepsAFailure) {
    const struct {
        int status;
        u8 expect;
    } cases[] = {{0, 0}, {45, 45}, {-1, 0xFF}, {0x100, 0xFF}, {0x8000, 0xFF}, {0x12D, 0x2D}, {0x10000, 0xFF}};
    for (const auto& c : cases) {
        EXPECT_EQ(statusByte(c.status), c.expect) << std::hex << c.status;
    }
}

TEST(FwErrors, TablesAndWordings) {
    EXPECT_EQ(getFwStatusTableSize(), 800u);
    ASSERT_NE(fwErrorText(0x46, true), nullptr);
    EXPECT_STREQ(fwErrorText(0x46, true), "\n  The specified security key is not valid.  \n");
    EXPECT_STREQ(fwErrorText(0x29, false), "\n   \n");
    EXPECT_STREQ(fwErrorText(0x53, true), "\n   \n");
    EXPECT_STREQ(fwErrorText(0x4E, false),
                 "\n The physical disk\x92"
                 "s security properties are not valid for the requested operation.  \n");
    EXPECT_STREQ(fwErrorText(0x60, false), "\n  IO metrics are not being collected. \n ");
    EXPECT_STREQ(fwErrorText(0xFF, false), "\n Invalid error status.  \n");
    for (u32 missing : {0x00u, 0x5Au, 0x5Eu, 0x69u, 0x100u}) {
        EXPECT_EQ(fwErrorText(missing, false), nullptr) << missing;
        EXPECT_EQ(fwErrorText(missing, true), nullptr) << missing;
    }
}

TEST(LumError, TakeClears) {
    LumError::setLastError(0x02010005);
    EXPECT_EQ(LumError::takeLastError(), 0x02010005u);
    EXPECT_EQ(LumError::takeLastError(), 0u);
}
