// The lock of a state file: a short flock for each packet that changes the machine, keeps it or ends
// that keeping, and a record of the run that keeps the machine between two packets, which the other
// runs judge by its process instead of waiting on it.
#include "state_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace sim {

namespace {

constexpr int64_t kMs = 1000000;
// At most this many waiting changes are recorded; more wait unrecorded.
constexpr size_t kMostWaits = 64;
// The longest pause between two tries of the flock.
constexpr long kMostPauseNs = 20 * kMs;
// How often a try opens the lock file anew when the path no longer names the file it locked.
constexpr int kMostReopens = 8;
// A text of /proc that says nothing: empty, or not of its form.
constexpr int kNothingSaid = -1;

// "EACCES" and the like, or the number where the C library has no name for it.
std::string errnoName(int e) {
    const char* name = strerrorname_np(e);
    return name ? name : std::to_string(e);
}

// "PID (NAME) STATE ..." of /proc/PID/stat or /proc/PID/task/TID/stat: the state letter and the
// start time. 0, else why not: the error of the open or the read, or kNothingSaid. The name may hold
// blanks and parentheses.
int readStat(const char* path, char* state, uint64_t* start) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    char text[1024];
    const ssize_t n = read(fd, text, sizeof text - 1);
    const int readError = n < 0 ? errno : 0;
    ::close(fd);
    if (n < 0) {
        return readError;
    }
    text[n] = '\0';
    const char* at = n > 0 ? std::strrchr(text, ')') : nullptr;
    if (!at || at[1] != ' ' || !at[2]) {
        return kNothingSaid;
    }
    *state = at[2];
    if (start) {
        // The start time is field 22; the state is field 3.
        const char* p = at + 2;
        for (int field = 3; field < 22 && p; ++field) {
            p = std::strchr(p, ' ');
            p = p ? p + 1 : nullptr;
        }
        *start = p ? std::strtoull(p, nullptr, 10) : 0;
    }
    return 0;
}

// How long before now the time lies, in nanoseconds, without overflow whatever the time: a time
// ahead of the clock (written by hand, or on another clock) counts as long past, and so does one
// before any the clock gives.
uint64_t ageNs(int64_t now, int64_t at) {
    return at > now ? UINT64_MAX : uint64_t(now) - uint64_t(at);
}

// A look at the lock file's path that finds no file: none there, or no folder on the way.
bool noSuchFile(int e) {
    return e == ENOENT || e == ENOTDIR;
}

// A failed write of the lock file's text that no other run's letting go of the lock clears: the run's
// own file-size limit, a full disk or quota, a file system read-only or failing. A change's write-back
// needs more room on the same file system, so it could not be done either.
bool waitingCannotClear(int e) {
    return e == EFBIG || e == ENOSPC || e == EDQUOT || e == EROFS || e == EIO;
}

std::string statPath(int64_t pid) {
    return "/proc/" + std::to_string(pid) + "/stat";
}

bool workingLetter(char state) {
    return state == 'R' || state == 'D';
}

// Whether the run is gone, from what a look at its /proc/PID/stat found; a failure that names no
// missing process says nothing of it.
bool goneBy(int failed, char state, uint64_t started, uint64_t start) {
    if (failed) {
        return failed == ENOENT || failed == ESRCH;
    }
    return (start && started != start) || state == 'Z' || state == 'X';
}

bool runGone(int64_t pid, uint64_t start) {
    char state = 0;
    uint64_t started = 0;
    const int failed = readStat(statPath(pid).c_str(), &state, &started);
    return goneBy(failed, state, started, start);
}

} // namespace

LockRecord LockRecord::parse(const std::string& text) {
    LockRecord rec;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind;
        Run run;
        in >> kind >> run.pid >> run.start >> run.serial >> run.at;
        if (kind == "wait") {
            in >> run.seen;
        }
        if (in.fail() || run.pid <= 0) {
            continue;
        }
        if (kind == "keep" && !rec.kept) {
            rec.kept = true;
            rec.keeper = run;
        } else if (kind == "wait" && rec.waits.size() < kMostWaits) {
            rec.waits.push_back(run);
        }
    }
    return rec;
}

std::string LockRecord::text() const {
    std::string out;
    char line[160];
    if (kept) {
        std::snprintf(line, sizeof line, "keep %lld %llu %llu %lld\n", (long long)keeper.pid,
                      (unsigned long long)keeper.start, (unsigned long long)keeper.serial,
                      (long long)keeper.at);
        out += line;
    }
    for (const Run& w : waits) {
        std::snprintf(line, sizeof line, "wait %lld %llu %llu %lld %lld\n", (long long)w.pid,
                      (unsigned long long)w.start, (unsigned long long)w.serial, (long long)w.at,
                      (long long)w.seen);
        out += line;
    }
    return out;
}

