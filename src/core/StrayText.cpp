// Texts printed beside the command's own output, and the open line they may leave.
#include "core/StrayText.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "core/TextFormat.h"
#include "core/json/Output.h"

namespace {

// The stream on which a stray note left its line open, or null.
FILE* g_openLine = nullptr;

void endOpenLine(FILE* stream, const char* next) {
    if (g_openLine == stream && next && next[0] != '\0') {
        if (next[0] != '\n') {
            fputc('\n', stream);
        }
        g_openLine = nullptr;
    }
}

void writeStray(const char* text, bool leavesLineOpen) {
    FILE* stream = strayTextStream();
    endOpenLine(stream, text);
    fputs(text, stream);
    if (leavesLineOpen && text[0] != '\0' && text[std::strlen(text) - 1] != '\n') {
        g_openLine = stream;
    }
}

} // namespace

FILE* strayTextStream() {
    return getOutputMode() == OUTPUT_MODE_JSON ? stderr : stdout;
}

void printStrayText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text;
    appendFormatV(text, format, args);
    va_end(args);
    writeStray(text.c_str(), false);
}

void printStrayLineStart(const char* text) {
    writeStray(text, true);
}

void closeStrayLine(const char* next, FILE* stream) {
    endOpenLine(stream, next);
}
