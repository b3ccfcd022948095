// The file service through which the program's own files go.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "core/Types.h"

// An open file of the file service.
class FileHandle {
public:
    virtual ~FileHandle() {}
};

// The file service through which the program's own files go.
class FileIO {
public:
    enum { SEEK_FROM_START = -2, SEEK_FROM_END = -1 };

    static FileIO* getInstance();

    // Null when the file cannot be opened. A mode that writes opens as ownfile::open does (no link
    // followed at the name, regular files only, never blocking on a FIFO, new files with mode 0600).
    virtual FileHandle* open(const char* path, const char* mode) = 0;
    // A file the program writes: appended to ("a"), or emptied when truncate is set ("w").
    virtual FileHandle* openLog(const char* path, bool truncate) = 0;
    // Size of the regular file of that name (a link is not followed); -1 for anything else.
    virtual i64 logSize(const char* path) = 0;
    // An input file for reading; null unless it is a regular file. Never blocks on a FIFO.
    virtual FileHandle* openInput(const char* path) = 0;
    // The next line, at most size - 1 characters with its line break, into buffer; the rest of a longer
    // line is read past and dropped. Null at the end of the file.
    virtual char* getLine(char* buffer, int size, FileHandle* file) = 0;
    // Closes the stream and deletes the handle.
    virtual int close(FileHandle* file) = 0;
    virtual size_t read(void* buffer, size_t size, size_t count, FileHandle* file) = 0;
    virtual size_t write(const void* buffer, size_t size, size_t count, FileHandle* file) = 0;
    // Origin -2 is from the start, -1 from the end; other values go to fseeko unchanged.
    virtual int seek(FileHandle* file, i64 offset, int origin) = 0;
    // The position, -1 on failure.
    virtual i64 tell(FileHandle* file) = 0;
    __attribute__((format(printf, 3, 4))) virtual int printf(FileHandle* file, const char* format, ...) = 0;
    virtual char* gets(char* buffer, int size, FileHandle* file) = 0;
    virtual int error(FileHandle* file) = 0;
    __attribute__((format(scanf, 3, 4))) virtual int scanf(FileHandle* file, const char* format, ...) = 0;
    virtual int eof(FileHandle* file) = 0;
    virtual int remove(const char* path) = 0;
    virtual int rename(const char* oldPath, const char* newPath) = 0;
    virtual ~FileIO() {}
};

class FileHandleLibStdC : public FileHandle {
public:
    explicit FileHandleLibStdC(FILE* s) : stream(s) {}
    FILE* stream;
};

class FileIOLibStdC : public FileIO {
public:
    FileHandle* open(const char* path, const char* mode) override;
    FileHandle* openLog(const char* path, bool truncate) override;
    i64 logSize(const char* path) override;
    FileHandle* openInput(const char* path) override;
    char* getLine(char* buffer, int size, FileHandle* file) override;
    int close(FileHandle* file) override;
    size_t read(void* buffer, size_t size, size_t count, FileHandle* file) override;
    size_t write(const void* buffer, size_t size, size_t count, FileHandle* file) override;
    int seek(FileHandle* file, i64 offset, int origin) override;
    i64 tell(FileHandle* file) override;
    __attribute__((format(printf, 3, 4))) int printf(FileHandle* file, const char* format, ...) override;
    char* gets(char* buffer, int size, FileHandle* file) override;
    int error(FileHandle* file) override;
    __attribute__((format(scanf, 3, 4))) int scanf(FileHandle* file, const char* format, ...) override;
    int eof(FileHandle* file) override;
    int remove(const char* path) override;
    int rename(const char* oldPath, const char* newPath) override;
};

// A file a command writes for the user (summary, event, capture and results files), opened as
// FileIO::openLog opens it. The file is the run's own when the run made it: it was not there, or was
// emptied, when the run first opened that name. A failed write or close removes the run's own file; a
// file that was there and is appended to keeps what it held. Once a name failed, the run opens it no
// more, so no later part of the run leaves a file that lacks the failed part.
class OutputFile {
public:
    OutputFile() : file(nullptr), own(false) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A file not finished is closed as it stands.
    ~OutputFile();

    // The open file, or null when the name cannot be opened.
    FileHandle* open(const std::string& name, bool truncate);
    FileHandle* handle() const { return file; }
    // Closes the file: 0 when written is set and every write and the close succeeded (also when no file
    // is open); else -1, the run's own file removed.
    int finish(bool written = true);

private:
    std::string name;
    FileHandle* file;
    bool own;
};

// A file written whole or not at all: the writes go to a new file beside the name, which replaces the
// name only once every write and the close succeeded; until then a file of that name stays as it was.
// The new file keeps the permissions of the one it replaces. A name that is there as anything but a
// regular file is refused, as FileIO::open refuses it.
class ReplacingFile {
public:
    ReplacingFile() : file(nullptr) {}
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // The new file of one not committed is removed.
    ~ReplacingFile();

    // The new file, or null when it cannot be made.
    FileHandle* open(const std::string& name);
    // 0 once the written file has replaced the name; else -1, the new file removed.
    int commit();

private:
    void drop();

    std::string name;
    std::string made;
    FileHandle* file;
};
