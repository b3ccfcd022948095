// Runs the object-syntax grammar on one line and describes what it recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cmdline/ObclParse.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/Scanner.h"
#include "core/KrPrint.h"
#include "support/TestSupport.h"

namespace obtest {

// The recorded object list as "key=text|key=text|...".
inline std::string describe(CmdObject& command) {
    std::string out;
    ObjectListView view(command.getObjectList());
    for (u32 i = 0; i < view.getCount(); ++i) {
        KeyValue* entry = view.getAt(i);
        if (!out.empty()) {
            out += "|";
        }
        out += std::to_string(entry->getKey()) + "=" + entry->getValue();
    }
    return out;
}

// "key=text" of every entry, one string each (for long lists).
inline std::vector<std::string> entries(CmdObject& command) {
    std::vector<std::string> out;
    ObjectListView view(command.getObjectList());
    for (u32 i = 0; i < view.getCount(); ++i) {
        KeyValue* entry = view.getAt(i);
        out.push_back(std::to_string(entry->getKey()) + "=" + entry->getValue());
    }
    return out;
}

// The entries the parses of a test recorded: the test's command objects only point to them, so they go
// when the test is over.
class TestEntries : public testing::EmptyTestEventListener {
public:
    static void take(CmdObject& command, u32 from) { held()->take(command.getObjectList(), from); }
    void OnTestEnd(const testing::TestInfo&) override { held().reset(new RecordedEntries()); }

private:
    static std::unique_ptr<RecordedEntries>& held() {
        static std::unique_ptr<RecordedEntries> entries(new RecordedEntries());
        return entries;
    }
};

inline const bool testEntriesListening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TestEntries());
    return true;
}();

struct ParseResult {
    int status;          // parseObjectSyntax: 0, 1 or 2
    std::string printed; // what the parse wrote to the console, the held syntax error included
};

// Starts every parse from the process-wide state of a fresh run.
inline void resetParseState() {
    resetScannerState();
    resetObclParserState();
    KrPrint::getInstance()->setMode(KrPrint::MODE_CONSOLE);
}

// The object attempt as the parse driver makes it, on a line written as the normaliser leaves it.
inline ParseResult parseObject(const std::string& line, CmdObject& command) {
    resetParseState();
    objectSyntaxMode = 1;
    ScanSession session;
    session.startInput(line.c_str());
    void* scanner = nullptr;
    createScanner(&session, &scanner);
    setObclCommandObject(&command);
    const u32 before = command.getObjectList()->size();
    testing::internal::CaptureStdout();
    int status = parseObjectSyntax(scanner);
    session.releaseHeld(stdout);
    TestEntries::take(command, before);
    std::fflush(stdout);
    std::string printed = testing::internal::GetCapturedStdout();
    destroyScanner(scanner);
    return {status, printed};
}

// A comma-separated list of count numbers starting at first.
inline std::string numberList(int count, int first = 0) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += (i ? "," : "") + std::to_string(first + i);
    }
    return out;
}

// count copies of item separated by blanks.
inline std::string repeated(const std::string& item, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += item + " ";
    }
    return out;
}

// One accepted line of a family table.
struct FormCase {
    const char* line;
    u16 command;
    u16 sub;
    const char* recorded;
    u32 outputMode;
    u32 pageLength;
};

inline void PrintTo(const FormCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class FormTest : public testing::TestWithParam<FormCase> {};

inline void checkForm(const FormCase& c) {
    CmdObject command;
    ParseResult r = parseObject(c.line, command);
    EXPECT_EQ(0, r.status) << r.printed;
    EXPECT_EQ("", r.printed);
    EXPECT_EQ(c.command, command.getCommandId());
    EXPECT_EQ(c.sub, command.getSubCommandId());
    EXPECT_EQ(std::string(c.recorded), describe(command));
    EXPECT_EQ(c.outputMode, command.getOutputMode());
    EXPECT_EQ(c.pageLength, command.getPageLength());
    EXPECT_EQ(1, command.isObjectSyntax());
}

// One refused line and the message it prints.
struct RefusalCase {
    const char* line;
    int status;
    const char* message; // the text between the framing line breaks
};

inline void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

inline std::string framed(const std::string& message) {
    return "\n" + message + "\n\n";
}

inline void checkRefusal(const RefusalCase& c) {
    CmdObject command;
    ParseResult r = parseObject(c.line, command);
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ(framed(c.message), r.printed);
}

} // namespace obtest
