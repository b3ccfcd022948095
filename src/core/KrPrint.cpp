#include "core/KrPrint.h"

#include <cstdio>
#include <cstring>

#include "core/OwnFile.h"

KrPrint* KrPrint::getInstance() {
    static OsKrPrint instance;
    return &instance;
}

void OsKrPrint::print(const std::string& text) {
    if (mode & MODE_CONSOLE) {
        if (pageLines == 0) {
            printf("%s", text.c_str());
        } else {
            size_t start = 0;
            while (start < text.size()) {
                size_t end = text.find('\n', start);
                size_t length = (end == std::string::npos) ? text.size() - start : end - start + 1;
                if (end != std::string::npos) {
                    ++lineCount;
                }
                printf("%s", text.substr(start, length).c_str());
                start += length;
                if (lineCount == pageLines) {
                    puts("Press <ENTER> to continue....");
                    char key;
                    if (scanf("%c", &key) == EOF) {
                        clearerr(stdin);
                    }
                    lineCount = 0;
                }
            }
        }
    }
    if (mode & MODE_FILE_COPY) {
        // Up to the first NUL, as a "%s" print would; a copy that cannot be written is skipped.
        ownfile::append(fileName.c_str(), text.c_str(), std::strlen(text.c_str()));
    }
}
