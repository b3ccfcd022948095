// The lock of a state file, shared by the runs on one machine: an exclusive flock on "<state>.lock",
// held only while a packet writes the state back, and, in that file, the record of the run that keeps
// the machine for its next packet and of the changes waiting for it. A run that keeps the machine
// holds no flock between packets: the others judge it by its process, so a run that waits, stops or
// ends keeps nothing.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace sim {

// The lock file's text: "hold PID START SERIAL AT" for the run that keeps the machine (AT the end of
// its packet that kept it), "wait PID START SERIAL AT SEEN" for each change waiting for it (AT its
// first try, SEEN its latest). START is the process's start time (field 22 of /proc/PID/stat),
// times are CLOCK_MONOTONIC nanoseconds. Lines that do not read so are dropped.
struct LockRecord {
    struct Run {
        int64_t pid = 0;
        uint64_t start = 0;
        uint64_t serial = 0;
        int64_t at = 0;
        int64_t seen = 0;
    };
    bool held = false;
    Run hold;
    std::vector<Run> waits;

    static LockRecord parse(const std::string& text);
    std::string text() const;
};

// How another run stands, judged from /proc: gone (ended, or its process id taken by another), busy
// (a thread running, ready to run or in a disk wait) or waiting (asleep at a prompt, in a sleep or
// on output that cannot go out, stopped, or not to be looked at).
enum class RunState { Gone, Busy, Waiting };
RunState judgeRun(int64_t pid, uint64_t start);
// A process's start time as judgeRun compares it, and this process's (0 when /proc cannot be read).
uint64_t processStart(int64_t pid);
uint64_t processStart();

class StateLock {
public:
    // Why a packet wants the lock: a change to write back, a read that would keep the machine for the
    // next packet, or the end of the keeping of the packet before.
    enum class Purpose { Change, KeepRead, EndHold };
    enum class Take { Held, Unlocked, Busy, Refused };

    // A kept machine is judged waiting at two looks this far apart, and it is free in any case once
    // its run sent no packet for kHoldMaxMs. A waiting change that did not try for kWaitStaleMs (it
    // stopped, or ended) is no longer waiting.
    static constexpr long kHoldLookMs = 10;
    static constexpr long kHoldMaxMs = 1000;
    static constexpr long kWaitStaleMs = 100;

    StateLock() = default;
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

    // The lock of this state file; a run on another state keeps nothing of this one.
    void setState(const std::string& statePath);
    // Takes the flock and claims the machine for the purpose, polling while another run keeps it or,
    // for a read that would keep it, while a change that was waiting before it still waits. *budgetNs
    // is what the run may still wait; the wait is taken from it. Unlocked: no lock file and none can
    // be made (the folder cannot be written, so the state cannot be either). Refused: a lock file that
    // is no lock (a link, a folder, another user's file, ...) or a flock the file system refuses;
    // why() says which.
    Take take(Purpose purpose, int64_t* budgetNs);
    bool held() const { return held_; }
    // Under the flock: whether the machine this run kept was taken from it since its last packet.
    bool lapsed() const { return lapsed_; }
    // Whether this run keeps the machine for its next packet.
    bool keeping() const { return keeping_; }
    // Ends the packet's hold of the flock, keeping the machine for the next packet or not.
    void release(bool keep);
    const std::string& why() const { return why_; }

private:
    // The lock file opened, checked to be a lock this run may take; false with why_ set, or with
    // unlocked_ set when it is missing and cannot be made.
    bool open();
    void close();
    // The machine this run kept is no longer kept (it leaves this state): its record is cleared.
    void endKeeping();
    // Under the flock, whether the packet goes now; the record is brought up to date.
    bool mayGo(Purpose purpose, int64_t arrival, int64_t now);
    // A line of this process; the hold line as this run wrote it for its next packet.
    static bool self(const LockRecord::Run& run);
    bool keptHere() const;
    // This run's wait line goes (it goes on, or gave up).
    void dropOwnWait();
    void readRecord();
    bool writeRecord();
    void blockStops();
    void unblockStops();

    std::string path_;
    int fd_ = -1;
    pid_t openedBy_ = 0; // a child of a fork opens the file anew: a flock belongs to its open file
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
    bool held_ = false;
    bool lapsed_ = false;
    bool keeping_ = false;
    bool unlocked_ = false;
    uint64_t serial_ = 0; // of the hold this run keeps
    LockRecord record_;   // as read under the flock
    bool recordChanged_ = false;
    std::string why_;
    // The last look at another run's hold that found it waiting, and when.
    struct Look {
        int64_t pid = 0;
        uint64_t serial = 0;
        int64_t at = 0;
    } look_;
    bool stopsBlocked_ = false;
    sigset_t oldMask_{}; // the signal mask before the stops were blocked
};

} // namespace sim
