// The application and debug logs.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <sys/stat.h>

#include "core/CoreTestUtil.h"
#include "core/Log.h"
#include "support/TestSupport.h"
#include "wire/FwOpcodes.h"

namespace {

using coretest::readFile;

// Sends records through the application and debug loggers, then reads the log files back as text
// to check them. The loggers are reached through free functions and keep their mode, level and
// file name between calls, so the fixture puts these back before and after each test. The log
// names are relative, and several tests also check that a file is absent, so they need a directory
// without leftover logs. Most checks search the text for a part of a line, because a record begins
// with the current date and time.
bool exists(const std::string& name) {
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    void reset() {
        setAppLogMode(LOG_MODE_APPEND);
        setDebugLogMode(LOG_MODE_APPEND);
        // Choosing LOG_MODE_NEW_FILE sets this flag to 1, as DebugLevelAndModes checks, so it is
        // cleared along with the mode.
        appLogger().setNewFile(0);
        debugLogger().setNewFile(0);
        appLogger().setMinLevel(0);
        setDebugLogLevel(0);
        // RenamedLogFile leaves the logger pointing at run.log; without this line later tests
        // would look for their records in the wrong file.
        setAppLogFile("./Karvo.log");
    }
    // GoogleTest builds a new fixture for each test, so this member exists before SetUp runs and
    // is destroyed after TearDown.
    testsupport::ScopedTempDir dir;
};

} // namespace

TEST_F(LogTest, LineFormat) {
    appLog("AdpAllInfoCp.cpp", 42, LOG_MOD_COMMAND_TOOL, LOG_ERROR, "firmware failed");
    // Module 9 and level 7 have no names of their own: the record is still written, as Unknown
    // Module and Fatal.
    appLog("x.cpp", 1, 9, 7, "odd names");
    std::string text = readFile("Karvo.log");
    std::regex line1(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d  \(Command Tool\)\(Error\) AdpAllInfoCp\.cpp 42 : )"
                     R"(firmware failed\n)");
    EXPECT_TRUE(std::regex_search(text, line1)) << text;
    EXPECT_NE(text.find("  (Unknown Module)(Fatal) x.cpp 1 : odd names\n"), std::string::npos) << text;
}

// Written from LogKeptNameFile.cpp, which names itself FormerName.cpp.
void appLogFromKeptNameFile();
void debugLogFromKeptNameFile();

// The macros name the file they stand in, or the name the file keeps.
TEST_F(LogTest, SourceNameOfTheMacros) {
    struct Row {
        const char* what;
        void (*write)();
        const char* log;
        const char* line;
    };
    // The lambda captures nothing, so it converts to the plain function pointer in Row. The
    // patterns take any line number, so moving code about does not break them.
    const Row rows[] = {
        {"own name", [] { ARCO_APP_LOG(LOG_MOD_COMMAND_TOOL, LOG_ERROR, "own name"); }, "Karvo.log",
         R"(\(Error\) LogTest\.cpp \d+ : own name\n)"},
        {"kept name, application log", &appLogFromKeptNameFile, "Karvo.log",
         R"(\(Error\) FormerName\.cpp \d+ : kept name\n)"},
        {"kept name, debug log", &debugLogFromKeptNameFile, "KrDbg.log",
         R"(\(Error\) FormerName\.cpp \d+ : Created a new tokenizer successfully\n)"},
    };
    for (const Row& row : rows) {
        row.write();
        std::string text = readFile(row.log);
        EXPECT_TRUE(std::regex_search(text, std::regex(row.line))) << row.what << "\n" << text;
    }
}

