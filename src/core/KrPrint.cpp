// The console printer: console, paging and the output copy file.
#include "core/KrPrint.h"

#include <cstdio>
#include <cstring>

#include "core/OwnFile.h"
#include "core/StrayText.h"

KrPrint* KrPrint::getInstance() {
    static OsKrPrint instance;
    return &instance;
}

void OsKrPrint::print(const std::string& text) {
    if (mode & MODE_CONSOLE) {
        // While standard output carries a JSON document the console texts stand beside it.
        FILE* console = strayTextStream();
        closeStrayLine(text.c_str(), console);
        if (pageLines == 0) {
            fputs(text.c_str(), console);
        } else {
            size_t start = 0;
            while (start < text.size()) {
                size_t end = text.find('\n', start);
                size_t length = (end == std::string::npos) ? text.size() - start : end - start + 1;
                if (end != std::string::npos) {
                    ++lineCount;
                }
                fputs(text.substr(start, length).c_str(), console);
                start += length;
                if (lineCount == pageLines) {
                    fputs("Press <ENTER> to continue....\n", console);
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
