// The lock of a state file, shared by the runs on one machine: an exclusive flock on "<state>.lock",
// had only for a packet's look at that file's text and, when the packet goes on, to the end of the
// packet; and, in that text, the run that keeps the machine for its next packet and the changes
// waiting for it. A run that keeps the machine has no flock between packets: the others judge it by
// its process, so a run that waits, stops or ends keeps nothing.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#include "monotonic_clock.h"

namespace sim {

// The lock file's text: "keep PID START SERIAL AT" for the run that keeps the machine (AT the end of
// its packet that kept it), "wait PID START SERIAL AT SEEN" for each change waiting for it (AT its
// first try, SEEN its latest). START is the process's start time (field 22 of /proc/PID/stat; 0 when
// unknown), times are monotonicNs(). Lines that do not read so are dropped.
struct LockRecord {
    struct Run {
        int64_t pid = 0;
        uint64_t start = 0;
        uint64_t serial = 0;
        int64_t at = 0;
        int64_t seen = 0;
    };
    bool kept = false;
    Run keeper;
    std::vector<Run> waits;

    static LockRecord parse(const std::string& text);
    std::string text() const;
};

// How another run stands, judged from /proc: gone (ended, or its process id taken by another), working
// (a thread running, ready to run or in a disk wait) or waiting (asleep at a prompt, in a sleep or on
// output that cannot go out, stopped, or not to be looked at).
enum class RunState { Gone, Working, Waiting };
RunState judgeRun(int64_t pid, uint64_t start);
// A process's start time as judgeRun compares it, and this process's (0 when /proc cannot be read).
uint64_t processStart(int64_t pid);
uint64_t processStart();

class StateLock {
public:
    // Why a packet wants the lock, the weakest first: the end of the keeping of the packet before, a
    // change to write back, or a read that would keep the machine for the next packet.
    enum class Purpose { EndKeep, Change, KeepRead };
    // Got: the packet has the flock and goes on. Unlocked: no lock file and none can be made (the
    // folder cannot be written, so the state cannot be either). Busy: the run's wait ran out. Refused:
    // a lock file that is no lock (a link, a folder, another user's file, ...), one that cannot be
    // looked at, a flock the file system refuses, or a text of it that cannot be written (at once
    // when waiting cannot clear the error, else once the wait ran out); why() says which.
    enum class Take { Got, Unlocked, Busy, Refused };

    // Another run's kept machine is free once its run is judged waiting at two looks this far apart
    // within one take, and in any case once its run sent no packet for kKeepMaxMs. A waiting change's
    // line that was not tried for kWaitStaleMs is no longer waiting.
    static constexpr long kKeeperLookMs = 10;
    static constexpr long kKeepMaxMs = 1000;
    static constexpr long kWaitStaleMs = 100;

    StateLock() = default;
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

    // The lock of this state file; a run on another state keeps nothing of this one.
    void setState(const std::string& statePath);
    // Takes the flock and the machine for the purpose, polling while another run keeps it or, for a
    // read that would keep it, while a change that was waiting before it still waits. *budgetNs is
    // what the run may still wait; the wait is taken from it. Asked again with the flock had, for a
    // packet that ran again and now asks more of the lock, the packet is judged again (and may wait).
    Take take(Purpose purpose, int64_t* budgetNs);
    bool hasFlock() const { return hasFlock_; }
    // Whether this run keeps the machine for its next packet.
    bool keeping() const { return keeping_; }
    // Ends the packet's flock, keeping the machine for the next packet or not.
    void release(bool keep);
    const std::string& why() const { return why_; }

private:
    enum class Try { Taken, Wait, Failed };

    // The lock file opened, checked to be a lock this run may take; false with why_ set, or with
    // unlocked_ set when it is missing and cannot be made.
    bool open();
    void close();
    // One try of the flock on the file the path names, its record read when Taken; Failed with why_
    // or unlocked_ set.
    Try tryFlock();
    // Under the flock: whether the path still names the file locked, as open() checked it; Unknown
    // (why_ set) when the look at the path failed.
    enum class PathNames { LockedFile, Other, Unknown };
    PathNames pathNames();
    // A look at the lock file that failed for another reason than no such file: why_ says so, and the
    // descriptor of the file looked at, when given, is closed.
    bool lookFailed(int e, int fd = -1);
    void dropFlock();
    // The machine this run kept is no longer kept (it leaves this state): its line is cleared.
    void endKeeping();

    // Under the flock, whether the packet goes now; the record is brought up to date.
    bool mayGo(int64_t now);
    // Waiting changes that stopped trying, or whose run is gone, wait no longer.
    void dropStaleWaits(int64_t now);
    // This run kept the machine, but another run took it since.
    void noticeMachineTaken();
    // Whether another run's kept machine is free now (the keep line goes), judged by its process.
    bool keeperLetsGo(int64_t now);
    // Whether a change that was waiting when this packet came still waits.
    bool earlierWaitWaits() const;
    // This change waits: its line is added, or its SEEN moved.
    void recordWait(int64_t now);
    // A line of this process; the keep line as this run wrote it for its next packet.
    static bool self(const LockRecord::Run& run);
    bool keptHere() const;
    // This run's wait line goes (it goes on, or gave up).
    void dropOwnWait();
    void readRecord();
    // Writes the record when it changed; false, with the record as the file holds it and writeError_
    // set, when the write failed.
    bool writeRecord();
    // The packet does not go on a text it could not write: why_ names the error.
    Take writeRefused(int e);
    void blockStops();
    void unblockStops();

    std::string path_;
    int fd_ = -1;
    pid_t openedBy_ = 0; // a child of a fork opens the file anew: a flock belongs to its open file
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
    bool hasFlock_ = false;
    bool keeping_ = false;
    bool unlocked_ = false;
    uint64_t serial_ = 0;  // of the keep this run wrote last
    LockRecord record_;    // as read under the flock
    std::string readText_; // the file's text the record was read from, or last written
    bool recordChanged_ = false;
    int writeError_ = 0; // of the last write of the record, 0 when it did not fail
    std::string why_;
    // The packet's purpose as last judged, and when it first asked.
    Purpose purpose_ = Purpose::EndKeep;
    int64_t arrival_ = 0;
    // The first look of this take that found another run's keeper waiting.
    struct Look {
        int64_t pid = 0;
        uint64_t serial = 0;
        int64_t at = 0;
    } look_;
    bool stopsBlocked_ = false;
    sigset_t oldMask_{}; // the signal mask before the stops were blocked
};

} // namespace sim
