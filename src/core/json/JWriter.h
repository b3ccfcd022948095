// Renders a document as JSON text.
#pragma once

#include <cstring>
#include <string>

#include "core/json/Writer.h"

namespace json {

// Renders a document as JSON text: one TAB per level, " : " between name and value. Members that only
// the text layout uses ("Legacy Message", "Begin Table", "End Table") are left out.
class JWriter : public VisitingWriter {
public:
    JWriter() : depth(0), used(0), calls(0) {}
    ~JWriter() override {}

    using VisitingWriter::Write;
#define JSON_KIND(T) void Write(const T&) override;
#include "core/json/ElementKinds.def"
#undef JSON_KIND

private:
    class Call;

    void put(char c) {
        if (used == sizeof buffer) {
            flush();
        }
        buffer[used++] = c;
    }
    // Inline while the buffer has room: most pieces are a few fixed bytes (" : ", ",\n", tabs).
    void put(const char* text, size_t length) {
        if (length <= sizeof buffer - used) {
            std::memcpy(buffer + used, text, length);
            used += length;
            return;
        }
        putPastBuffer(text, length);
    }
    void putPastBuffer(const char* text, size_t length);
    void putRepeated(char c, size_t count) {
        if (count <= sizeof buffer - used) {
            while (count-- > 0) {
                buffer[used++] = c;
            }
            return;
        }
        putRepeatedPastBuffer(c, count);
    }
    void putRepeatedPastBuffer(char c, size_t count);
    void flush();
    void writeQuoted(const char* text, size_t length);
    void writeUnicodeEscape(unsigned char c);

    u32 depth;
    // The text goes to the output text through this buffer, emptied when the outermost Write returns.
    char buffer[8192];
    size_t used;
    u32 calls; // Write calls under way
};

} // namespace json
