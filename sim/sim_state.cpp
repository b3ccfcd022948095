// Loading, creating and writing back the state file. Packets read it without a lock; a packet that
// changed the document takes the state's lock, checks that the file is still the one it read and
// writes the document back in one compact file renamed into place.
#include "sim_state.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace sim {

namespace {

// What envValue found at its last look. The environment is unchanged while environ and every entry
// address in it are (setenv, unsetenv and putenv replace or move an entry), and the text of each entry
// found is as it was (a string given to putenv may be changed in place).
struct EnvLook {
    static constexpr size_t kCount = 4;
    char** at = nullptr;
    std::vector<char*> entries;
    const char* found[kCount] = {}; // the entry of each variable, or null
    std::string texts[kCount];      // its text when found
    bool done = false;
    uint64_t changes = 0;

    bool unchanged() const {
        if (!done || environ != at) {
            return false;
        }
        const size_t n = entries.size();
        if (at && (std::memcmp(at, entries.data(), n * sizeof(char*)) != 0 || at[n] != nullptr)) {
            return false;
        }
        for (size_t i = 0; i < kCount; ++i) {
            // The terminator compared too: the entry's room is at least the text's, as it was found.
            if (found[i] && std::memcmp(found[i], texts[i].c_str(), texts[i].size() + 1) != 0) {
                return false;
            }
        }
        return true;
    }
    void look() {
        static const char* const names[kCount] = {"ARDSIM_STATE", "ARDSIM_TRACE", "ARDSIM_TRACE_DECODED",
                                                  "ARDSIM_LOCK_WAIT"};
        at = environ;
        entries.clear();
        for (size_t i = 0; i < kCount; ++i) {
            found[i] = nullptr;
        }
        for (char** e = at; e && *e; ++e) {
            entries.push_back(*e);
            for (size_t i = 0; i < kCount; ++i) {
                const size_t len = std::strlen(names[i]);
                if (!found[i] && std::strncmp(*e, names[i], len) == 0 && (*e)[len] == '=') {
                    found[i] = *e;
                    texts[i] = *e;
                }
            }
        }
        done = true;
        ++changes;
    }
    const char* value(size_t i) const { return found[i] ? std::strchr(found[i], '=') + 1 : nullptr; }
};

// Made at the first look and never destroyed. Packets come one at a time (the state has no lock for
// threads either), so the first look needs no guard.
EnvLook* envKept = nullptr;

inline EnvLook& envLook() {
    if (!envKept) {
        envKept = new EnvLook;
    }
    return *envKept;
}

} // namespace

void lookAtEnvironment() {
    EnvLook& e = envLook();
    if (!e.unchanged()) {
        e.look();
    }
}

uint64_t environmentChanges() {
    EnvLook& e = envLook();
    if (!e.done) {
        e.look();
    }
    return e.changes;
}

const char* envValue(EnvVar var) {
    EnvLook& e = envLook();
    if (!e.done) {
        e.look();
    }
    return e.value(size_t(var));
}

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The identity of the file at a path (of an open file with an empty path), with statx straight: the
// look every packet takes, without the conversion stat adds here.
bool identityAt(int dirFd, const char* path, FileIdentity* id) {
    struct statx sx;
    const int flags = *path ? 0 : AT_EMPTY_PATH;
    if (statx(dirFd, path, flags, STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME,
              &sx) != 0) {
        return false;
    }
    id->device = uint64_t(sx.stx_dev_major) << 32 | sx.stx_dev_minor;
    id->inode = sx.stx_ino;
    id->size = sx.stx_size;
    id->modified = timespec{time_t(sx.stx_mtime.tv_sec), long(sx.stx_mtime.tv_nsec)};
    id->changed = timespec{time_t(sx.stx_ctime.tv_sec), long(sx.stx_ctime.tv_nsec)};
    id->mode = sx.stx_mode;
    return true;
}

bool identityOf(const char* path, FileIdentity* id) {
    return identityAt(AT_FDCWD, path, id);
}

