// Text pieces the legacy drive and virtual-drive reports share.
#include "fwdata/ReportText.h"

#include <cctype>
#include <cstdarg>

#include "core/SizeText.h"
#include "core/TextFormat.h"

// Turns raw bytes and printf arguments into report text. The two append functions extend the
// caller's string, while printableText and rawChars return a new one.
void appendHexBytes(std::string& out, const u8* bytes, u32 count) {
    static const char kDigits[] = "0123456789abcdef";
    const size_t start = out.size();
    // Three characters a byte are reserved up front and filled in place: 1F A0 becomes "1f a0 ",
    // with the trailing blank kept.
    out.resize(start + size_t(count) * 3);
    char* p = &out[start];
    for (u32 i = 0; i < count; ++i) {
        *p++ = kDigits[bytes[i] >> 4];
        *p++ = kDigits[bytes[i] & 0x0F];
        *p++ = ' ';
    }
}

void appendf(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendFormatV(out, format, args);
    va_end(args);
}

std::string printableText(const void* bytes, u32 count) {
    const u8* p = static_cast<const u8*>(bytes);
    std::string text(count, ' ');
    for (u32 i = 0; i < count; ++i) {
        // The bytes are unsigned, so values from 0x80 up reach isprint as the non-negative numbers
        // it requires.
        if (std::isprint(p[i])) {
            text[i] = static_cast<char>(p[i]);
        }
    }
    return text;
}

std::string rawChars(const void* bytes, u32 count) {
    const u8* p = static_cast<const u8*>(bytes);
    std::string text;
    text.reserve(count);
    for (u32 i = 0; i < count; ++i) {
        if (p[i] != 0) {
            text += static_cast<char>(p[i]);
        }
    }
    return text;
}

