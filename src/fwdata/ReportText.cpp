#include "fwdata/ReportText.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/SizeText.h"

void appendHexBytes(std::string& out, const u8* bytes, u32 count) {
    static const char kDigits[] = "0123456789abcdef";
    const size_t start = out.size();
    out.resize(start + size_t(count) * 3);
    char* p = &out[start];
    for (u32 i = 0; i < count; ++i) {
        *p++ = kDigits[bytes[i] >> 4];
        *p++ = kDigits[bytes[i] & 0x0F];
        *p++ = ' ';
    }
}

void appendf(std::string& out, const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        out.append(big.data(), static_cast<size_t>(n));
    }
    va_end(again);
}

std::string printableText(const void* bytes, u32 count) {
    const u8* p = static_cast<const u8*>(bytes);
    std::string text;
    for (u32 i = 0; i < count; ++i) {
        text += std::isprint(p[i]) ? static_cast<char>(p[i]) : ' ';
    }
    return text;
}

std::string rawChars(const void* bytes, u32 count) {
    const u8* p = static_cast<const u8*>(bytes);
    std::string text;
    for (u32 i = 0; i < count; ++i) {
        if (p[i] != 0) {
            text += static_cast<char>(p[i]);
        }
    }
    return text;
}

