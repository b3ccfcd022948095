// The file service over the C library streams.
#include "core/FileIO.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "core/KrPrint.h"
#include "core/OwnFile.h"

namespace {

FILE* streamOf(FileHandle* file) {
    FileHandleLibStdC* handle = static_cast<FileHandleLibStdC*>(file);
    return handle ? handle->stream : nullptr;
}

// Null (with the stream closed) when the handle cannot be made.
FileHandle* handleOf(FILE* stream) {
    FileHandleLibStdC* handle = new FileHandleLibStdC(stream);
    if (!handle) {
        fclose(stream);
    }
    return handle;
}

// A stream on a descriptor of ownfile::open; null (with the descriptor closed) when it cannot be made.
FileHandle* streamHandle(int fd, const char* mode) {
    if (fd < 0) {
        return nullptr;
    }
    // Writes block as usual once the file is known to be a regular file.
    FILE* stream = fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 ? fdopen(fd, mode) : nullptr;
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    return handleOf(stream);
}

// The open flags of a stdio mode that writes ("w", "a", "r+" and their "b" and "+" forms).
int writeFlags(const char* mode) {
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags = update ? O_RDWR : O_WRONLY;
    if (mode[0] == 'w') {
        flags |= O_CREAT | O_TRUNC;
    } else if (mode[0] == 'a') {
        flags |= O_CREAT | O_APPEND;
    }
    return flags;
}

} // namespace

FileIO* FileIO::getInstance() {
    static FileIOLibStdC instance;
    return &instance;
}

FileHandle* FileIOLibStdC::open(const char* path, const char* mode) {
    flushConsoleCopy();
    if (!path || !mode) {
        return nullptr;
    }
    // A file read is opened as named; one written goes through the one safe open.
    if (mode[0] == 'r' && !std::strchr(mode, '+')) {
        FILE* stream = fopen(path, mode);
        return stream ? handleOf(stream) : nullptr;
    }
    return streamHandle(ownfile::open(path, writeFlags(mode)), mode);
}

FileHandle* FileIOLibStdC::openLog(const char* path, bool truncate) {
    return truncate ? open(path, "w") : open(path, "a");
}

