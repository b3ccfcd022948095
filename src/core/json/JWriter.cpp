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

// A character that goes in as it is.
bool plainCharacter(unsigned char c) {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

void appendUnicodeEscape(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    const char text[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0x0F]};
    out.append(text, sizeof text);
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

// Writes the text up to its first NUL (and at most length bytes) in double quotes. Control characters and
// bytes that are not well-formed UTF-8 become \u00XX so that any JSON reader accepts the document.
void JWriter::writeQuoted(std::string& out, const char* text, size_t length) {
    out.push_back('"');
    const unsigned char* p = (const unsigned char*)text;
    const unsigned char* end = p + length;
    while (p < end && *p) {
        if (plainCharacter(*p)) {
            // A run of plain characters goes in with one append.
            const unsigned char* run = p;
            while (p < end && plainCharacter(*p)) {
                ++p;
            }
            out.append((const char*)run, size_t(p - run));
        } else if (char letter = escapeLetter(*p)) {
            const char escape[2] = {'\\', letter};
            out.append(escape, sizeof escape);
            ++p;
        } else if (*p < 0x80) {
            appendUnicodeEscape(out, *p);
            ++p;
        } else if (u32 sequence = utf8SequenceLength(p)) {
            // The text is a string's: a NUL follows it, so the sequence never runs past it.
            out.append((const char*)p, sequence);
            p += sequence;
        } else {
            appendUnicodeEscape(out, *p);
            ++p;
        }
    }
    out.push_back('"');
}

void JWriter::Write(const Object& object) {
    std::string& out = outputText();
    if (object.Empty()) {
        out.append("{}", 2);
        return;
    }
    out.append("{\n", 2);
    ++depth;
    bool written = false;
    for (Object::const_iterator it = object.Begin(); it != object.End(); ++it) {
        const std::string& name = it->name;
        if (textLayoutOnly(name)) {
            continue;
        }
        if (written) {
            out.append(",\n", 2);
        }
        written = true;
        out.append(depth, '\t');
        const bool amp = !name.empty() && name[name.size() - 1] == '&';
        writeQuoted(out, name.data(), amp ? name.size() - 1 : name.size());
        out.append(" : ", 3);
        Write(it->element);
    }
    if (written) {
        out.push_back('\n');
    }
    --depth;
    out.append(depth, '\t');
    out.push_back('}');
}

void JWriter::Write(const Array& array) {
    std::string& out = outputText();
    if (array.Empty()) {
        out.append("[]", 2);
        return;
    }
    out.append("[\n", 2);
    ++depth;
    u32 left = array.Size();
    for (Array::const_iterator it = array.Begin(); it != array.End(); ++it) {
        out.append(depth, '\t');
        Write(*it);
        if (--left > 0) {
            out.push_back(',');
        }
        out.push_back('\n');
    }
    --depth;
    out.append(depth, '\t');
    out.push_back(']');
}

void JWriter::Write(const String& string) {
    const std::string& value = string.Value();
    writeQuoted(outputText(), value.data(), value.size());
}

// Always decimal: the hexadecimal flag is for the text layout.
void JWriter::Write(const Integer& integer) {
    appendIntegerText(outputText(), integer.Value(), false);
}

} // namespace json
