// The console printer: console, paging and the output copy file.
#include "core/KrPrint.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "core/OwnFile.h"
#include "core/StrayText.h"

namespace {

const size_t kCopyBufferSize = 64 * 1024;
const int kEndSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM};

// The copy's texts and the name of their file, in static storage that the signal handlers read. The
// fill is stored after the bytes: 0 when nothing is held, otherwise the byte count plus one (texts
// without bytes still make the file, as their own open did), or kBeingWritten while a writer has
// claimed them. The name changes only while it is 0.
char copyName[PATH_MAX];
char copyBytes[kCopyBufferSize];
const int kBeingWritten = -1;
std::atomic<int> copyFill{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handlers read the fill");

// The run's side of the copy, touched only outside the signal handlers.
struct CopyRun {
    bool hooked = false;
    // Each text is written at once: after the exit's flush, or where a write past the file-size limit
    // ends the run (SIGXFSZ), so that it ends at the same text.
    bool writeThrough = false;
    // The held texts go to a file that standard output or error also writes: written at once, so the
    // two keep their order in it.
    bool batchThrough = false;
    int streams = 0;
    dev_t streamDevice[2] = {};
    ino_t streamInode[2] = {};
};

CopyRun copyRun;

// Claims the held texts before writing them, so that a handler on another thread finds none to write
// again. False when another writer has them. Only open, fstat, write, close and atomics: safe in a
// signal handler.
bool writeOut() {
    int fill = copyFill.load();
    while (fill > 0 && !copyFill.compare_exchange_weak(fill, kBeingWritten)) {
    }
    if (fill <= 0) {
        return fill == 0;
    }
    ownfile::append(copyName, copyBytes, size_t(fill - 1));
    copyFill.store(0);
    return true;
}

sigset_t endSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

// The end signals wait while this thread writes to the copy: its own handler would find the texts
// claimed and wait for itself, or end the run inside a text.
class EndSignalsHeld {
public:
    EndSignalsHeld() {
        sigset_t block = endSignalSet();
        sigprocmask(SIG_BLOCK, &block, &old_);
    }
    ~EndSignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

private:
    sigset_t old_;
};

void flushHeld() {
    if (copyFill.load() <= 0) {
        return;
    }
    EndSignalsHeld blocked;
    writeOut();
}

void onEndSignal(int signal) {
    const int saved = errno;
    if (!writeOut()) {
        // Another thread is writing them: the run ends after that write, not inside it (waited for
        // at most 2 s).
        const struct timespec step = {0, 1000000};
        for (int waited = 0; waited < 2000 && copyFill.load() == kBeingWritten; ++waited) {
            nanosleep(&step, nullptr);
        }
    }
    errno = saved;
    // The action is the default again (SA_RESETHAND): the signal ends the run as it would have.
    raise(signal);
}

void flushAtExit() {
    flushHeld();
    copyRun.writeThrough = true;
}

bool isDefaultAction(int signal) {
    struct sigaction current;
    return sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
           current.sa_handler == SIG_DFL;
}

// Installed with the first text held. A signal the run ignores or handles otherwise is left as it is.
void hookRunEnd(CopyRun& run) {
    run.hooked = true;
    std::atexit(flushAtExit);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onEndSignal;
    action.sa_mask = endSignalSet();
    action.sa_flags = SA_RESETHAND;
    for (int signal : kEndSignals) {
        if (isDefaultAction(signal)) {
            sigaction(signal, &action, nullptr);
        }
    }
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && isDefaultAction(SIGXFSZ)) {
        run.writeThrough = true;
    }
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            run.streamDevice[run.streams] = info.st_dev;
            run.streamInode[run.streams] = info.st_ino;
            ++run.streams;
        }
    }
}

bool isStandardStream(const CopyRun& run, const char* name) {
    struct stat info;
    if (run.streams == 0 || lstat(name, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    for (int i = 0; i < run.streams; ++i) {
        if (run.streamDevice[i] == info.st_dev && run.streamInode[i] == info.st_ino) {
            return true;
        }
    }
    return false;
}

void startBatch(CopyRun& run, const char* name, size_t nameLength) {
    if (!run.hooked) {
        hookRunEnd(run);
    }
    std::memcpy(copyName, name, nameLength + 1);
    run.batchThrough = run.writeThrough || isStandardStream(run, name);
}

// Up to the first NUL of the name and of the text, as a "%s" print would take them. Every write of the
// copy ends at the end of a text: runs that share the file then interleave whole texts, as they did
// when each text had its own append.
void copyText(const char* name, const char* text) {
    const size_t nameLength = std::strlen(name);
    if (nameLength >= sizeof copyName) {
        // A name the system refuses: never opened.
        return;
    }
    const size_t length = std::strlen(text);
    int fill = copyFill.load();
    if (fill > 0 && (std::strcmp(copyName, name) != 0 || size_t(fill - 1) + length > kCopyBufferSize)) {
        flushHeld();
        fill = copyFill.load();
    }
    if (fill < 0) {
        // A handler is writing the texts: the run is ending.
        return;
    }
    CopyRun& run = copyRun;
    if (fill == 0) {
        startBatch(run, name, nameLength);
    }
    if (length > kCopyBufferSize) {
        // Nothing is held: the text goes in a write of its own.
        EndSignalsHeld blocked;
        ownfile::append(copyName, text, length);
        return;
    }
    const size_t held = size_t(fill > 0 ? fill - 1 : 0);
    std::memcpy(copyBytes + held, text, length);
    // From the fill it was started on only: a handler that claimed the texts meanwhile ends the run.
    if (!copyFill.compare_exchange_strong(fill, int(held + length + 1))) {
        return;
    }
    if (held + length == kCopyBufferSize || run.batchThrough) {
        flushHeld();
    }
}

} // namespace

void flushConsoleCopy() {
    flushHeld();
}

KrPrint* KrPrint::getInstance() {
    static OsKrPrint instance;
    return &instance;
}

u8 KrPrint::setMode(u8 value) {
    if (!(value & MODE_FILE_COPY)) {
        flushConsoleCopy();
    }
    return mode = value;
}

void KrPrint::setFileName(const std::string& name) {
    if (name != fileName) {
        flushConsoleCopy();
    }
    fileName = name;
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
                    flushConsoleCopy();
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
        // A copy that cannot be written is skipped.
        copyText(fileName.c_str(), text.c_str());
    }
}