uint64_t processStart(int64_t pid) {
    char state = 0;
    uint64_t start = 0;
    return readStat(statPath(pid).c_str(), &state, &start) == 0 ? start : 0;
}

uint64_t processStart() {
    // Looked up anew in a child of a fork.
    static pid_t of = 0;
    static uint64_t start = 0;
    if (of != getpid()) {
        of = getpid();
        start = processStart(of);
    }
    return start;
}

RunState judgeRun(int64_t pid, uint64_t start) {
    char state = 0;
    uint64_t started = 0;
    const int failed = readStat(statPath(pid).c_str(), &state, &started);
    if (goneBy(failed, state, started, start)) {
        return RunState::Gone;
    }
    if (failed) {
        return RunState::Waiting;
    }
    const std::string tasksPath = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(tasksPath.c_str());
    if (!tasks) {
        // The main thread stands for the process.
        return workingLetter(state) ? RunState::Working : RunState::Waiting;
    }
    bool working = false;
    while (const dirent* e = readdir(tasks)) {
        if (e->d_name[0] == '.') {
            continue;
        }
        const std::string task = tasksPath + "/" + e->d_name + "/stat";
        char letter = 0;
        if (readStat(task.c_str(), &letter, nullptr) == 0 && workingLetter(letter)) {
            working = true;
            break;
        }
    }
    closedir(tasks);
    return working ? RunState::Working : RunState::Waiting;
}

void StateLock::setState(const std::string& statePath) {
    const std::string path = statePath + ".lock";
    if (path == path_) {
        return;
    }
    if (hasFlock_) {
        release(false);
    }
    endKeeping();
    close();
    path_ = path;
    keeping_ = false;
}

void StateLock::endKeeping() {
    if (!keeping_ || fd_ < 0 || openedBy_ != getpid()) {
        keeping_ = false;
        return;
    }
    // Tried a few times only: a run that cannot clear it is judged by the others.
    for (int tries = 0; tries < 20; ++tries) {
        const Try t = tryFlock();
        if (t == Try::Taken) {
            release(false);
            return;
        }
        if (t == Try::Failed) {
            break;
        }
        timespec pause{0, kMs};
        nanosleep(&pause, nullptr);
    }
    keeping_ = false;
}

void StateLock::close() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
}

bool StateLock::open() {
    unlocked_ = false;
    why_.clear();
    if (fd_ >= 0 && openedBy_ == getpid()) {
        return true;
    }
    close();
    openedBy_ = getpid();
    struct stat st;
    for (int tries = 0; tries < 8; ++tries) {
        if (lstat(path_.c_str(), &st) != 0) {
            if (!noSuchFile(errno)) {
                return lookFailed(errno);
            }
            const int fd =
                ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST) {
                continue;
            }
            if (fd < 0) {
                // No lock file and none can be made: the folder cannot be written, nor the state.
                unlocked_ = true;
                return false;
            }
            if (fstat(fd, &st) != 0) {
                return lookFailed(errno, fd);
            }
            fd_ = fd;
            device_ = uint64_t(st.st_dev);
            inode_ = uint64_t(st.st_ino);
            return true;
        }
        // Nothing planted is followed or written: a link, a folder, a device, another user's file or
        // one with other names is no lock.
        if (S_ISLNK(st.st_mode)) {
            why_ = "lock-link";
        } else if (S_ISDIR(st.st_mode)) {
            why_ = "lock-folder";
        } else if (!S_ISREG(st.st_mode)) {
            why_ = "lock-not-a-file";
        } else if (st.st_uid != geteuid()) {
            why_ = "lock-owner";
        } else if (st.st_nlink != 1) {
            why_ = "lock-links";
        }
        if (!why_.empty()) {
            return false;
        }
        const int fd = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            continue;
        }
        if (fd < 0) {
            why_ = "lock-open-" + errnoName(errno);
            return false;
        }
        struct stat opened;
        if (fstat(fd, &opened) != 0) {
            return lookFailed(errno, fd);
        }
        if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        device_ = uint64_t(st.st_dev);
        inode_ = uint64_t(st.st_ino);
        return true;
    }
    why_ = "lock-replaced";
    return false;
}

bool StateLock::lookFailed(int e, int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
    why_ = "lock-stat-" + errnoName(e);
    return false;
}

StateLock::PathNames StateLock::pathNames() {
    struct stat st;
    if (lstat(path_.c_str(), &st) != 0) {
        if (noSuchFile(errno)) {
            return PathNames::Other;
        }
        lookFailed(errno);
        return PathNames::Unknown;
    }
    return S_ISREG(st.st_mode) && uint64_t(st.st_dev) == device_ && uint64_t(st.st_ino) == inode_ &&
                   st.st_uid == geteuid() && st.st_nlink == 1
               ? PathNames::LockedFile
               : PathNames::Other;
}

