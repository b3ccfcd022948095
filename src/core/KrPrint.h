// Console printer of legacy output: console, paging and the output copy file.
#pragma once

#include <string>

#include "core/Types.h"

// Console printer of legacy output: console, paging and the output copy file.
class KrPrint {
public:
    enum : u8 { MODE_CONSOLE = 1, MODE_FILE_COPY = 2 };

    static KrPrint* getInstance();

    virtual void print(const std::string& text) = 0;
    virtual u8 getMode() const { return mode; }
    // Switching the copy off writes out what it holds.
    virtual u8 setMode(u8 value);
    virtual u8 getPageLines() const { return pageLines; }
    virtual u8 setPageLines(u8 value) { return pageLines = value; }
    virtual std::string getFileName() const { return fileName; }
    // A new name writes out what the copy holds for the old one.
    virtual void setFileName(const std::string& name);
    virtual u16 getLineCount() const { return lineCount; }
    virtual void setLineCount(u16 value) { lineCount = value; }
    virtual ~KrPrint() {}

protected:
    KrPrint() : mode(3), pageLines(0), lineCount(0), fileName("QuelSAS.log") {}

    u8 mode;
    u8 pageLines;
    u16 lineCount;
    std::string fileName;
};

class OsKrPrint : public KrPrint {
public:
    OsKrPrint() {}
    void print(const std::string& text) override;
};

// The texts of the copy file are gathered and appended in one open (no link followed, regular files only,
// 0600 for a new file) when 64 KiB are held or the next text would not fit (a longer text is appended
// alone; no text is split), and wherever the file may be read or written by other means: this writes them
// out now. Called before every other file write, log line, prompt and wait of the run, and at its end; the
// run's exit and SIGHUP, SIGINT, SIGPIPE and SIGTERM write them too. A copy file that cannot be opened then
// is skipped for those texts.
void flushConsoleCopy();
