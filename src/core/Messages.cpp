#include "core/Messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/FileIO.h"
#include "core/KrPrint.h"
#include "core/StrayText.h"
#include "core/TableLookup.h"

namespace {

const CodeText messageTable[] = {
#define MSG(id, name, text) {id, text},
#define ROW(id, text) {id, text},
#include "core/MessageTable.def"
#undef ROW
#undef MSG
};

const u32 kMessageRows = sizeof(messageTable) / sizeof(messageTable[0]);
static_assert(kMessageRows == 753, "message table rows");

const size_t kPrintBufferSize = 2048;
const size_t kFileBufferSize = 1024;

// Formats into a bounded buffer; a longer message is cut at the buffer's end.
void formatInto(char* buffer, size_t size, const char* format, va_list args) {
    memset(buffer, 0, size);
    vsnprintf(buffer, size, format, args);
}

} // namespace

const char* findMessageFormat(u32 id) {
    return textOfCode(messageTable, id);
}

u32 messageTableSize() {
    return kMessageRows;
}

KrMessage::KrMessage(u32 messageId) : id(messageId) {}

KrMessage::~KrMessage() {}

const std::string& KrMessage::getText() {
    const char* format = findMessageFormat(id);
    text = format ? format : "";
    return text;
}

namespace {

// The message's text with the arguments, cut to the print buffer; false for an id without a row.
bool formatted(u32 id, va_list args, std::string* text) {
    KrMessage message(id);
    std::string format = message.getText();
    if (format.empty()) {
        return false;
    }
    char buffer[kPrintBufferSize];
    formatInto(buffer, sizeof(buffer), format.c_str(), args);
    *text = buffer;
    return true;
}

// Prints the message's text with the arguments on the console printer, or on the stray-text stream; an
// id without a row prints nothing.
void printFormatted(bool stray, u32 id, va_list args) {
    std::string text;
    if (!formatted(id, args, &text)) {
        return;
    }
    if (stray) {
        printStrayText("%s", text.c_str());
    } else {
        KrPrint::getInstance()->print(text);
    }
}

} // namespace

std::string formatMessage(u32 id, ...) {
    std::string text;
    va_list args;
    va_start(args, id);
    formatted(id, args, &text);
    va_end(args);
    return text;
}

void printMessage(u32 id, ...) {
    va_list args;
    va_start(args, id);
    printFormatted(false, id, args);
    va_end(args);
}

void printStrayMessage(u32 id, ...) {
    va_list args;
    va_start(args, id);
    printFormatted(true, id, args);
    va_end(args);
}

int fprintfMessage(FileHandle* file, u32 id, ...) {
    KrMessage message(id);
    std::string format = message.getText();
    if (format.empty()) {
        return 0;
    }
    char buffer[kFileBufferSize];
    va_list args;
    va_start(args, id);
    formatInto(buffer, sizeof(buffer), format.c_str(), args);
    va_end(args);
    return FileIO::getInstance()->printf(file, "%s", buffer) == -1 ? -1 : 0;
}
