// Renders a document as JSON text.
#include "core/json/JWriter.h"

#include <cstring>

#include "core/json/Output.h"
#include "core/json/ShortText.h"

namespace json {

namespace {

// The letter after the backslash of a character written as a backslash and a letter; 0 for others.
char escapeLetter(unsigned char c) {
    switch (c) {
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\f':
        return 'f';
    case '\r':
        return 'r';
    case '"':
        return '"';
    case '\\':
        return '\\';
    default:
        return 0;
    }
}

// The characters that go in as they are: printable ASCII but the double quote and the backslash.
struct PlainCharacters {
    bool plain[256];
    constexpr PlainCharacters() : plain() {
        for (int c = 0x20; c < 0x80; ++c) {
            plain[c] = c != '"' && c != '\\';
        }
    }
};
constexpr PlainCharacters kPlain;

bool plainCharacter(unsigned char c) {
    return kPlain.plain[c];
}

// The members only the text layout uses.
bool textLayoutOnly(const std::string& name) {
    switch (name.size()) {
    case 14:
        return name == LEGACY_MESSAGE;
    case 11:
        return name == BEGIN_TABLE;
    case 9:
        return name == END_TABLE;
    default:
        return false;
    }
}

// Length of the well-formed UTF-8 sequence that starts with a byte above 127, or 0 when there is none.
u32 utf8SequenceLength(const unsigned char* p) {
    unsigned char lead = p[0];
    u32 trailing;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        if (lead == 0xE0) {
            low = 0xA0; // no overlong forms
        } else if (lead == 0xED) {
            high = 0x9F; // no surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F; // nothing above U+10FFFF
        }
    } else {
        return 0;
    }
    if (p[1] < low || p[1] > high) {
        return 0;
    }
    for (u32 i = 2; i <= trailing; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return trailing + 1;
}

} // namespace

// Counts the Write calls under way; the outermost one empties the buffer into the output text.
class JWriter::Call {
public:
    explicit Call(JWriter& writer) : writer(writer) { ++writer.calls; }
    ~Call() {
        if (--writer.calls == 0) {
            writer.flush();
        }
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

private:
    JWriter& writer;
};

void JWriter::flush() {
    outputText().append(buffer, used);
    used = 0;
}

void JWriter::putPastBuffer(const char* text, size_t length) {
    flush();
    if (length > sizeof buffer) {
        outputText().append(text, length);
        return;
    }
    std::memcpy(buffer + used, text, length);
    used += length;
}

void JWriter::putRepeatedPastBuffer(char c, size_t count) {
    while (count > 0) {
        if (used == sizeof buffer) {
            flush();
        }
        size_t n = count < sizeof buffer - used ? count : sizeof buffer - used;
        std::memset(buffer + used, c, n);
        used += n;
        count -= n;
    }
}

void JWriter::writeUnicodeEscape(unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    const char text[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0x0F]};
    put(text, sizeof text);
}

// Writes the text up to its first NUL (and at most length bytes) in double quotes. Control characters and
// bytes that are not well-formed UTF-8 become \u00XX so that any JSON reader accepts the document.
void JWriter::writeQuoted(const char* text, size_t length) {
    put('"');
    const unsigned char* p = (const unsigned char*)text;
    const unsigned char* end = p + length;
    while (p < end && *p) {
        if (plainCharacter(*p)) {
            // A run of plain characters goes in with one copy.
            const unsigned char* run = p;
            while (p < end && plainCharacter(*p)) {
                ++p;
            }
            put((const char*)run, size_t(p - run));
        } else if (char letter = escapeLetter(*p)) {
            const char escape[2] = {'\\', letter};
            put(escape, sizeof escape);
            ++p;
        } else if (*p < 0x80) {
            writeUnicodeEscape(*p);
            ++p;
        } else if (u32 sequence = utf8SequenceLength(p)) {
            // The text is a string's: a NUL follows it, so the sequence never runs past it.
            put((const char*)p, sequence);
            p += sequence;
        } else {
            writeUnicodeEscape(*p);
            ++p;
        }
    }
    put('"');
}

void JWriter::Write(const Object& object) {
    Call call(*this);
    if (object.Empty()) {
        put("{}", 2);
        return;
    }
    put("{\n", 2);
    ++depth;
    bool written = false;
    for (Object::const_iterator it = object.Begin(); it != object.End(); ++it) {
        const std::string& name = it->name;
        if (textLayoutOnly(name)) {
            continue;
        }
        if (written) {
            put(",\n", 2);
        }
        written = true;
        putRepeated('\t', depth);
        const bool amp = !name.empty() && name[name.size() - 1] == '&';
        writeQuoted(name.data(), amp ? name.size() - 1 : name.size());
        put(" : ", 3);
        Write(it->element);
    }
    if (written) {
        put('\n');
    }
    --depth;
    putRepeated('\t', depth);
    put('}');
}

void JWriter::Write(const Array& array) {
    Call call(*this);
    if (array.Empty()) {
        put("[]", 2);
        return;
    }
    put("[\n", 2);
    ++depth;
    u32 left = array.Size();
    for (Array::const_iterator it = array.Begin(); it != array.End(); ++it) {
        putRepeated('\t', depth);
        Write(*it);
        if (--left > 0) {
            put(',');
        }
        put('\n');
    }
    --depth;
    putRepeated('\t', depth);
    put(']');
}

void JWriter::Write(const String& string) {
    Call call(*this);
    const std::string& value = string.Value();
    writeQuoted(value.data(), value.size());
}

// Always decimal: the hexadecimal flag is for the text layout.
void JWriter::Write(const Integer& integer) {
    Call call(*this);
    std::string text;
    appendIntegerText(text, integer.Value(), false);
    put(text.data(), text.size());
}

void JWriter::Write(const Number& number) {
    Call call(*this);
    const std::string text = numberText(number.Value());
    put(text.data(), text.size());
}

void JWriter::Write(const bool& boolean) {
    Call call(*this);
    put(boolean ? "true" : "false", boolean ? 4 : 5);
}

void JWriter::Write(const Null&) {
    Call call(*this);
    put("null", 4);
}

} // namespace json
