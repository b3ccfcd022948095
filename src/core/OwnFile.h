// Opening the files the program writes (logs, the console copy, save, event, report and results files):
// no symbolic link followed at the name, no waiting on a FIFO, nothing but a regular file, close-on-exec,
// new files with mode 0600.
#pragma once

#include <cstddef>
#include <string>

#include "core/Types.h"

namespace ownfile {

// flags: O_WRONLY or O_RDWR, optionally O_CREAT, O_APPEND and O_TRUNC; O_TRUNC empties the file only
// once it is known to be a regular file. *size (when given) is the size before any emptying, of any
// file the system holds. The descriptor, or -1 when the file is refused or cannot be opened. The
// descriptor keeps O_NONBLOCK, which has no effect on a regular file.
int open(const char* path, int flags, i64* size = nullptr);

// A new file beside path, for a file that is replaced whole: its name is path with a unique suffix, put
// into *made; made as open() makes files (0600, close-on-exec, never through a link). The descriptor
// for writing, or -1.
int createBeside(const char* path, std::string* made);

// Writes all of text to the descriptor; false when a write fails.
bool writeAll(int fd, const char* text, size_t length);

// Appends the text in one open, one fstat, one write and one close. False when it was not written.
bool append(const char* path, const char* text, size_t length);

} // namespace ownfile
