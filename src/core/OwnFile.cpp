// Opening the files the program writes (logs, the console copy, save, event, report and results files).
#include "core/OwnFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A file of 2 GiB or more, an inode number past 32 bits or a stamp after 2038 would fail the fstat.
static_assert(sizeof(off_t) == 8 && sizeof(ino_t) == 8 && sizeof(time_t) == 8, "64-bit files and times");

namespace ownfile {

int open(const char* path, int flags, i64* size) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    const bool truncate = (flags & O_TRUNC) != 0;
    // O_NONBLOCK only so that a FIFO without a reader fails instead of waiting; the type check follows.
    int fd = ::open(path, (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    if (size) {
        *size = static_cast<i64>(info.st_size);
    }
    if (truncate && info.st_size != 0 && ftruncate(fd, 0) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

int createBeside(const char* path, std::string* made) {
    if (!path || !made) {
        errno = EINVAL;
        return -1;
    }
    // mkostemp creates with O_EXCL and mode 0600: a link planted at the name is never followed.
    const std::string pattern = std::string(path) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
        made->assign(name.data());
    }
    return fd;
}

bool writeAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, text, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        text += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool append(const char* path, const char* text, size_t length) {
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND);
    if (fd < 0) {
        return false;
    }
    bool written = writeAll(fd, text, length);
    return ::close(fd) == 0 && written;
}

} // namespace ownfile
