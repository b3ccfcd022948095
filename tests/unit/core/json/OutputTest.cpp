// The document frame of object-syntax output.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "core/KrPrint.h"
#include "core/json/Output.h"
#include "support/TestSupport.h"
#include "core/json/JsonTestSupport.h"

using namespace json;
using jsontest::objectOf;

namespace {

class OutputTest : public testing::Test {
protected:
    void SetUp() override {
        initWriters();
        closeJsonFrame();
        setOutputMode(OUTPUT_MODE_TEXT);
        setObjectPageLength(0);
        setJsonDocumentCount(0);
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        if (capturing) {
            (void)testing::internal::GetCapturedStdout();
        }
        closeJsonFrame();
        setOutputMode(OUTPUT_MODE_TEXT);
        setObjectPageLength(0);
    }
    std::string printed() {
        capturing = false;
        return testing::internal::GetCapturedStdout();
    }

    bool capturing = true;
};

Object statusDocument(int controller) {
    return objectOf({{"Command Status", objectOf({{"Controller", controller}, {"Status", "Success"}})}});
}

const char* const DOCUMENT_0 = "{\n"
                               "\t\"Command Status\" : {\n"
                               "\t\t\"Controller\" : 0,\n"
                               "\t\t\"Status\" : \"Success\"\n"
                               "\t}\n"
                               "}";

std::string documentText(int controller) {
    std::string text = DOCUMENT_0;
    text.replace(text.find(": 0,"), 4, ": " + std::to_string(controller) + ",");
    return text;
}

} // namespace

TEST_F(OutputTest, OneDocumentInTheFrame) {
    setOutputMode(OUTPUT_MODE_JSON);
    setJsonDocumentCount(1);
    writeElement(statusDocument(0));
    EXPECT_EQ(getJsonDocumentsLeft(), 0u);
    closeJsonFrame();
    closeJsonFrame(); // once only
    EXPECT_EQ(printed(), std::string("{\n\"Controllers\":[\n") + DOCUMENT_0 + "\n]\n}\n");
}

TEST_F(OutputTest, DocumentsAreSeparatedByCommas) {
    setOutputMode(OUTPUT_MODE_JSON);
    setJsonDocumentCount(2);
    writeElement(statusDocument(0));
    writeElement(statusDocument(1));
    closeJsonFrame();
    EXPECT_EQ(printed(), "{\n\"Controllers\":[\n" + documentText(0) + ",\n" + documentText(1) + "\n]\n}\n");
}

TEST_F(OutputTest, FrameStaysOneDocumentWhenCountsAreWrong) {
    setOutputMode(OUTPUT_MODE_JSON);
    // written before the loop sets the counts (an invalid controller number)
    writeElement(statusDocument(7));
    setJsonDocumentCount(2);
    writeElement(statusDocument(0));
    // the second expected document never comes
    closeJsonFrame();
    EXPECT_EQ(printed(), "{\n\"Controllers\":[\n" + documentText(7) + ",\n" + documentText(0) + "\n]\n}\n");
}

TEST_F(OutputTest, MoreDocumentsThanCountedStayInsideTheFrame) {
    setOutputMode(OUTPUT_MODE_JSON);
    setJsonDocumentCount(1);
    writeElement(statusDocument(0));
    writeElement(statusDocument(1));
    EXPECT_EQ(getJsonDocumentsLeft(), 0u);
    closeJsonFrame();
    EXPECT_EQ(printed(), "{\n\"Controllers\":[\n" + documentText(0) + ",\n" + documentText(1) + "\n]\n}\n");
}

TEST_F(OutputTest, NothingToCloseWhenNoDocumentWasWritten) {
    setOutputMode(OUTPUT_MODE_JSON);
    setJsonDocumentCount(1);
    closeJsonFrame();
    EXPECT_EQ(printed(), "");
}

TEST_F(OutputTest, TextAndSilentModes) {
    writeElement(objectOf({{"Status", "Success"}}));
    setOutputMode(5);
    writeElement(objectOf({{"Status", "Success"}}));
    EXPECT_EQ(printed(), "Status = Success\n\n\n");
}

TEST_F(OutputTest, PercentSignsArePrintedUnchanged) {
    setOutputMode(OUTPUT_MODE_JSON);
    setJsonDocumentCount(1);
    writeElement(objectOf({{"Text", "100% %d %s"}}));
    closeJsonFrame();
    EXPECT_EQ(printed(), "{\n\"Controllers\":[\n{\n\t\"Text\" : \"100% %d %s\"\n}\n]\n}\n");
}

