// The console printer: paging, modes and the copy file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/CoreTestUtil.h"
#include "core/KrPrint.h"
#include "core/json/Output.h"
#include "support/TestSupport.h"

namespace {

using coretest::readFile;

// Console printer with a known state; standard input comes from a file of the test's keys.
class KrPrintTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        ASSERT_NE(freopen("/dev/null", "r", stdin), nullptr);
    }
    void reset() {
        KrPrint* printer = KrPrint::getInstance();
        printer->setMode(KrPrint::MODE_CONSOLE);
        printer->setPageLines(0);
        printer->setLineCount(0);
        printer->setFileName("QuelSAS.log");
        setOutputMode(OUTPUT_MODE_TEXT);
    }
    void keys(const std::string& text) {
        { std::ofstream("keys.txt", std::ios::binary) << text; }
        ASSERT_NE(freopen("keys.txt", "r", stdin), nullptr);
    }
    std::string printed(const std::string& text) {
        testing::internal::CaptureStdout();
        KrPrint::getInstance()->print(text);
        return testing::internal::GetCapturedStdout();
    }
    testsupport::ScopedTempDir dir;
};

const char* const kPrompt = "Press <ENTER> to continue....\n";

} // namespace

TEST_F(KrPrintTest, PagesAndKeepsTheLineCount) {
    keys("\n\n\n");
    KrPrint* printer = KrPrint::getInstance();
    printer->setPageLines(3);
    EXPECT_EQ(printed("1\n2\n3\n4\n5\n"), std::string("1\n2\n3\n") + kPrompt + "4\n5\n");
    EXPECT_EQ(printer->getLineCount(), 2u);
    EXPECT_EQ(printed("no line feed"), "no line feed");
    EXPECT_EQ(printer->getLineCount(), 2u);
    EXPECT_EQ(printed("6\n7\n"), std::string("6\n") + kPrompt + "7\n");
    // One key was read per prompt.
    EXPECT_EQ(fgetc(stdin), '\n');
}

TEST_F(KrPrintTest, EndOfInputDoesNotHang) {
    keys("");
    KrPrint::getInstance()->setPageLines(1);
    EXPECT_EQ(printed("a\nb\n"), std::string("a\n") + kPrompt + "b\n" + kPrompt);
}

TEST_F(KrPrintTest, ModesSelectConsoleAndCopy) {
    KrPrint* printer = KrPrint::getInstance();
    printer->setMode(KrPrint::MODE_FILE_COPY);
    EXPECT_EQ(printed("copied\n"), "");
    EXPECT_EQ(readFile("QuelSAS.log"), "copied\n");
    printer->setMode(0);
    EXPECT_EQ(printed("nowhere\n"), "");
    printer->setMode(3);
    printer->setFileName("other.log");
    EXPECT_EQ(printed("both\n"), "both\n");
    EXPECT_EQ(readFile("other.log"), "both\n");
    EXPECT_EQ(readFile("QuelSAS.log"), "copied\n");
}

TEST_F(KrPrintTest, UnwritableCopyFileIsSkipped) {
    KrPrint* printer = KrPrint::getInstance();
    printer->setMode(3);
    printer->setFileName("missing-dir/QuelSAS.log");
    EXPECT_EQ(printed("still shown\n"), "still shown\n");
}

// While standard output carries a JSON document the console goes to standard error; the copy file
// takes the text in both modes.
TEST_F(KrPrintTest, ConsoleStandsBesideAJsonDocument) {
    KrPrint* printer = KrPrint::getInstance();
    printer->setMode(3);
    setOutputMode(OUTPUT_MODE_JSON);
    testing::internal::CaptureStderr();
    EXPECT_EQ(printed("beside\n"), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "beside\n");
    setOutputMode(OUTPUT_MODE_TEXT);
    testing::internal::CaptureStderr();
    EXPECT_EQ(printed("text\n"), "text\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(readFile("QuelSAS.log"), "beside\ntext\n");
}
