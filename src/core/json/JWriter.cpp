#include "core/json/JWriter.h"

#include <cstring>

#include "core/json/Output.h"
#include "core/json/ShortText.h"

namespace json {

namespace {

struct Escape {
    char byte;
    const char* text;
};

// Characters written as a backslash and a letter.
const Escape ESCAPES[] = {
    {'\b', "\\b"}, {'\t', "\\t"}, {'\n', "\\n"}, {'\f', "\\f"}, {'\r', "\\r"}, {'"', "\\\""}, {'\\', "\\\\"},
};

const char* escapeOf(unsigned char c) {
    for (const Escape& e : ESCAPES) {
        if ((unsigned char)e.byte == c) {
            return e.text;
        }
    }
    return nullptr;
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

void JWriter::indent() {
    appendRepeat('\t', depth);
}

// Writes the text up to its first NUL in double quotes. Control characters and bytes that are not
// well-formed UTF-8 become \u00XX so that any JSON reader accepts the document.
void JWriter::writeQuoted(const std::string& text) {
    appendChar('"');
    const unsigned char* p = (const unsigned char*)text.c_str();
    while (*p) {
        const char* escape = escapeOf(*p);
        if (escape) {
            appendText(escape);
            ++p;
        } else if (*p < 0x20) {
            appendOutput("\\u%04X", *p);
            ++p;
        } else if (*p < 0x80) {
            // A run of plain characters goes in with one append.
            const unsigned char* run = p;
            while (*p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\') {
                ++p;
            }
            outputText().append((const char*)run, size_t(p - run));
        } else if (u32 length = utf8SequenceLength(p)) {
            outputText().append((const char*)p, length);
            p += length;
        } else {
            appendOutput("\\u%04X", *p);
            ++p;
        }
    }
    appendChar('"');
}

void JWriter::Write(const Object& object) {
    if (object.Empty()) {
        appendText("{}");
        return;
    }
    appendText("{\n");
    ++depth;
    bool written = false;
    for (Object::const_iterator it = object.Begin(); it != object.End(); ++it) {
        const std::string& name = it->name;
        if (name == LEGACY_MESSAGE || name == BEGIN_TABLE || name == END_TABLE) {
            continue;
        }
        if (written) {
            appendText(",\n");
        }
        written = true;
        indent();
        bool amp = !name.empty() && name[name.size() - 1] == '&';
        writeQuoted(amp ? name.substr(0, name.size() - 1) : name);
        appendText(" : ");
        Write(it->element);
    }
    if (written) {
        appendChar('\n');
    }
    --depth;
    indent();
    appendChar('}');
}

void JWriter::Write(const Array& array) {
    if (array.Empty()) {
        appendText("[]");
        return;
    }
    appendText("[\n");
    ++depth;
    u32 left = array.Size();
    for (Array::const_iterator it = array.Begin(); it != array.End(); ++it) {
        indent();
        Write(*it);
        if (--left > 0) {
            appendChar(',');
        }
        appendChar('\n');
    }
    --depth;
    indent();
    appendChar(']');
}

void JWriter::Write(const String& string) {
    writeQuoted(string.Value());
}

// Always decimal: the hexadecimal flag is for the text layout.
void JWriter::Write(const Integer& integer) {
    appendText(integerText(integer.Value(), false).c_str());
}

} // namespace json