TEST_F(LogTest, ByCodeTextsAndEmptyTexts) {
    appLogById("a.cpp", 7, LOG_MOD_COMMAND_TOOL, LOG_ERROR, LOG_STR_ZED_ERROR, kOpCtrlPropsRead, 3u);
    // Neither this id nor the empty text below yields a line, so the three calls leave one newline
    // in the file.
    appLogById("a.cpp", 8, LOG_MOD_COMMAND_TOOL, LOG_ERROR, 0x0250);
    appLog("a.cpp", 9, LOG_MOD_COMMAND_TOOL, LOG_ERROR, "");
    std::string text = readFile("Karvo.log");
    EXPECT_NE(text.find(" : ZED opcode 0x01020100 returned with error code 0x00000003\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_STREQ(KarvoDebugStrings::getString(0x100), "tokenize() method called on Tokenizer ");
    // Ids without a text give an empty string, not a null pointer; EXPECT_STREQ tells the two
    // apart.
    EXPECT_STREQ(KarvoDebugStrings::getString(0x303), "");
    EXPECT_STREQ(KarvoDebugStrings::getString(0x900), "");
    EXPECT_STREQ(KrAppLogDebugStrings::getString(0x307), "LdAdd option execution completed successfully");
    EXPECT_STREQ(KrAppLogDebugStrings::getString(0x000), "");
}

TEST_F(LogTest, DebugLevelAndModes) {
    // A level above the range is lowered to 4. At that level the Error record is dropped and the
    // Fatal one is written.
    setDebugLogLevel(9);
    EXPECT_EQ(debugLogger().getMinLevel(), 4);
    debugLogById("d.cpp", 1, LOG_MOD_COMMAND_TOOL, LOG_ERROR, 0x001);
    debugLogById("d.cpp", 2, LOG_MOD_COMMAND_TOOL, LOG_FATAL, 0x003);
    std::string text = readFile("KrDbg.log");
    EXPECT_EQ(text.find("KRM instance"), std::string::npos);
    EXPECT_NE(text.find("(Fatal) d.cpp 2 : Created a new tokenizer successfully\n"), std::string::npos);

    setAppLogMode(LOG_MODE_NEW_FILE);
    EXPECT_EQ(appLogger().getNewFile(), 1u);
    appLog("n.cpp", 1, 0, 0, "first");
    // In this mode the file starts afresh for the second record too, so "first" is gone when the
    // log is read.
    appLog("n.cpp", 2, 0, 0, "second");
    text = readFile("Karvo.log");
    EXPECT_EQ(text.find("first"), std::string::npos);
    EXPECT_NE(text.find("second"), std::string::npos);
}

TEST_F(LogTest, OffWritesNothing) {
    // A mode number that is not known counts as off. With logging off the files are not even
    // created, which is what the exists checks show.
    setAppLogMode(7);
    EXPECT_EQ(getAppLogMode(), LOG_MODE_OFF);
    setDebugLogMode(LOG_MODE_OFF);
    appLog("o.cpp", 1, 0, 0, "hidden");
    debugLogById("o.cpp", 1, 0, LOG_FATAL, 0x001);
    EXPECT_FALSE(exists("Karvo.log"));
    EXPECT_FALSE(exists("KrDbg.log"));
}

TEST_F(LogTest, RenamedLogFile) {
    setAppLogFile("run.log");
    appLog("r.cpp", 1, 0, 0, "renamed");
    EXPECT_NE(readFile("run.log").find("renamed"), std::string::npos);
    EXPECT_FALSE(exists("Karvo.log"));
}

TEST_F(LogTest, RotatesAt512KiB) {
    {
        // One byte short of 512 * 1024 = 524288. The unnamed streams are destroyed at the end of
        // their statements, so both files are written out and closed before the logger opens them.
        std::ofstream("Karvo.log", std::ios::binary) << std::string(524287, 'x');
        std::ofstream("Karvo.log.1", std::ios::binary) << "old";
    }
    // The size is judged before the record is added: 524287 is under the limit, so this record
    // goes into the full file and takes it past 524288. The next call is the one that moves the
    // file.
    appLog("r.cpp", 1, 0, 0, "below the limit");
    EXPECT_EQ(readFile("Karvo.log.1"), "old");
    ASSERT_GE(readFile("Karvo.log").size(), 524288u);

    appLog("r.cpp", 2, 0, 0, "fresh");
    std::string moved = readFile("Karvo.log.1");
    // The moved log replaces the "old" text in Karvo.log.1 and carries the record that crossed the
    // limit as its last line.
    EXPECT_EQ(moved.substr(0, 3), "xxx");
    EXPECT_NE(moved.find("below the limit"), std::string::npos);
    std::string fresh = readFile("Karvo.log");
    EXPECT_NE(fresh.find("fresh"), std::string::npos);
    EXPECT_LT(fresh.size(), 200u);
}

TEST_F(LogTest, EmptyTextDoesNotRotate) {
    { std::ofstream("Karvo.log", std::ios::binary) << std::string(524288, 'x'); }
    // The file is already at the limit, so a record with text would rotate it. An empty text has
    // to return before the size check, leaving the file as it was.
    appLog("r.cpp", 1, 0, 0, "");
    EXPECT_FALSE(exists("Karvo.log.1"));
    EXPECT_EQ(readFile("Karvo.log").size(), 524288u);
}

// When the older file cannot be removed, the full log is dropped instead of growing on.
TEST_F(LogTest, RotationFallsBackToRemovingTheLog) {
    { std::ofstream("Karvo.log", std::ios::binary) << std::string(524288, 'x'); }
    // A directory with a file in it can neither be removed by a plain remove nor be replaced by
    // renaming a file onto it, so the normal rotation has to fail here.
    ASSERT_EQ(mkdir("Karvo.log.1", 0700), 0);
    { std::ofstream("Karvo.log.1/keep", std::ios::binary) << "k"; }
    appLog("r.cpp", 3, 0, 0, "after fallback");
    std::string text = readFile("Karvo.log");
    EXPECT_NE(text.find("after fallback"), std::string::npos);
    EXPECT_LT(text.size(), 200u);
    EXPECT_EQ(readFile("Karvo.log.1/keep"), "k");
}
