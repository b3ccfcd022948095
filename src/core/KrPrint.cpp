#include "core/KrPrint.h"

#include <cstdio>

#include "core/FileIO.h"
#include "core/StrayText.h"

KrPrint* KrPrint::getInstance() {
    static OsKrPrint instance;
    return &instance;
}

void OsKrPrint::print(const std::string& text) {
    if (mode & MODE_CONSOLE) {
        closeStrayLine(text.c_str());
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
        FileIO* io = FileIO::getInstance();
        FileHandle* file = io->openLog(fileName.c_str(), false);
        if (file) {
            io->printf(file, "%s", text.c_str());
            io->close(file);
        }
    }
}
