// Numbered messages: the names of the message table's rows and their printing.
#pragma once

#include <string>

#include "core/Types.h"

class FileHandle;

// The named rows of the message table: MSG_TEXT, MSG_VD_NOT_FOUND, ...
enum MessageId : u32 {
#define MSG(id, name, text) MSG_##name = id,
#define ROW(id, text)
#include "core/MessageTable.def"
#undef ROW
#undef MSG
};

// One message being printed: the id and its format from the message table.
class KrMessage {
public:
    explicit KrMessage(u32 id);
    virtual ~KrMessage();
    // The row's format, or empty when the table has no row for the id.
    const std::string& getText();
    u32 getId() const { return id; }

private:
    u32 id;
    std::string text;
};

// Format of the first row with the id, or null.
const char* findMessageFormat(u32 id);
// Number of rows in the message table (the closing 0xFFFFFFFF row included).
u32 messageTableSize();

// The text printMessage would print; empty for an id without a row.
std::string formatMessage(u32 id, ...);
// Prints a numbered message through the console printer; an id without a row prints nothing.
void printMessage(u32 id, ...);
// The same on the stray-text stream (standard error while standard output carries JSON).
void printStrayMessage(u32 id, ...);
// Writes a numbered message into an open file; 0, or -1 when the write failed.
int fprintfMessage(FileHandle* file, u32 id, ...);
