// Normalises a command line before the scan: blanks in the object path, masked object numbers.
#include "core/KarvoManager.h"

#include <cstring>

u8 maskObjectNumbers = 0;

namespace {

bool isObjectLetter(char upper) {
    return strchr("CDEFPSV", upper) != nullptr && upper != '\0';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Blanks go between the parts of the object path, which is the first word; with maskObjectNumbers
// each run of digits in the path becomes one "x". A slash in a later word (a file name) is copied as is.
int KarvoManager::normalizeCommandLine(const char* line, std::string& out) {
    if (!line) {
        return 0;
    }
    if (strstr(line, " -f ")) {
        out += line;
        return 0;
    }
    bool afterEquals = false;
    bool afterBlank = false;
    bool inPath = false;
    long lastMasked = -1;
    size_t length = strlen(line);
    for (size_t i = 0; i < length; ++i) {
        char c = line[i];
        char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (c == ' ') {
            afterBlank = true;
            out += c;
        } else if (c == '/' || c == '\\') {
            out += c;
            if (!afterEquals && !afterBlank) {
                out += ' ';
            }
            inPath = true;
        } else if (c == '=') {
            afterEquals = true;
            out += c;
        } else if (isObjectLetter(upper)) {
            out += c;
            if (!afterBlank && inPath && i + 1 < length && isDigit(line[i + 1]) && !maskObjectNumbers) {
                out += ' ';
            }
        } else if (isDigit(c) && maskObjectNumbers && !afterBlank && inPath) {
            if (lastMasked + 1 != static_cast<long>(i)) {
                out += 'x';
            }
            lastMasked = static_cast<long>(i);
        } else {
            out += c;
        }
    }
    return 0;
}
