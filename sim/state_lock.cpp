// The lock of a state file: a short flock for each write-back and a record of the run that keeps the
// machine between two packets, which the other runs judge by its process instead of waiting on it.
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

namespace sim {

namespace {

constexpr int64_t kMs = 1000000;
// At most this many waiting changes are recorded; more wait unrecorded.
constexpr size_t kMostWaits = 64;
// The longest pause between two tries of the flock.
constexpr long kMostPauseNs = 20 * kMs;

int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// "EACCES" and the like, or the number where the C library has no name for it.
std::string errnoName(int e) {
    const char* name = strerrorname_np(e);
    return name ? name : std::to_string(e);
}

// "PID (NAME) STATE ..." of /proc/PID/stat or /proc/PID/task/TID/stat: the state letter and the
// start time, false when the file cannot be read. The name may hold blanks and parentheses.
bool readStat(const char* path, char* state, uint64_t* start) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char text[1024];
    const ssize_t n = read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) {
        return false;
    }
    text[n] = '\0';
    const char* at = std::strrchr(text, ')');
    if (!at || at[1] != ' ' || !at[2]) {
        return false;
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
    return true;
}

bool busyLetter(char state) {
    return state == 'R' || state == 'D';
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
        if (kind == "hold" && !rec.held) {
            rec.held = true;
            rec.hold = run;
        } else if (kind == "wait" && rec.waits.size() < kMostWaits) {
            rec.waits.push_back(run);
        }
    }
    return rec;
}