bool identityOf(int fd, FileIdentity* id) {
    return identityAt(fd, "", id);
}

// Now, on the clock the file system stamps files with.
timespec fileClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

int64_t nanos(const timespec& t) {
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Whether a file last changed at `changed` can no longer change unseen after a look at `lookedAt`.
bool settledAt(const timespec& changed, const timespec& lookedAt) {
    static const int64_t tick = [] {
        timespec res{};
        clock_getres(CLOCK_REALTIME_COARSE, &res);
        return nanos(res) > 0 ? nanos(res) : int64_t(10000000);
    }();
    return nanos(changed) + tick < nanos(lookedAt);
}

} // namespace

bool FileIdentity::operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size && sameTime(modified, o.modified) &&
           sameTime(changed, o.changed) && mode == o.mode;
}

const char* State::defaultMachine() {
    // Generated from tests/e2e/fixtures/default-machine.json (sim/CMakeLists.txt).
    static const char machine[] =
#include "sim_default_machine.inc"
        ;
    return machine;
}

const char* State::statePath() {
    const char* env = envValue(EnvVar::State);
    return env && *env ? env : "ardsim-state.json";
}

long State::lockWaitMs() {
    const char* env = envValue(EnvVar::LockWait);
    char* end = nullptr;
    long ms = env && *env ? std::strtol(env, &end, 10) : -1;
    return ms >= 0 && end && *end == '\0' ? ms : 10000;
}

State::Lock State::lock() {
    using Purpose = StateLock::Purpose;
    // A keeping read that a fault counted, or that writes the default machine for a missing file, is
    // judged as the keeping read it is.
    const Purpose purpose = changed_     ? Purpose::Change
                            : keepAsked_ ? Purpose::KeepRead
                            : dirty_     ? Purpose::Change
                                         : Purpose::EndKeep;
    // The run's earlier waits on this state count against the same bound; ending a keep waits no
    // longer than a keep may last.
    int64_t budget = int64_t(lockWaitMs()) * 1000000 - waitedNs_;
    if (purpose == Purpose::EndKeep) {
        budget = std::min<int64_t>(budget, StateLock::kKeepMaxMs * 1000000);
    }
    const int64_t before = budget;
    const Lock taken = lock_.take(purpose, &budget);
    waitedNs_ += std::max<int64_t>(before - budget, 0);
    return taken;
}

void State::endPacket() {
    // A change that was not written back (the packet failed on its way) is dropped.
    if (dirty_) {
        discard();
    }
    changed_ = false;
    lock_.release(keepAsked_);
    keepAsked_ = false;
    lookedUp_.clear();
}

State::Read State::readFile(const std::string& path, std::string* text, FileIdentity* id, bool* settled) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A file that is there but cannot be opened is never replaced by the default machine.
        return errno == ENOENT || errno == ENOTDIR ? Read::Missing : Read::Unreadable;
    }
    timespec lookedAt = fileClock();
    FileIdentity now;
    Read result = Read::Unreadable;
    if (identityOf(fd, &now) && S_ISREG(now.mode) && now.size <= kMaxStateBytes) {
        *id = now;
        *settled = settledAt(now.changed, lookedAt);
        text->clear();
        text->reserve(size_t(now.size));
        char buf[65536];
        ssize_t n = 0;
        // One byte past the cap tells a file that grew beyond it.
        while (text->size() <= kMaxStateBytes && (n = read(fd, buf, sizeof buf)) != 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                break;
            }
            text->append(buf, size_t(n));
        }
        result = n == 0 && text->size() <= kMaxStateBytes ? Read::Done : Read::Unreadable;
    }
    close(fd);
    return result;
}

