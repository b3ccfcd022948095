// The message table and the printing of numbered messages.
#include "core/Messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/FileIO.h"
#include "core/KrPrint.h"
#include "core/StrayText.h"
#include "core/TableLookup.h"
#include "core/TextFormat.h"

namespace {

const CodeText messageTable[] = {
#define MSG(id, name, text) {id, text},
#define ROW(id, text) {id, text},
#include "core/MessageTable.def"
#undef ROW
#undef MSG
};

const u32 kMessageRows = sizeof(messageTable) / sizeof(messageTable[0]);

const size_t kPrintBufferSize = 2048;
const size_t kFileBufferSize = 1024;

// The row's text with the arguments as a buffer of that size would hold it: cut at the first NUL and at
// the buffer's end. False for an id without a row.
bool formatBounded(u32 id, va_list args, size_t bufferSize, std::string* text) {
    const char* format = findMessageFormat(id);
    if (!format || format[0] == '\0') {
        return false;
    }
    text->clear();
    appendFormatV(*text, format, args);
    const size_t nul = text->find('\0');
    if (nul != std::string::npos) {
        text->resize(nul);
    }
    if (text->size() > bufferSize - 1) {
        text->resize(bufferSize - 1);
    }
    return true;
}

// The rows by id in open addressing: each id's first row, in twice as many slots as rows, probed in turn
// from a slot chosen by the id's bits.
class MessageSlots {
public:
    MessageSlots() : rows() {
        for (u32 i = 0; i < kMessageRows; ++i) {
            u32 slot = slotOf(messageTable[i].code);
            while (rows[slot] != 0 && messageTable[rows[slot] - 1].code != messageTable[i].code) {
                slot = (slot + 1) % kSlots;
            }
            if (rows[slot] == 0) {
                rows[slot] = u16(i + 1); // a later row of the same id is not kept
            }
        }
    }
    const char* find(u32 id) const {
        for (u32 slot = slotOf(id); rows[slot] != 0; slot = (slot + 1) % kSlots) {
            if (messageTable[rows[slot] - 1].code == id) {
                return messageTable[rows[slot] - 1].text;
            }
        }
        return nullptr;
    }

private:
    static constexpr u32 kSlots = 2048;
    static_assert(kSlots >= 2 * kMessageRows, "MessageTable.def has more rows than half the slots: double "
                                              "kSlots and take one bit more in slotOf");
    static u32 slotOf(u32 id) {
        return (id * 2654435761u) >> 21; // the top 11 bits of the product
    }

    u16 rows[kSlots]; // row index + 1, 0 for an empty slot
};

} // namespace

const char* findMessageFormat(u32 id) {
    static const MessageSlots slots;
    return slots.find(id);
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

// Prints the message's text with the arguments on the console printer, or on the stray-text stream; an
// id without a row prints nothing.
void printFormatted(bool stray, u32 id, va_list args) {
    // One text for every message of the run: printing never prints another message meanwhile.
    static std::string text;
    if (!formatBounded(id, args, kPrintBufferSize, &text)) {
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
    formatBounded(id, args, kPrintBufferSize, &text);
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
    std::string text;
    va_list args;
    va_start(args, id);
    const bool found = formatBounded(id, args, kFileBufferSize, &text);
    va_end(args);
    if (!found) {
        return 0;
    }
    return FileIO::getInstance()->printf(file, "%s", text.c_str()) == -1 ? -1 : 0;
}