StateLock::Try StateLock::tryFlock() {
    for (int reopens = 0; reopens < kMostReopens; ++reopens) {
        if (!open()) {
            return Try::Failed;
        }
        blockStops();
        if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            unblockStops();
            if (e == EWOULDBLOCK) {
                return Try::Wait;
            }
            why_ = "lock-flock-" + errnoName(e);
            return Try::Failed;
        }
        // A file removed or replaced since it was opened locks nothing: the one the path names now is
        // the lock.
        const PathNames names = pathNames();
        if (names == PathNames::LockedFile) {
            hasFlock_ = true;
            readRecord();
            return Try::Taken;
        }
        flock(fd_, LOCK_UN);
        unblockStops();
        close();
        if (names == PathNames::Unknown) {
            return Try::Failed;
        }
    }
    why_ = "lock-replaced";
    return Try::Failed;
}

void StateLock::dropFlock() {
    flock(fd_, LOCK_UN);
    hasFlock_ = false;
    unblockStops();
}

void StateLock::blockStops() {
    // A stop from the terminal waits for the end of the packet: a run stopped with the flock would
    // hold every other run back.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTSTP);
    sigaddset(&stops, SIGTTIN);
    sigaddset(&stops, SIGTTOU);
    stopsBlocked_ = pthread_sigmask(SIG_BLOCK, &stops, &oldMask_) == 0;
}

void StateLock::unblockStops() {
    if (stopsBlocked_) {
        pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
        stopsBlocked_ = false;
    }
}

void StateLock::readRecord() {
    char buf[8192];
    const ssize_t n = pread(fd_, buf, sizeof buf, 0);
    readText_.assign(buf, n > 0 ? size_t(n) : 0);
    record_ = LockRecord::parse(readText_);
    recordChanged_ = false;
}

bool StateLock::writeRecord() {
    writeError_ = 0;
    if (!recordChanged_) {
        return true;
    }
    recordChanged_ = false;
    std::string text = record_.text();
    // A write cut short goes on from where it stopped, so that a failure names its error.
    size_t written = 0;
    while (written < text.size() && !writeError_) {
        const ssize_t n = pwrite(fd_, text.data() + written, text.size() - written, off_t(written));
        if (n > 0) {
            written += size_t(n);
        } else if (n == 0 || errno != EINTR) {
            writeError_ = n == 0 ? EIO : errno;
        }
    }
    if (!writeError_ && ftruncate(fd_, off_t(text.size())) != 0) {
        writeError_ = errno;
    }
    if (!writeError_) {
        readText_ = std::move(text);
        return true;
    }
    // A text written in part (a full disk, a file-size limit) is no record: the bytes written over get
    // back the text as read, which takes no more room than they did, and the run goes on from what the
    // file holds.
    if (written > 0) {
        pwrite(fd_, readText_.data(), std::min(written, readText_.size()), 0);
        ftruncate(fd_, off_t(readText_.size()));
    }
    readRecord();
    return false;
}

StateLock::Take StateLock::writeRefused(int e) {
    why_ = "lock-write-" + errnoName(e);
    return Take::Refused;
}

bool StateLock::self(const LockRecord::Run& run) {
    return run.pid == getpid() && run.start == processStart();
}

bool StateLock::keptHere() const {
    return keeping_ && record_.kept && self(record_.keeper) && record_.keeper.serial == serial_;
}

void StateLock::dropOwnWait() {
    auto& waits = record_.waits;
    const size_t count = waits.size();
    waits.erase(std::remove_if(waits.begin(), waits.end(), self), waits.end());
    recordChanged_ = recordChanged_ || waits.size() != count;
}

void StateLock::dropStaleWaits(int64_t now) {
    auto& waits = record_.waits;
    const size_t count = waits.size();
    waits.erase(std::remove_if(waits.begin(), waits.end(),
                               [now](const LockRecord::Run& w) {
                                   return !self(w) && (ageNs(now, w.seen) > uint64_t(kWaitStaleMs * kMs) ||
                                                       runGone(w.pid, w.start));
                               }),
                waits.end());
    recordChanged_ = recordChanged_ || waits.size() != count;
}

void StateLock::noticeMachineTaken() {
    if (keeping_ && !keptHere()) {
        // Another run judged this one waiting, stopped or past its longest keep, and took the machine.
        keeping_ = false;
    }
}