void State::adopt(std::string text, const FileIdentity& id, bool settled) {
    id_ = id;
    settled_ = settled;
    if (loaded_ && !memoryOnly_ && !created_ && text == text_) {
        return;
    }
    if (memoryOnly_ || created_ || text != text_) {
        ++fileChanges_;
    }
    loaded_ = true;
    dirty_ = false;
    changed_ = false;
    memoryOnly_ = false;
    text_ = std::move(text);
    created_ = false;
    std::vector<ControllerSpan> spans;
    // The document read before goes first: the two are never held at once.
    dropDocument(&doc_);
    valid_ = readStateText(text_, kMaxStateDepth, &doc_, &spans, &tooCostly_) && doc_.is_object();
    if (!valid_) {
        // A text that reads but is no object: its document goes as any other does.
        dropDocument(&doc_);
        doc_ = Json::object();
        spans.clear();
    }
    reloaded();
    keepSpans(std::move(spans));
}

void State::reloaded() {
    loadRevision_ = ++revision_;
    placeControllers();
    lookedUp_.clear();
}

bool State::placeControllers() {
    auto found = doc_.is_object() ? doc_.find("controllers") : doc_.end();
    const bool listed = found != doc_.end() && found->is_array();
    const size_t count = listed ? found->size() : 0;
    bool same = count == ctrlPlaces_.size();
    for (size_t i = 0; same && i < count; ++i) {
        same = &(*found)[i] == ctrlPlaces_[i];
    }
    if (!same) {
        ctrlPlaces_.clear();
        for (size_t i = 0; i < count; ++i) {
            ctrlPlaces_.push_back(&(*found)[i]);
        }
    }
    ctrlRevisions_.resize(count, 0);
    return same;
}

void State::markDirty() {
    dirty_ = true;
    changed_ = true;
    ++revision_;
    if (!placeControllers() || lookedUp_.empty()) {
        loadRevision_ = revision_;
        return;
    }
    for (size_t i : lookedUp_) {
        ctrlRevisions_[i] = revision_;
    }
}

uint64_t State::revisionOf(const Json* ctrl) const {
    for (size_t i = 0; i < ctrlPlaces_.size(); ++i) {
        if (ctrlPlaces_[i] == ctrl) {
            return ctrlRevisions_[i] > loadRevision_ ? ctrlRevisions_[i] : loadRevision_;
        }
    }
    return revision_;
}

void State::keepSpans(std::vector<ControllerSpan> spans) {
    spans_ = std::move(spans);
    spanOwners_.clear();
    auto ctrls = doc_.find("controllers");
    if (ctrls == doc_.end() || !ctrls->is_array() || ctrls->size() != spans_.size()) {
        spans_.clear();
        return;
    }
    for (const Json& c : *ctrls) {
        spanOwners_.push_back(&c);
    }
}

bool State::sync() {
    const uint64_t look = environmentChanges();
    if (look != pathLook_) {
        pathLook_ = look;
        const char* path = statePath();
        if (path_ != path) {
            // What the run kept of another state ends here; the waits for this one start anew.
            path_ = path;
            lock_.setState(path_);
            loaded_ = false;
            waitedNs_ = 0;
            ++pathChanges_;
        }
    }
    FileIdentity now;
    if (loaded_ && settled_ && !memoryOnly_ && !created_ && identityOf(path_.c_str(), &now) && now == id_) {
        return valid_;
    }
    std::string text;
    FileIdentity id;
    bool settled = false;
    switch (readFile(path_, &text, &id, &settled)) {
    case Read::Done:
        adopt(std::move(text), id, settled);
        return valid_;
    case Read::Unreadable:
        // Never equal to a state that was read, so the next readable content is parsed.
        adopt(std::string(1, '\0'), FileIdentity{}, false);
        return valid_;
    case Read::Missing:
        break;
    }
    if (loaded_ && (memoryOnly_ || created_)) {
        return valid_;
    }
    loaded_ = true;
    ++fileChanges_;
    valid_ = readStateText(defaultMachine(), kMaxStateDepth, &doc_) && doc_.is_object();
    tooCostly_ = false;
    reloaded();
    id_ = FileIdentity{};
    text_.clear();
    keepSpans({});
    // Written back by the packet like a change.
    created_ = valid_;
    dirty_ = valid_;
    return valid_;
}