std::string LockRecord::text() const {
    std::string out;
    char line[160];
    if (held) {
        std::snprintf(line, sizeof line, "hold %lld %llu %llu %lld\n", (long long)hold.pid,
                      (unsigned long long)hold.start, (unsigned long long)hold.serial, (long long)hold.at);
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
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/stat", (long long)pid);
    char state = 0;
    uint64_t start = 0;
    return readStat(path, &state, &start) ? start : 0;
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
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/stat", (long long)pid);
    char state = 0;
    uint64_t started = 0;
    if (!readStat(path, &state, &started)) {
        return errno == ENOENT || errno == ESRCH ? RunState::Gone : RunState::Waiting;
    }
    if ((start && started != start) || state == 'Z' || state == 'X') {
        return RunState::Gone;
    }
    std::snprintf(path, sizeof path, "/proc/%lld/task", (long long)pid);
    DIR* tasks = opendir(path);
    if (!tasks) {
        return busyLetter(state) ? RunState::Busy : RunState::Waiting;
    }
    bool busy = false;
    while (const dirent* e = readdir(tasks)) {
        if (e->d_name[0] == '.') {
            continue;
        }
        char task[320];
        std::snprintf(task, sizeof task, "/proc/%lld/task/%s/stat", (long long)pid, e->d_name);
        char letter = 0;
        if (readStat(task, &letter, nullptr) && busyLetter(letter)) {
            busy = true;
            break;
        }
    }
    closedir(tasks);
    return busy ? RunState::Busy : RunState::Waiting;
}

void StateLock::setState(const std::string& statePath) {
    const std::string path = statePath + ".lock";
    if (path == path_) {
        return;
    }
    if (held_) {
        release(false);
    }
    endKeeping();
    close();
    path_ = path;
    keeping_ = false;
    lapsed_ = false;
    look_ = Look{};
}

void StateLock::endKeeping() {
    if (!keeping_ || fd_ < 0 || openedBy_ != getpid()) {
        keeping_ = false;
        return;
    }
    // Tried a few times only: a run that cannot clear it is judged by the others.
    for (int tries = 0; tries < 20; ++tries) {
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            blockStops();
            readRecord();
            release(false);
            return;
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
    struct stat st;
    if (fd_ >= 0) {
        // The path must still name the file held open: a lock file put in its place is looked at anew.
        if (openedBy_ == getpid() && lstat(path_.c_str(), &st) == 0 && uint64_t(st.st_dev) == device_ &&
            uint64_t(st.st_ino) == inode_) {
            return true;
        }
        close();
    }
    openedBy_ = getpid();
    for (int tries = 0; tries < 8; ++tries) {
        if (lstat(path_.c_str(), &st) != 0) {
            const int fd = errno == ENOENT ? ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW |
                                                                       O_NONBLOCK | O_CLOEXEC,
                                                    0600)
                                           : -1;
            if (fd < 0 && errno == EEXIST) {
                continue;
            }
            if (fd < 0) {
                // No lock file and none can be made: the folder cannot be written, nor the state.
                unlocked_ = true;
                return false;
            }
            fd_ = fd;
            if (fstat(fd, &st) == 0) {
                device_ = uint64_t(st.st_dev);
                inode_ = uint64_t(st.st_ino);
            }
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
        if (fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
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

void StateLock::blockStops() {
    // A stop from the terminal waits for the end of the write-back: a run stopped under the flock
    // would hold every other run back.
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
    record_ = LockRecord::parse(n > 0 ? std::string(buf, size_t(n)) : std::string());
    recordChanged_ = false;
}

bool StateLock::writeRecord() {
    if (!recordChanged_) {
        return true;
    }
    recordChanged_ = false;
    const std::string text = record_.text();
    // On a full disk the record may stay as it was.
    return (text.empty() || pwrite(fd_, text.data(), text.size(), 0) == ssize_t(text.size())) &&
           ftruncate(fd_, off_t(text.size())) == 0;
}

bool StateLock::self(const LockRecord::Run& run) {
    return run.pid == getpid() && run.start == processStart();
}

bool StateLock::keptHere() const {
    return keeping_ && record_.held && self(record_.hold) && record_.hold.serial == serial_;
}

void StateLock::dropOwnWait() {
    auto& waits = record_.waits;
    const size_t count = waits.size();
    waits.erase(std::remove_if(waits.begin(), waits.end(), self), waits.end());
    recordChanged_ = recordChanged_ || waits.size() != count;
}

bool StateLock::mayGo(Purpose purpose, int64_t arrival, int64_t now) {
    auto& waits = record_.waits;
    const size_t before = waits.size();
    waits.erase(std::remove_if(waits.begin(), waits.end(),
                               [&](const LockRecord::Run& w) {
                                   return !self(w) && now - w.seen > kWaitStaleMs * kMs;
                               }),
                waits.end());
    recordChanged_ = recordChanged_ || waits.size() != before;

    const bool mine = keptHere();
    if (keeping_ && !mine) {
        // Another run judged this one waiting, stopped or past its longest hold, and took the machine.
        lapsed_ = true;
        keeping_ = false;
    }
    if (purpose == Purpose::EndHold) {
        return true;
    }
    bool blocked = false;
    if (record_.held && !mine) {
        const LockRecord::Run& h = record_.hold;
        bool free = self(h) || now - h.at >= kHoldMaxMs * kMs;
        if (!free) {
            switch (judgeRun(h.pid, h.start)) {
            case RunState::Gone:
                free = true;
                break;
            case RunState::Busy:
                look_ = Look{};
                break;
            case RunState::Waiting:
                if (look_.at && look_.pid == h.pid && look_.serial == h.serial) {
                    free = now - look_.at >= kHoldLookMs * kMs;
                } else {
                    look_ = Look{h.pid, h.serial, now};
                }
                break;
            }
        }
        if (free) {
            record_.held = false;
            recordChanged_ = true;
            look_ = Look{};
        } else {
            blocked = true;
        }
    }
    // A read that would keep the machine lets the changes that were waiting when it came go first.
    if (!blocked && purpose == Purpose::KeepRead && !mine) {
        for (const LockRecord::Run& w : waits) {
            if (!self(w) && w.at < arrival) {
                blocked = true;
                break;
            }
        }
    }
    if (!blocked) {
        dropOwnWait();
    } else if (purpose == Purpose::Change) {
        auto own = std::find_if(waits.begin(), waits.end(), self);
        if (own != waits.end()) {
            own->seen = now;
        } else if (waits.size() < kMostWaits) {
            LockRecord::Run w;
            w.pid = getpid();
            w.start = processStart();
            w.at = arrival;
            w.seen = now;
            waits.push_back(w);
        }
        recordChanged_ = true;
    }
    return !blocked;
}

StateLock::Take StateLock::take(Purpose purpose, int64_t* budgetNs) {
    if (held_) {
        return Take::Held;
    }
    lapsed_ = false;
    if (!open()) {
        return unlocked_ ? Take::Unlocked : Take::Refused;
    }
    const int64_t arrival = monotonicNs();
    long pauseNs = kMs;
    bool waitRecorded = false;
    for (;;) {
        blockStops();
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            const int64_t now = monotonicNs();
            readRecord();
            const bool go = mayGo(purpose, arrival, now);
            writeRecord();
            if (go) {
                *budgetNs -= now - arrival;
                return Take::Held;
            }
            waitRecorded = purpose == Purpose::Change;
            flock(fd_, LOCK_UN);
            held_ = false;
        } else if (errno == EINTR) {
            unblockStops();
            continue;
        } else if (errno != EWOULDBLOCK) {
            why_ = "lock-flock-" + errnoName(errno);
            unblockStops();
            return Take::Refused;
        }
        unblockStops();
        const int64_t waited = monotonicNs() - arrival;
        if (waited >= *budgetNs) {
            *budgetNs -= waited;
            if (waitRecorded && flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                // No longer waiting: the others need not wait for its entry to go stale.
                readRecord();
                dropOwnWait();
                writeRecord();
                flock(fd_, LOCK_UN);
            }
            return Take::Busy;
        }
        if (keeping_ && waited < kHoldMaxMs * kMs) {
            // The run that keeps the machine stays busy while it waits for the flock, so that no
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
    if (!held_) {
        return;
    }
    const bool mine = keptHere();
    if (keep) {
        record_.held = true;
        record_.hold = LockRecord::Run{};
        record_.hold.pid = getpid();
        record_.hold.start = processStart();
        record_.hold.serial = ++serial_;
        record_.hold.at = monotonicNs();
        recordChanged_ = true;
    } else if (mine) {
        record_.held = false;
        recordChanged_ = true;
    }
    // A keeping the others cannot read is none: the next packet is one after a lapse.
    keeping_ = writeRecord() && keep;
    flock(fd_, LOCK_UN);
    held_ = false;
    unblockStops();
}

} // namespace sim
