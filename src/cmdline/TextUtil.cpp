// Text helpers of the command-line language: search, number texts and sizes in blocks.
#include "cmdline/TextUtil.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "cmdline/Scanner.h"
#include "cmdline/TokenCodes.h"
#include "core/Messages.h"
#include "core/SizeText.h"

namespace {
// Each function has its own buffer, so an intToText result survives a call to u16ToText but not a
// second intToText.
char intText[16];
char blockCountText[32];
char u16Text[16];
} // namespace

const char* findText(const char* text, const char* pattern) {
    if (!text || !pattern)
        return nullptr;
    return strstr(text, pattern);
}

// The buffer needs at least 12 bytes: "-2147483648" has 11 characters plus the terminator.
char* intToTextBuf(int value, char* buffer) {
    sprintf(buffer, "%d", value);
    return buffer;
}

const char* intToText(int value) {
    return intToTextBuf(value, intText);
}

const char* sizeToBlockText(const char* number, u16 unitToken) {
    u16 unit = SIZE_UNIT_MB;
    if (unitToken == TOKEN_SZ_GB) {
        unit = SIZE_UNIT_GB;
    } else if (unitToken == TOKEN_SZ_TB) {
        unit = SIZE_UNIT_TB;
    }
    // Preset so that all three are defined whatever the calls below leave unwritten.
    u64 whole = 0;
    u32 thousandths = 0;
    u64 blocks = 0;
    parseSizeText(number ? number : "", &whole, &thousandths);
    sizeToBlocks(unit, whole, thousandths, thousandths != 0, &blocks);
    snprintf(blockCountText, sizeof blockCountText, "%lld", (long long)blocks);
    return blockCountText;
}

u64 hexToU64(const char* text) {
    if (!text)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    // The second character is read only after a '0', so an empty text is not read past its end.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    u64 v = 0;
    for (;; ++text) {
        char c = *text;
        u64 d;
        if (c >= '0' && c <= '9') {
            d = (u64)(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            d = (u64)(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            d = (u64)(c - 'A' + 10);
        } else {
            break;
        }
        // Each digit moves the earlier ones up four bits: "1F" gives 1, then 31. Beyond 16 digits
        // the highest drop out and the last 16 remain.
        v = (v << 4) | d;
    }
    return v;
}

// Cuts in place at the first '#', so the text must be writable; without one it stays unchanged.
void cutAtHash(char* text) {
    if (!text)
        return;
    char* hash = strchr(text, '#');
    if (hash)
        *hash = 0;
}

const char* u16ToText(u16 value) {
    // Returns a literal here, leaving the buffer and any earlier result in it untouched.
    if (value == 0xFFFF)
        return "N/A";
    snprintf(u16Text, sizeof u16Text, "%d", value);
    return u16Text;
}

void objectSyntaxError(void* scanner, const char* message) {
    // Held with the echo: the line's output stream is known only once the parse is over.
    ScanSession* session = scannerSession(scanner);
    if (!session) {
        return;
    }
    // A null message asks for the standard text, which names the word last handed to the grammar.
    if (!message) {
        session->holdMessage(formatMessage(MSG_INVALID_INPUT_NEAR, session->lastText().c_str()));
        return;
    }
    session->holdMessage(std::string("\n") + message + "\n\n");
}