bool State::current() {
    if (memoryOnly_) {
        return true;
    }
    FileIdentity now;
    if (!identityOf(path_.c_str(), &now)) {
        if (created_ && (errno == ENOENT || errno == ENOTDIR)) {
            return true;
        }
    } else if (!created_ && settled_ && now == id_) {
        return true;
    }
    std::string text;
    FileIdentity id;
    bool settled = false;
    if (!created_ && readFile(path_, &text, &id, &settled) == Read::Done && text == text_) {
        id_ = id;
        settled_ = settled;
        return true;
    }
    discard();
    sync();
    return false;
}

void State::discard() {
    dirty_ = false;
    changed_ = false;
    created_ = false;
    if (!memoryOnly_) {
        loaded_ = false;
    }
}

const char* State::markOf(WriteBack w) {
    switch (w) {
    case WriteBack::Ok:
        return "";
    case WriteBack::TooLarge:
        return "write-too-large";
    case WriteBack::TooDeep:
        return "write-too-deep";
    case WriteBack::TooCostly:
        return "write-unreadable-memory";
    case WriteBack::Failed:
        break;
    }
    return "write-failed";
}

State::WriteBack State::flush() {
    if (!dirty_ || !valid_) {
        return WriteBack::Ok;
    }
    dirty_ = false;
    const bool created = created_;
    created_ = false;
    // Until the write is done the document is not the file's: after a failed write the next packet
    // reads the file again.
    const bool kept = memoryOnly_;
    loaded_ = false;
    const WriteBack written = write();
    if (written == WriteBack::Ok) {
        loaded_ = true;
        memoryOnly_ = false;
        return WriteBack::Ok;
    }
    if ((created || kept) && !changed_) {
        // A place that cannot be written keeps the new machine in memory for the run.
        loaded_ = true;
        memoryOnly_ = true;
        return created ? WriteBack::Ok : written;
    }
    // A change that could not be written is dropped: a machine never written is made anew.
    memoryOnly_ = false;
    return written;
}

void State::removeStaleTemporaries() {
    if (!lock_.hasFlock() || sweptPath_ == path_) {
        return;
    }
    sweptPath_ = path_;
    const size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    const std::string prefix = path_.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp.";
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return;
    }
    // Only the names mkostemp gives: the prefix and six letters or digits.
    const auto ours = [&prefix](const char* name) {
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0 ||
            std::strlen(name) != prefix.size() + 6) {
            return false;
        }
        for (const char* c = name + prefix.size(); *c; ++c) {
            if (!((*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z'))) {
                return false;
            }
        }
        return true;
    };
    const int fd = dirfd(dir);
    while (const dirent* e = readdir(dir)) {
        struct stat st;
        if (ours(e->d_name) && fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            unlinkat(fd, e->d_name, 0);
        }
    }
    closedir(dir);
}

namespace {

// Whether the reader takes the text, read as the next run reads it, beside the document: the two are
// held at once only here, for a text large enough to need it.
bool readable(const std::string& text) {
    Json read;
    const bool taken = readStateText(text, kMaxStateDepth, &read);
    dropDocument(&read);
    return taken;
}

} // namespace