TEST_F(OutputTest, PagingPromptsAfterEveryPageAndReadsOneCharacter) {
    testsupport::ScopedTempDir dir;
    FILE* input = fopen("keys", "w+");
    ASSERT_NE(input, nullptr);
    fputs("abc", input);
    rewind(input);
    int savedStdin = dup(0);
    dup2(fileno(input), 0);
    clearerr(stdin);

    setOutputMode(OUTPUT_MODE_JSON); // paging prints no frame
    setJsonDocumentCount(1);
    setObjectPageLength(3);
    outputText() = "1\n2\n3\n4\n5\n6\n7\n";
    emitOutput();
    int next = getchar();

    dup2(savedStdin, 0);
    close(savedStdin);
    fclose(input);
    clearerr(stdin);

    EXPECT_EQ(printed(), "1\n2\n3\nPress Enter to continue \n\n4\n5\n6\nPress Enter to continue \n\n7\n");
    EXPECT_EQ(next, 'c');
    EXPECT_EQ(getJsonDocumentsLeft(), 1u);
}

TEST_F(OutputTest, PagingAtEndOfInputDoesNotWait) {
    testsupport::ScopedTempDir dir;
    FILE* input = fopen("empty", "w+");
    ASSERT_NE(input, nullptr);
    int savedStdin = dup(0);
    dup2(fileno(input), 0);
    clearerr(stdin);
    setObjectPageLength(1);
    outputText() = "a\nb\n";
    emitOutput();
    dup2(savedStdin, 0);
    close(savedStdin);
    fclose(input);
    clearerr(stdin);
    EXPECT_EQ(printed(), "a\nPress Enter to continue \n\nb\nPress Enter to continue \n\n");
}

// Paged output is printed as it is: no newline after a text document, nothing for the silent writer.
TEST_F(OutputTest, PagingAddsNoNewlineAndSilentPrintsNothing) {
    setObjectPageLength(10);
    writeElement(objectOf({{"A", 1}}));
    setOutputMode(5);
    writeElement(objectOf({{"A", 1}}));
    EXPECT_EQ(printed(), "A = 1\n");
}

TEST_F(OutputTest, AppendOperations) {
    outputText().clear();
    EXPECT_EQ(appendOutput("%d-%s", 42, "x"), 4);
    appendChar('!');
    appendRepeat('=', 3);
    appendRepeat('=', 0);
    EXPECT_EQ(appendText("end"), 3);
    EXPECT_EQ(appendOutput(currentWriter(), "%c", 'w'), 1);
    EXPECT_EQ(outputText(), "42-x!===endw");

    // a piece longer than the format buffer is appended whole
    std::string longPiece(5000, 'L');
    outputText().clear();
    EXPECT_EQ(appendOutput("<%s>", longPiece.c_str()), 5002);
    EXPECT_EQ(outputText(), "<" + longPiece + ">");
    (void)printed();
}

TEST_F(OutputTest, WriterSelectionAndSharedContainers) {
    EXPECT_NE(sharedDetailedStatus(), nullptr);
    EXPECT_NE(sharedResponseData(), nullptr);
    EXPECT_NE(sharedResponseArray(), nullptr);
    EXPECT_NE((void*)sharedDetailedStatus(), (void*)sharedResponseArray());
    Writer* text = currentWriter();
    setOutputMode(OUTPUT_MODE_JSON);
    Writer* jsonWriter = currentWriter();
    setOutputMode(0);
    Writer* silent = currentWriter();
    EXPECT_NE(text, jsonWriter);
    EXPECT_NE(text, silent);
    EXPECT_NE(jsonWriter, silent);
    registerWriters(nullptr, nullptr, nullptr);
    EXPECT_EQ(currentWriter(), nullptr);
    writeElement(objectOf({{"a", 1}})); // no writer: an empty document
    initWriters();
    EXPECT_EQ(currentWriter(), silent);
    EXPECT_EQ(printed(), "\n");
}

TEST(ConsoleSwitches, ChangeOneBitOfThePrinterMode) {
    KrPrint* printer = KrPrint::getInstance();
    u8 saved = printer->getMode();
    printer->setMode(KrPrint::MODE_CONSOLE | KrPrint::MODE_FILE_COPY);
    disableFileCopy();
    EXPECT_EQ(printer->getMode(), KrPrint::MODE_CONSOLE);
    enableFileCopy();
    EXPECT_EQ(printer->getMode(), KrPrint::MODE_CONSOLE | KrPrint::MODE_FILE_COPY);
    disableConsoleOutput();
    EXPECT_EQ(printer->getMode(), KrPrint::MODE_FILE_COPY);
    printer->setMode(saved);
}