bool StateLock::keeperLetsGo(int64_t now) {
    const LockRecord::Run& k = record_.keeper;
    bool free = self(k) || ageNs(now, k.at) >= uint64_t(kKeepMaxMs * kMs);
    if (!free) {
        switch (judgeRun(k.pid, k.start)) {
        case RunState::Gone:
            free = true;
            break;
        case RunState::Working:
            look_ = Look{};
            break;
        case RunState::Waiting:
            if (look_.at && look_.pid == k.pid && look_.serial == k.serial) {
                free = ageNs(now, look_.at) >= uint64_t(kKeeperLookMs * kMs);
            } else {
                look_ = Look{k.pid, k.serial, now};
            }
            break;
        }
    }
    if (free) {
        record_.kept = false;
        recordChanged_ = true;
        look_ = Look{};
    }
    return free;
}

bool StateLock::earlierWaitWaits() const {
    return std::any_of(record_.waits.begin(), record_.waits.end(),
                       [this](const LockRecord::Run& w) { return !self(w) && w.at < arrival_; });
}

void StateLock::recordWait(int64_t now) {
    auto& waits = record_.waits;
    auto own = std::find_if(waits.begin(), waits.end(), self);
    if (own != waits.end()) {
        own->seen = now;
    } else if (waits.size() < kMostWaits) {
        LockRecord::Run w;
        w.pid = getpid();
        w.start = processStart();
        w.at = arrival_;
        w.seen = now;
        waits.push_back(w);
    }
    recordChanged_ = true;
}

bool StateLock::mayGo(int64_t now) {
    dropStaleWaits(now);
    noticeMachineTaken();
    if (purpose_ == Purpose::EndKeep) {
        return true;
    }
    const bool mine = keptHere();
    bool blocked = !mine && record_.kept && !keeperLetsGo(now);
    // A read that would keep the machine lets the changes that were waiting when it came go first.
    blocked = blocked || (purpose_ == Purpose::KeepRead && !mine && earlierWaitWaits());
    if (!blocked) {
        dropOwnWait();
    } else if (purpose_ == Purpose::Change) {
        recordWait(now);
    }
    return !blocked;
}

StateLock::Take StateLock::take(Purpose purpose, int64_t* budgetNs) {
    const int64_t start = monotonicNs();
    writeError_ = 0;
    if (hasFlock_) {
        // Had for this packet already: asking less goes on, asking more is judged again.
        if (purpose <= purpose_) {
            return Take::Got;
        }
        purpose_ = purpose;
        const bool go = mayGo(start);
        if (writeRecord() && go) {
            return Take::Got;
        }
        dropFlock();
    } else {
        purpose_ = purpose;
        arrival_ = start;
        look_ = Look{};
    }
    long pauseNs = kMs;
    for (;;) {
        const Try t = tryFlock();
        if (t == Try::Failed) {
            return unlocked_ ? Take::Unlocked : Take::Refused;
        }
        if (t == Try::Taken) {
            // A packet goes only on a record the file holds: another run judges by the file alone.
            const int64_t now = monotonicNs();
            const bool go = mayGo(now);
            if (writeRecord() && go) {
                *budgetNs -= now - start;
                return Take::Got;
            }
            dropFlock();
            if (waitingCannotClear(writeError_)) {
                *budgetNs -= monotonicNs() - start;
                return writeRefused(writeError_);
            }
        }
        const int64_t waited = monotonicNs() - start;
        if (waited >= *budgetNs) {
            *budgetNs -= waited;
            // The last look that had the flock says why the packet does not go: another run, or a text
            // it could not write.
            const int failed = writeError_;
            if (purpose_ == Purpose::Change && tryFlock() == Try::Taken) {
                // No longer waiting: the others need not wait for its line to go stale.
                dropOwnWait();
                writeRecord();
                dropFlock();
            }
            return failed ? writeRefused(failed) : Take::Busy;
        }
        if (keeping_ && waited < kKeepMaxMs * kMs) {
            // The run that keeps the machine stays working while it waits for the flock, so that no
            // other run judges it waiting.
            sched_yield();
            continue;
        }
        const int64_t left = *budgetNs - waited;
        timespec pause{0, left < pauseNs ? long(left) : pauseNs};
        nanosleep(&pause, nullptr);
        pauseNs = pauseNs * 2 > kMostPauseNs ? kMostPauseNs : pauseNs * 2;
    }
}

void StateLock::release(bool keep) {
    if (!hasFlock_) {
        return;
    }
    const bool mine = keptHere();
    if (keep) {
        record_.kept = true;
        record_.keeper = LockRecord::Run{};
        record_.keeper.pid = getpid();
        record_.keeper.start = processStart();
        record_.keeper.serial = ++serial_;
        record_.keeper.at = monotonicNs();
        recordChanged_ = true;
    } else if (mine) {
        record_.kept = false;
        recordChanged_ = true;
    }
    // A keeping the others cannot read is none.
    keeping_ = writeRecord() && keep;
    dropFlock();
}

} // namespace sim