State::WriteBack State::write() {
    // Compact. Text a handler stored that is not UTF-8 is written with replacement characters, never
    // refused.
    // Controllers no packet looked up since the last load or write are copied as they stand.
    std::vector<ControllerSpan> keep = spans_;
    auto found = doc_.find("controllers");
    const Json* ctrls = found == doc_.end() ? nullptr : &*found;
    if (!ctrls || !ctrls->is_array() || ctrls->size() != spanOwners_.size()) {
        keep.clear();
    }
    for (size_t i = 0; i < keep.size(); ++i) {
        keep[i].compact = keep[i].compact && &(*ctrls)[i] == spanOwners_[i];
    }
    std::vector<ControllerSpan> spans;
    // Only a text the reader takes is written (with its line end, within kMaxStateBytes): any other is
    // refused before the file is touched.
    const TextWrite made = writeStateText(doc_, text_, keep, &spans, &next_, size_t(kMaxStateBytes) - 1);
    if (made == TextWrite::TooLarge) {
        return WriteBack::TooLarge;
    }
    if (made == TextWrite::TooDeep) {
        return WriteBack::TooDeep;
    }
    next_ += '\n';
    if (made == TextWrite::MayCostTooMuch && !readable(next_)) {
        return WriteBack::TooCostly;
    }
    const std::string& text = next_;
    // Created anew under an unused name (never through a link planted there), then renamed over:
    // readers see the old file or the new one, whole.
    removeStaleTemporaries();
    std::string name = path_ + ".tmp.XXXXXX";
    std::vector<char> tmp(name.begin(), name.end());
    tmp.push_back('\0');
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        return WriteBack::Failed;
    }
    bool ok = id_.mode == 0 || fchmod(fd, mode_t(id_.mode & 07777)) == 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        done += ok ? size_t(n) : 0;
    }
    int held = ok ? dup(fd) : -1;
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.data(), path_.c_str()) != 0) {
        if (held >= 0) {
            close(held);
        }
        unlink(tmp.data());
        return WriteBack::Failed;
    }
    // The written file stays open until the next write, so no later file takes its inode number.
    if (writtenFd_ >= 0) {
        close(writtenFd_);
    }
    writtenFd_ = held;
    FileIdentity now;
    FileIdentity written;
    timespec lookedAt = fileClock();
    if (identityOf(path_.c_str(), &now)) {
        id_ = now;
        // Under the lock every other writer replaces the file, which shows as another inode.
        bool ours = lock_.hasFlock() && writtenFd_ >= 0 && identityOf(writtenFd_, &written) &&
                    written.device == now.device && written.inode == now.inode;
        settled_ = ours || settledAt(now.changed, lookedAt);
    } else {
        id_ = FileIdentity{};
        settled_ = false;
    }
    text_.swap(next_);
    keepSpans(std::move(spans));
    return WriteBack::Ok;
}

uint32_t State::libraryIdOf(const Json& ctrl, size_t index) {
    return uint32_t(num(ctrl, "libraryId", index));
}

const std::vector<State::Listed>& State::listed() {
    // The ids stand until the document changes (a load or a change moves the revision).
    if (idsKept_ && idsRevision_ == revision_) {
        return listed_;
    }
    listed_.clear();
    idsRevision_ = revision_;
    idsKept_ = true;
    hidden_ = valid_ && flag(list(doc_, "library"), "noControllers", false);
    auto found = valid_ ? doc_.find("controllers") : doc_.end();
    if (found == doc_.end() || !found->is_array()) {
        return listed_;
    }
    for (size_t i = 0; i < found->size(); ++i) {
        Json& c = (*found)[i];
        if (c.is_object()) {
            listed_.push_back(Listed{libraryIdOf(c, i), i, &c});
        }
    }
    return listed_;
}

Json* State::controller(uint32_t libraryId) {
    const std::vector<Listed>& ctrls = listed();
    if (hidden_) {
        return nullptr;
    }
    for (const Listed& c : ctrls) {
        if (c.libraryId == libraryId) {
            if (c.index < spans_.size()) {
                spans_[c.index].compact = false;
            }
            if (std::find(lookedUp_.begin(), lookedUp_.end(), c.index) == lookedUp_.end()) {
                lookedUp_.push_back(c.index);
            }
            return c.ctrl;
        }
    }
    return nullptr;
}

const Json* State::controllerWithId(uint32_t libraryId) {
    for (const Listed& c : listed()) {
        if (c.libraryId == libraryId) {
            return c.ctrl;
        }
    }
    return nullptr;
}

bool State::idOfController(const Json& ctrl, uint32_t* libraryId) {
    for (const Listed& c : listed()) {
        if (c.ctrl == &ctrl) {
            *libraryId = c.libraryId;
            return true;
        }
    }
    return false;
}

} // namespace sim
