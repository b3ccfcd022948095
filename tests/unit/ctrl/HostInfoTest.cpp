// The host lines of the diagnostic log read from files shaped like the system's.
#include "ctrl/HostInfo.h"

#include <fstream>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

using Reader = bool (*)(const char*, std::string*);

// Writes small files into a temporary directory, runs the host readers on them and compares both
// the returned flag and the text, then checks the date line on its own. The readers share one
// signature, so a single table and loop can drive them all. The output string starts as
// "untouched", which shows that a read without a result leaves the caller's string alone.
struct HostCase {
    const char* name;
    Reader read;
    const char* content;
    bool found;
    const char* expected;
};

// The flag tells whether the label was met, not whether a value followed: "MemTotal:" with nothing
// after it is found, with empty text. The readers also differ in the line end: the version and
// processor texts keep it, while the first-line reader drops it.
const HostCase kCases[] = {
    {"version cut before the build host", hostinfo::readOsText,
     "Linux version 6.8.0-49-generic (buildd@lcy02) (gcc 13.2.0) #49 SMP\n", true,
     "Linux version 6.8.0-49-generic "},
    {"version without parenthesis kept whole", hostinfo::readOsText, "Linux version 6.1\n", true,
     "Linux version 6.1\n"},
    {"memory in its field", hostinfo::readMemoryText,
     "MemFree:         1234567 kB\nMemTotal:       16314516 kB\nSwap: 0\n", true, "16314516 "},
    {"memory number longer than the field", hostinfo::readMemoryText, "MemTotal:       1310720000 kB\n", true,
     "1310720000"},
    {"memory line short", hostinfo::readMemoryText, "MemTotal: 5\n", true, "5"},
    {"memory line ending before the field", hostinfo::readMemoryText, "MemTotal:\n", true, ""},
    {"no memory line", hostinfo::readMemoryText, "MemFree: 1 kB\n", false, ""},
    {"first processor only", hostinfo::readProcessorText,
     "processor\t: 0\nmodel name\t: Test CPU @ 2.00GHz\nprocessor\t: 1\nmodel name\t: Other CPU\n", true,
     "Test CPU @ 2.00GHz\n"},
    {"processor line without line end", hostinfo::readProcessorText, "model name\t:   Last CPU", true,
     "Last CPU"},
    {"no processor line", hostinfo::readProcessorText, "processor\t: 0\n", false, ""},
    {"driver version line end dropped", hostinfo::readFirstLine, "07.725.02.00\nsecond\n", true, "07.725.02.00"},
    {"driver version without line end kept", hostinfo::readFirstLine, "07.725", true, "07.725"},
};

TEST(HostInfo, ReadsEachLineFromItsFile) {
    testsupport::ScopedTempDir dir;
    for (const HostCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("host.txt");
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the reader opens the file. The path is the same for all rows, so truncation is
        // what removes the previous row's text.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        std::string out = "untouched";
        EXPECT_EQ(c.read(path.c_str(), &out), c.found);
        // For a row that is not found the expected text in the table is ignored.
        EXPECT_EQ(out, c.found ? c.expected : "untouched");
    }
}

// A line without end (a file that is no text file) takes no more memory than a page.
TEST(HostInfo, ALongLineIsReadAsItsFirstPage) {
    testsupport::ScopedTempDir dir;
    const std::string path = dir.file("host.txt");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << std::string(hostinfo::kLineRoom, 'x') << std::string(1 << 16, 'y') << "\nmodel name\t: Test CPU\n";
    std::string out;
    ASSERT_TRUE(hostinfo::readFirstLine(path.c_str(), &out));
    EXPECT_EQ(out.size(), hostinfo::kLineRoom);
    EXPECT_EQ(out.find_first_not_of('x'), std::string::npos);
    // The reader has to pass the rest of the overlong line, all the 'y' characters, before it can
    // meet the label at the start of the second line.
    ASSERT_TRUE(hostinfo::readProcessorText(path.c_str(), &out));
    EXPECT_EQ(out, "Test CPU\n");
}

TEST(HostInfo, MissingFileLeavesTheLineOut) {
    testsupport::ScopedTempDir dir;
    const std::string missing = dir.file("absent");
    for (Reader read : {hostinfo::readOsText, hostinfo::readMemoryText, hostinfo::readProcessorText,
                        hostinfo::readFirstLine}) {
        std::string out = "untouched";
        EXPECT_FALSE(read(missing.c_str(), &out));
        EXPECT_EQ(out, "untouched");
    }
}

// Hours 0 and 12 both print as 12 and differ in AM and PM, hour 13 prints as 01, and a one-digit
// day is padded with a space.
TEST(HostInfo, DateLineInTwelveHourForm) {
    struct {
        int hour;
        int minute;
        int day;
        const char* expected;
    } cases[] = {
        {12, 30, 27, "Date/Time:          Sun Dec 27 12:30:05 PM\n"},
        {0, 30, 27, "Date/Time:          Sun Dec 27 12:30:05 AM\n"},
        {13, 5, 27, "Date/Time:          Sun Dec 27 01:05:05 PM\n"},
        {11, 59, 7, "Date/Time:          Mon Dec  7 11:59:05 AM\n"},
    };
    for (const auto& c : cases) {
        struct tm t = {};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 11;
        t.tm_mday = c.day;
        // Nothing here computes the weekday, so it is set to agree with the date: 27 December 2026
        // is a Sunday (0) and 7 December a Monday (1).
        t.tm_wday = c.day == 27 ? 0 : 1;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = 5;
        EXPECT_EQ(hostinfo::dateTimeLine(t), c.expected);
    }
}

} // namespace
