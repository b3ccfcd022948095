#include "core/FileIO.h"

#include <cstdarg>

namespace {

FILE* streamOf(FileHandle* file) {
    FileHandleLibStdC* handle = static_cast<FileHandleLibStdC*>(file);
    return handle ? handle->stream : nullptr;
}

} // namespace

FileIO* FileIO::getInstance() {
    static FileIOLibStdC instance;
    return &instance;
}

FileHandle* FileIOLibStdC::open(const char* path, const char* mode) {
    if (!path || !mode) {
        return nullptr;
    }
    FILE* stream = fopen(path, mode);
    if (!stream) {
        return nullptr;
    }
    FileHandleLibStdC* handle = new FileHandleLibStdC(stream);
    if (!handle) {
        fclose(stream);
    }
    return handle;
}

int FileIOLibStdC::close(FileHandle* file) {
    FILE* stream = streamOf(file);
    if (!stream) {
        return EOF;
    }
    int rc = fclose(stream);
    delete file;
    return rc;
}

size_t FileIOLibStdC::read(void* buffer, size_t size, size_t count, FileHandle* file) {
    FILE* stream = streamOf(file);
    return stream ? fread(buffer, size, count, stream) : 0;
}

size_t FileIOLibStdC::write(const void* buffer, size_t size, size_t count, FileHandle* file) {
    FILE* stream = streamOf(file);
    return stream ? fwrite(buffer, size, count, stream) : 0;
}

int FileIOLibStdC::seek(FileHandle* file, i32 offset, int origin) {
    FILE* stream = streamOf(file);
    if (!stream) {
        return -1;
    }
    if (origin == SEEK_FROM_START) {
        origin = SEEK_SET;
    } else if (origin == SEEK_FROM_END) {
        origin = SEEK_END;
    }
    return fseek(stream, offset, origin);
}

long FileIOLibStdC::tell(FileHandle* file) {
    FILE* stream = streamOf(file);
    return stream ? ftell(stream) : -1L;
}

int FileIOLibStdC::printf(FileHandle* file, const char* format, ...) {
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
    FILE* stream = streamOf(file);
    return stream ? fgets(buffer, size, stream) : nullptr;
}

int FileIOLibStdC::error(FileHandle* file) {
    FILE* stream = streamOf(file);
    return stream ? ferror(stream) : 1;
}

int FileIOLibStdC::scanf(FileHandle* file, const char* format, ...) {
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
    return ::remove(path);
}

int FileIOLibStdC::rename(const char* oldPath, const char* newPath) {
    return ::rename(oldPath, newPath);
}
