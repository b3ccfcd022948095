// The output of object-syntax documents: the frame around them and the writer of the mode.
#include "core/json/Output.h"

#include <cstdarg>
#include <cstdio>

#include "core/KrPrint.h"
#include "core/StrayText.h"
#include "core/TextFormat.h"
#include "core/json/JWriter.h"
#include "core/json/LWriter.h"
#include "core/json/UnknownWriter.h"

namespace {

const char* const FRAME_OPENING = "{\n\"Controllers\":[\n";
const char* const FRAME_SEPARATOR = ",\n";
const char* const FRAME_CLOSING = "\n]\n}\n";
const char* const PAGE_PROMPT = "Press Enter to continue \n\n";

struct OutputState {
    u32 mode = OUTPUT_MODE_TEXT;
    u32 pageLength = 0;
    std::string text;
    u32 documentCount = 0;
    u32 documentsLeft = 0;
    // The frame's opening has been printed and its closing has not.
    bool frameOpen = false;
    json::JWriter* jsonWriter = nullptr;
    json::LWriter* textWriter = nullptr;
    json::UnknownWriter* silentWriter = nullptr;
    json::Array* detailedStatus = nullptr;
    json::Object* responseData = nullptr;
    json::Array* responseArray = nullptr;
};

OutputState& state() {
    static OutputState s;
    return s;
}

int appendFormatted(const char* format, va_list args) {
    if (!format) {
        return 0;
    }
    std::string& text = state().text;
    const size_t before = text.size();
    appendFormatV(text, format, args);
    return int(text.size() - before);
}

void printPaged(const std::string& text, u32 pageLength) {
    u32 lines = 0;
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        fputc(text[i], stdout);
        if (text[i] == '\n' && ++lines == pageLength) {
            fputs(PAGE_PROMPT, stdout);
            fflush(stdout);
            flushConsoleCopy();
            (void)getchar();
            lines = 0;
        }
    }
}

void printFramed(const std::string& text) {
    OutputState& s = state();
    // The separator goes before each later document, so the frame can be closed after any of them.
    fputs(s.frameOpen ? FRAME_SEPARATOR : FRAME_OPENING, stdout);
    s.frameOpen = true;
    fputs(text.c_str(), stdout);
    if (s.documentsLeft > 0) {
        --s.documentsLeft;
    }
}

} // namespace

void setOutputMode(u32 mode) {
    state().mode = mode;
}
u32 getOutputMode() {
    return state().mode;
}
void setObjectPageLength(u32 lines) {
    state().pageLength = lines;
}
u32 getObjectPageLength() {
    return state().pageLength;
}

void initWriters() {
    static json::JWriter jsonWriter;
    static json::UnknownWriter silentWriter;
    static json::LWriter textWriter;
    static json::Array detailedStatus;
    static json::Object responseData;
    static json::Array responseArray;
    OutputState& s = state();
    s.detailedStatus = &detailedStatus;
    s.responseData = &responseData;
    s.responseArray = &responseArray;
    registerWriters(&jsonWriter, &textWriter, &silentWriter);
}

void registerWriters(json::JWriter* jsonWriter, json::LWriter* textWriter, json::UnknownWriter* silentWriter) {
    OutputState& s = state();
    s.jsonWriter = jsonWriter;
    s.textWriter = textWriter;
    s.silentWriter = silentWriter;
}

json::Writer* currentWriter() {
    OutputState& s = state();
    if (s.mode == OUTPUT_MODE_JSON) {
        return s.jsonWriter;
    }
    if (s.mode == OUTPUT_MODE_TEXT) {
        return s.textWriter;
    }
    return s.silentWriter;
}

void writeElement(const json::Object& document) {
    state().text.clear();
    json::Writer* writer = currentWriter();
    if (writer) {
        writer->Write(document);
    }
    emitOutput();
}

void emitOutput() {
    OutputState& s = state();
    if (s.mode != OUTPUT_MODE_JSON) {
        closeStrayLine(s.text.empty() ? "\n" : s.text.c_str());
    }
    if (s.pageLength != 0) {
        printPaged(s.text, s.pageLength);
    } else if (s.mode == OUTPUT_MODE_JSON) {
        printFramed(s.text);
    } else {
        fputs(s.text.c_str(), stdout);
        fputc('\n', stdout);
    }
    fflush(stdout);
}

std::string& outputText() {
    return state().text;
}

int appendOutput(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = appendFormatted(format, args);
    va_end(args);
    return length;
}

int appendOutput(json::Writer*, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = appendFormatted(format, args);
    va_end(args);
    return length;
}

void appendChar(char c) {
    state().text.push_back(c);
}

void appendRepeat(char c, u32 count) {
    state().text.append(count, c);
}

int appendText(const char* text) {
    if (!text) {
        return 0;
    }
    std::string& out = state().text;
    size_t before = out.size();
    out.append(text);
    return int(out.size() - before);
}

void setJsonDocumentCount(u32 count) {
    state().documentCount = count;
    state().documentsLeft = count;
}

u32 getJsonDocumentCount() {
    return state().documentCount;
}
u32 getJsonDocumentsLeft() {
    return state().documentsLeft;
}

void closeJsonFrame() {
    OutputState& s = state();
    if (s.frameOpen) {
        fputs(FRAME_CLOSING, stdout);
        fflush(stdout);
        s.frameOpen = false;
    }
}

json::Array* sharedDetailedStatus() {
    return state().detailedStatus;
}
json::Object* sharedResponseData() {
    return state().responseData;
}
json::Array* sharedResponseArray() {
    return state().responseArray;
}
