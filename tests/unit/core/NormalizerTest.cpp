// The command-line normaliser.
#include <gtest/gtest.h>

#include "core/KarvoManager.h"

namespace {

struct NormalizeCase {
    const char* line;
    bool mask;
    const char* expected;
};

const NormalizeCase kCases[] = {
    {"/c0/v1 show ", false, "/ c 0/ v 1 show "},
    {"/c0/e252/s3 show rebuild ", false, "/ c 0/ e 252/ s 3 show rebuild "},
    {"/c0/v12 show help ", true, "/ cx/ vx show help "},
    {"/c0 show help ", true, "/ cx show help "},
    {"/call show ", false, "/ call show "},
    {"/c0/e252/s3 show rebuild help ", true, "/ cx/ ex/ sx show rebuild help "},
    {"/call show help ", true, "/ call show help "},
    // Digits after the object path are never masked.
    {"/c0/v1 set name=v12 help ", true, "/ cx/ vx set name=v12 help "},
    {"/c0 download file=/tmp/fw.rom ", false, "/ c 0 download file=/tmp/fw.rom "},
    {"pleh ? ", false, "pleh ? "},
    {"h ", false, "h "},
    {"-AdpAllInfo -aALL ", false, "-AdpAllInfo -aALL "},
    // Only the first word is the object path: a later file name keeps its slashes as they are.
    {"-AdpAllInfo -a0 -AppLogFile /tmp/run.txt ", false, "-AdpAllInfo -a0 -AppLogFile /tmp/run.txt "},
    {"/c0 show events file=/tmp/e.txt ", false, "/ c 0 show events file=/tmp/e.txt "},
    // A line with a file option is left as joined.
    {"-PdFwDownload -PhysDrv [32:1] -f /tmp/fw.bin -a0 ", false,
     "-PdFwDownload -PhysDrv [32:1] -f /tmp/fw.bin -a0 "},
    {"/c0/v1 -f /x/y ", false, "/c0/v1 -f /x/y "},
    {"\\c1\\v2 show ", false, "\\ c 1\\ v 2 show "},
    {"/C0/V1 SHOW ", false, "/ C 0/ V 1 SHOW "},
};

void PrintTo(const NormalizeCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class NormalizerTest : public ::testing::TestWithParam<NormalizeCase> {};

} // namespace

TEST_P(NormalizerTest, Example) {
    const NormalizeCase& c = GetParam();
    maskObjectNumbers = c.mask ? 1 : 0;
    std::string out;
    EXPECT_EQ(KarvoManager::getInstance()->normalizeCommandLine(c.line, out), 0);
    maskObjectNumbers = 0;
    EXPECT_EQ(out, c.expected) << "line: " << c.line;
}

INSTANTIATE_TEST_SUITE_P(Lines, NormalizerTest, ::testing::ValuesIn(kCases));