i64 FileIOLibStdC::logSize(const char* path) {
    flushConsoleCopy();
    struct stat info;
    if (!path || lstat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<i64>(info.st_size);
}

FileHandle* FileIOLibStdC::openInput(const char* path) {
    flushConsoleCopy();
    if (!path) {
        return nullptr;
    }
    // O_NONBLOCK only so that opening a FIFO cannot wait for a writer; the type check follows.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    FILE* stream = fdopen(fd, "r");
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    return handleOf(stream);
}

char* FileIOLibStdC::getLine(char* buffer, int size, FileHandle* file) {
    flushConsoleCopy();
    FILE* stream = streamOf(file);
    if (!stream || !buffer || size < 2) {
        return nullptr;
    }
    int kept = 0;
    int c = EOF;
    while (kept < size - 1 && (c = getc(stream)) != EOF) {
        buffer[kept++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    if (kept == 0) {
        return nullptr;
    }
    buffer[kept] = '\0';
    if (kept == size - 1 && c != '\n') {
        while ((c = getc(stream)) != EOF && c != '\n') {
        }
    }
    return buffer;
}

int FileIOLibStdC::close(FileHandle* file) {
    flushConsoleCopy();
    FILE* stream = streamOf(file);
    if (!stream) {
        return EOF;
    }
    int rc = fclose(stream);
    delete file;
    return rc;
}

size_t FileIOLibStdC::read(void* buffer, size_t size, size_t count, FileHandle* file) {
    flushConsoleCopy();
    FILE* stream = streamOf(file);
    return stream ? fread(buffer, size, count, stream) : 0;
}

size_t FileIOLibStdC::write(const void* buffer, size_t size, size_t count, FileHandle* file) {
    flushConsoleCopy();
    FILE* stream = streamOf(file);
    return stream ? fwrite(buffer, size, count, stream) : 0;
}

int FileIOLibStdC::seek(FileHandle* file, i64 offset, int origin) {
    flushConsoleCopy();
    FILE* stream = streamOf(file);
    if (!stream) {
        return -1;
    }
    if (origin == SEEK_FROM_START) {
        origin = SEEK_SET;
    } else if (origin == SEEK_FROM_END) {
        origin = SEEK_END;
    }
    return fseeko(stream, static_cast<off_t>(offset), origin);
}

i64 FileIOLibStdC::tell(FileHandle* file) {
    flushConsoleCopy();
    FILE* stream = streamOf(file);
    return stream ? static_cast<i64>(ftello(stream)) : -1;
}

int FileIOLibStdC::printf(FileHandle* file, const char* format, ...) {
    flushConsoleCopy();
    FILE* stream = streamOf(file);
    if (!stream || !format) {
        return -1;
    }
    va_list args;
    va_start(args, format);
    int rc = vfprintf(stream, format, args);
    va_end(args);
    return rc;
}

char* FileIOLibStdC::gets(char* buffer, int size, FileHandle* file) {
    flushConsoleCopy();
    FILE* stream = streamOf(file);
    return stream ? fgets(buffer, size, stream) : nullptr;
}

int FileIOLibStdC::error(FileHandle* file) {
    FILE* stream = streamOf(file);
    return stream ? ferror(stream) : 1;
}

int FileIOLibStdC::scanf(FileHandle* file, const char* format, ...) {
    flushConsoleCopy();
    FILE* stream = streamOf(file);
    if (!stream || !format) {
        return EOF;
    }
    va_list args;
    va_start(args, format);
    int rc = vfscanf(stream, format, args);
    va_end(args);
    return rc;
}

int FileIOLibStdC::eof(FileHandle* file) {
    FILE* stream = streamOf(file);
    return stream ? feof(stream) : 1;
}

int FileIOLibStdC::remove(const char* path) {
    flushConsoleCopy();
    return ::remove(path);
}

int FileIOLibStdC::rename(const char* oldPath, const char* newPath) {
    flushConsoleCopy();
    return ::rename(oldPath, newPath);
}

namespace {

// The names the run made, and the names whose writing failed, each as an absolute name.
struct RunFiles {
    std::set<std::string> own;
    std::set<std::string> failed;
};

RunFiles& runFiles() {
    static RunFiles files;
    return files;
}

std::string absoluteName(const std::string& name) {
    char directory[PATH_MAX];
    if (name.empty() || name[0] == '/' || getcwd(directory, sizeof directory) == nullptr) {
        return name;
    }
    return std::string(directory) + "/" + name;
}

} // namespace

OutputFile::~OutputFile() {
    if (file != nullptr) {
        FileIO::getInstance()->close(file);
    }
}

FileHandle* OutputFile::open(const std::string& fileName, bool truncate) {
    FileIO* io = FileIO::getInstance();
    RunFiles& run = runFiles();
    if (file != nullptr) {
        return nullptr;
    }
    name = absoluteName(fileName);
    if (run.failed.count(name) != 0) {
        return nullptr;
    }
    const bool there = io->logSize(fileName.c_str()) >= 0;
    file = io->openLog(fileName.c_str(), truncate);
    own = file != nullptr && (truncate || !there || run.own.count(name) != 0);
    if (own) {
        run.own.insert(name);
    }
    return file;
}

int OutputFile::finish(bool written) {
    if (file == nullptr) {
        return written ? 0 : -1;
    }
    FileIO* io = FileIO::getInstance();
    // An error of an earlier write may leave nothing for the close to report.
    bool ok = written && io->error(file) == 0;
    ok = io->close(file) == 0 && ok;
    file = nullptr;
    if (ok) {
        return 0;
    }
    RunFiles& run = runFiles();
    if (own) {
        io->remove(name.c_str());
        run.own.erase(name);
    }
    run.failed.insert(name);
    return -1;
}

ReplacingFile::~ReplacingFile() {
    drop();
}

FileHandle* ReplacingFile::open(const std::string& fileName) {
    drop();
    name = fileName;
    struct stat info;
    const bool there = lstat(fileName.c_str(), &info) == 0;
    if (there ? !S_ISREG(info.st_mode) : errno != ENOENT) {
        return nullptr;
    }
    int fd = ownfile::createBeside(fileName.c_str(), &made);
    if (fd < 0) {
        return nullptr;
    }
    // The new file keeps the permissions of the one it replaces; a failure leaves it at 0600.
    if (there) {
        (void)fchmod(fd, info.st_mode & 0777);
    }
    file = streamHandle(fd, "wb");
    if (file == nullptr) {
        drop();
    }
    return file;
}

int ReplacingFile::commit() {
    if (file == nullptr) {
        return -1;
    }
    FileIO* io = FileIO::getInstance();
    FILE* stream = streamOf(file);
    // On the disk before the name moves: a write error the file system defers shows here.
    bool ok = io->error(file) == 0 && fflush(stream) == 0 && fsync(fileno(stream)) == 0;
    ok = io->close(file) == 0 && ok;
    file = nullptr;
    if (!ok || io->rename(made.c_str(), name.c_str()) != 0) {
        drop();
        return -1;
    }
    made.clear();
    return 0;
}

void ReplacingFile::drop() {
    if (file != nullptr) {
        FileIO::getInstance()->close(file);
        file = nullptr;
    }
    if (!made.empty()) {
        ::unlink(made.c_str());
        made.clear();
    }
}
