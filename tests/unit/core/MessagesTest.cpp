// The message table and message printing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/CoreTestUtil.h"
#include "core/FileIO.h"
#include "core/KrPrint.h"
#include "core/Messages.h"
#include "support/SourceRows.h"
#include "support/TestSupport.h"

namespace {

using coretest::readFile;

// Checks the message table, the lookup by id, and the printing of messages to the console, to the
// copy file QuelSAS.log and to an open file. The lookup tests stand alone, while the printing
// tests use this fixture because the output mode lives in the KrPrint singleton and outlasts a
// test. Printing tests capture stdout around the calls and flush the copy before they read it.
class MessagesTest : public ::testing::Test {
protected:
    // Mode 3 sends output both to the console and to the copy file; tests that want one of the two
    // set their own mode.
    void SetUp() override { KrPrint::getInstance()->setMode(3); }
    void TearDown() override { KrPrint::getInstance()->setMode(3); }
    testsupport::ScopedTempDir dir;
};

} // namespace

TEST(MessageTable, RowsAndLookup) {
    EXPECT_EQ(messageTableSize(), testsupport::sourceRows("src/core/MessageTable.def", "(MSG|ROW)\\(.*").size())
        << "the built table against the MSG and ROW lines of src/core/MessageTable.def";
    EXPECT_STREQ(findMessageFormat(0x0), "Application Completed Successfully.\n");
    EXPECT_STREQ(findMessageFormat(0x1), "%s");
    EXPECT_STREQ(findMessageFormat(0x80001), "Failed to parse command. Use -h option for usage.\n");
    EXPECT_STREQ(findMessageFormat(0xFFFFFFFF), "Last Message String.");
    // An id without a row gives a null format, which KrMessage below turns into an empty text.
    EXPECT_EQ(findMessageFormat(0x2F), nullptr);
    KrMessage known(0x80002);
    EXPECT_EQ(known.getText(), "\nExit Code: 0x%.2x\n");
    EXPECT_EQ(known.getId(), 0x80002u);
    KrMessage unknown(0x2F);
    EXPECT_EQ(unknown.getText(), "");
}

// Every row's id finds its own text, whatever slot its id falls in; ids between and beside the rows' find
// nothing.
TEST(MessageTable, EveryRowIsFoundByItsId) {
    struct Row {
        u32 id;
        const char* text;
    };
    // The table is built a second time from the same rows: both macros reduce a row to its id and
    // text, and MSG drops the name.
    static const Row rows[] = {
#define MSG(id, name, text) {id, text},
#define ROW(id, text) {id, text},
#include "core/MessageTable.def"
#undef ROW
#undef MSG
    };
    ASSERT_EQ(sizeof rows / sizeof rows[0], size_t(messageTableSize()));
    for (const Row& row : rows) {
        EXPECT_STREQ(findMessageFormat(row.id), row.text) << std::hex << row.id;
    }
    for (const Row& row : rows) {
        // The ids are unsigned, so the neighbours wrap around: 0xFFFFFFFF + 1 is 0 and 0 - 1 is
        // 0xFFFFFFFF, both of which are rows.
        for (u32 near : {row.id + 1, row.id - 1}) {
            bool listed = false;
            for (const Row& other : rows) {
                listed = listed || other.id == near;
            }
            // A neighbour can be a row itself, as 0x1 is next to 0x0, and then it must not be
            // expected to be absent.
            if (!listed) {
                EXPECT_EQ(findMessageFormat(near), nullptr) << std::hex << near;
            }
        }
    }
}

TEST_F(MessagesTest, PrintsToConsoleAndCopyFile) {
    testing::internal::CaptureStdout();
    // The text is an argument and not the format, so its percent sign is printed as it stands. The
    // unknown id 0x2F below adds nothing.
    printMessage(MSG_TEXT, "100% done\n");
    printMessage(MSG_EXIT_CODE, 26);
    printMessage(0x2F, 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "100% done\n\nExit Code: 0x1a\n");
    flushConsoleCopy();
    EXPECT_EQ(readFile("QuelSAS.log"), out);
}

TEST_F(MessagesTest, SilentStillCopiesToFile) {
    KrPrint::getInstance()->setMode(KrPrint::MODE_FILE_COPY);
    testing::internal::CaptureStdout();
    printMessage(MSG_EXIT_CODE, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    flushConsoleCopy();
    EXPECT_EQ(readFile("QuelSAS.log"), "\nExit Code: 0x00\n");
}

TEST_F(MessagesTest, LongMessageIsCutAtTheBuffer) {
    KrPrint::getInstance()->setMode(KrPrint::MODE_CONSOLE);
    std::string text(5000, 'a');
    testing::internal::CaptureStdout();
    printMessage(MSG_TEXT, text.c_str());
    // Of 5000 characters 2047 come out, which is a buffer of 2048 with its closing NUL.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(2047, 'a'));
}

TEST_F(MessagesTest, WritesIntoAFile) {
    FileIO* io = FileIO::getInstance();
    FileHandle* file = io->open("report.txt", "w");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fprintfMessage(file, 0x12, 3), 0);
    // An unknown id writes nothing and still returns 0; a null file, tested last, returns -1.
    EXPECT_EQ(fprintfMessage(file, 0x2F, 3), 0);
    EXPECT_EQ(fprintfMessage(file, MSG_TEXT, std::string(3000, 'b').c_str()), 0);
    EXPECT_EQ(io->close(file), 0);
    // Writing to a file cuts sooner than the console does: 1023 of the 3000 characters are kept.
    EXPECT_EQ(readFile("report.txt"), "Adapter #3\n\n" + std::string(1023, 'b'));
    EXPECT_EQ(fprintfMessage(nullptr, 0x12, 3), -1);
}
