// The state file as a file: hostile files are refused and left alone, changes are seen by the file's
// identity, write-backs never write through a planted link, and parallel runs lose no update.
#include "support/ChildProcess.h"
#include "support/SimHarness.h"
#include "support/TimeLimit.h"

#include "sim_registry.h"
#include "sim_state.h"
#include "state_lock.h"
#include "wire/FwOpcodes.h"

#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/CtrlPropsBlock.h"
#include "wire/blocks/CtrlTimeBlock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {
namespace {

class SimStateFile : public SimTest {
protected:
    // A fault that matches the controller list and never fires: every list packet counts in "seen".
    static Json countingMachine() {
        Json doc = machineWith({0});
        doc["faults"] = Json::parse(R"([{"type": 0, "command": 3, "nth": 1000000000}])");
        return doc;
    }
    uint64_t listsSeen() { return readState()["faults"][0].value("seen", uint64_t(0)); }

    std::vector<std::string> temporaryFiles() {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir.path().c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                if (n.find(".tmp.") != std::string::npos) {
                    names.push_back(n);
                }
            }
            closedir(d);
        }
        return names;
    }

    // The state's lock, taken the way another run takes it; false when another run has its flock.
    bool takeLock(int* fd) { return takeLock(fd, statePath); }
    bool takeLock(int* fd, const std::string& state) {
        *fd = open((state + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (*fd >= 0 && flock(*fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (*fd >= 0) {
            close(*fd);
        }
        *fd = -1;
        return false;
    }
    bool lockIsFree(const std::string& state = std::string()) {
        int fd;
        bool free = takeLock(&fd, state.empty() ? statePath : state);
        if (free) {
            close(fd);
        }
        return free;
    }
    int readProperties() {
        CtrlPropsBlock props{};
        return dcmd(0, kOpCtrlPropsRead, wire::kDirFromDevice, &props, sizeof props);
    }
    int rebuildRate() {
        return readState()["controllers"][0].value("properties", Json::object()).value("rebuildRate", 0);
    }

    // The record in the lock file: the run that keeps the machine and the changes waiting for it.
    sim::LockRecord lockRecord(const std::string& state = std::string()) {
        return sim::LockRecord::parse(readFile((state.empty() ? statePath : state) + ".lock"));
    }
    bool keptByThisRun(const std::string& state = std::string()) {
        const sim::LockRecord r = lockRecord(state);
        return r.kept && r.keeper.pid == getpid();
    }
    // Writes the record as another run does, under the flock; false when the flock is taken.
    bool plantRecord(const std::string& text) {
        int fd;
        if (!takeLock(&fd)) {
            return false;
        }
        const bool written = pwrite(fd, text.data(), text.size(), 0) == ssize_t(text.size()) &&
                             ftruncate(fd, off_t(text.size())) == 0;
        close(fd);
        return written;
    }
    // A run of the program on this state, started and not waited for; its trace goes elsewhere.
    pid_t startRun(const std::vector<std::string>& args, const std::string& lockWaitMs) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "ARDSIM_TRACE=", 13) != 0 && std::strncmp(*e, "ARDSIM_LOCK_WAIT=", 17) != 0) {
                env.push_back(*e);
            }
        }
        env.push_back("ARDSIM_LOCK_WAIT=" + lockWaitMs);
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(&e[0]);
        }
        envp.push_back(nullptr);
        std::vector<std::string> words = {"arcocli"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) {
            argv.push_back(&w[0]);
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const std::string program = testsupport::buildDir() + "/arcocli";
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&quiet);
        return pid;
    }

};

// A lock wait, as ARDSIM_LOCK_WAIT, that must not run out while other runs work: a time limit.
std::string limitMs(long ms) {
    return std::to_string(limit(std::chrono::milliseconds(ms)).count());
}

std::string nested(size_t depth, const char* open, const char* close, const char* inner) {
    std::string s;
    for (size_t i = 0; i < depth; ++i) {
        s += open;
    }
    s += inner;
    for (size_t i = 0; i < depth; ++i) {
        s += close;
    }
    return s;
}

struct HostileFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* mark = "STATE=unreadable";
};

// Files that are no state: refused as unreadable, never written, never waited on.
TEST_F(SimStateFile, HostileFilesAreUnreadableAndLeftAlone) {
    const std::string machine = machineWith({0}).dump();
    auto text = [](std::string t) {
        return [t](const std::string& path) { std::ofstream(path, std::ios::binary) << t; };
    };
    const HostileFile cases[] = {
        {"arrays nested 100000 deep", text(nested(100000, "[", "]", ""))},
        {"objects nested 100000 deep", text(nested(100000, "{\"a\":", "}", "1"))},
        {"a machine with a member nested 100000 deep",
         text(R"({"controllers": [{}], "x": )" + nested(100000, "[", "]", "") + "}")},
        {"a machine larger than the cap",
         [&](const std::string& path) {
             std::ofstream out(path, std::ios::binary);
             out << machine;
             out << std::string(sim::kMaxStateBytes + 1 - machine.size(), ' ');
         }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a directory", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }},
        {"a link to an endless device",
         [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
        {"a machine with a NUL and more text after it", text(machine + std::string("\0{\"keep\":\"me\"}", 14))},
        {"a machine with text after it", text(machine + "\n{}")},
        {"a machine with a member of empty objects as large as the cap",
         text(machine.substr(0, machine.size() - 1) + ",\"junk\":[" +
              repeated("{},", (sim::kMaxStateBytes - machine.size()) / 3 - 4) + "{}]}"),
         "STATE=unreadable-memory"},
        {"a controller with a member of zeros as large as the cap",
         text(R"({"controllers":[{"libraryId":0,"junk":[)" + repeated("0,", sim::kMaxStateBytes / 2 - 32) + "0]}]}"),
         "STATE=unreadable-memory"},
    };
    for (const HostileFile& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file(std::string("hostile-") + std::to_string(&c - cases));
        setenv("ARDSIM_STATE", path.c_str(), 1);
        c.make(path);
        struct stat before;
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        std::string content = S_ISREG(before.st_mode) ? readFile(path) : "";

        wire::CtrlListBlock list;
        EXPECT_EQ(listControllers(&list), 0x8001);
        EXPECT_EQ(list.count, 0);
        EXPECT_NE((lastTrace() + " ").find(std::string(" ") + c.mark + " "), std::string::npos) << lastTrace();
        std::vector<uint8_t> buf(2048);
        EXPECT_EQ(send(wire::kPktTypeController, wire::kPktCmdCtrlInfo, 0, buf.data(), 2048),
                  wire::kLibStatusInvalidCtrl);

        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        if (S_ISREG(before.st_mode)) {
            EXPECT_TRUE(readFile(path) == content) << "the file is unchanged byte for byte";
        }
        unlink(path.c_str());
        rmdir(path.c_str());
    }
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

TEST_F(SimStateFile, PathThroughAFileIsAMissingStateKeptInMemory) {
    std::ofstream(dir.file("plain")) << "x";
    setenv("ARDSIM_STATE", dir.file("plain/state.json").c_str(), 1);
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(list.count, 1) << "the default machine";
    EXPECT_EQ(readFile(dir.file("plain")), "x");
}

TEST_F(SimStateFile, MemberNestedWithinTheLimitSurvivesAWriteBack) {
    Json doc = countingMachine();
    doc["deep"] = Json::parse(nested(100, "[", "]", "7"));
    writeState(doc);
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(listsSeen(), 1u);
    EXPECT_EQ(readState()["deep"], doc["deep"]);
}

struct NumberCase {
    const char* time; // clock.time as JSON text
    uint32_t expect;
};

// A 32-bit field read from numbers outside the 64-bit range: clamped, not converted at random.
TEST_F(SimStateFile, NumbersBeyondTheRangeAreClamped) {
    const NumberCase cases[] = {
        {"1e300", 0xFFFFFFFFu},
        {"-1e300", 0},
        {"1.8446744073709552e19", 0xFFFFFFFFu},
        {"1e19", uint32_t(10000000000000000000ull)},
        {"\"99999999999999999999\"", 0xFFFFFFFFu},
        {"123.9", 123},
        {"-1", 0xFFFFFFFFu},
    };
    for (const NumberCase& c : cases) {
        Json doc = machineWith({0});
        doc["controllers"][0]["clock"] = {{"time", Json::parse(c.time)}};
        writeState(doc);
        EXPECT_EQ(controllerTime(), c.expect) << c.time;
    }
    for (const char* tuner : {"[[1e300, -1e300]]", "[[18446744073709551616, -18446744073709551616]]"}) {
        SCOPED_TRACE(tuner);
        Json doc = machineWith({0});
        doc["controllers"][0]["properties"] = {{"perfTuner", Json::parse(tuner)}};
        writeState(doc);
        CtrlPropsBlock props{};
        ASSERT_EQ(dcmd(0, kOpCtrlPropsRead, wire::kDirFromDevice, &props, sizeof props), 0);
        EXPECT_EQ(props.perfTuner[0][0], 0xFF);
        EXPECT_EQ(props.perfTuner[0][1], 0x00);
    }
}

// Whole numbers beyond 64 bits in members the simulator does not know keep their text through a
// write-back of their controller and of the top level.
TEST_F(SimStateFile, UnknownNumbersBeyond64BitsSurviveAWriteBack) {
    const std::string big = "[18446744073709551616,-9223372036854775809,100000000000000000000000]";
    writeText(R"({"zzBig": )" + big + R"(, "controllers": [{"libraryId": 0, "zzBig": )" + big + "}]}");
    CtrlTimeBlock t{};
    t.year = 2001;
    t.month = 1;
    t.day = 1;
    ASSERT_EQ(dcmd(0, kOpCtrlTimeWrite, wire::kDirToDevice, &t, sizeof t), 0);
    const std::string text = readFile(statePath);
    EXPECT_EQ(text.find(R"({"zzBig":)" + big + R"(,"controllers":[{"libraryId":0,"zzBig":)" + big + ","), 0u)
        << text;
}

TEST_F(SimStateFile, PatchAtTheEndOfTheOffsetRangeWritesNothing) {
    Json doc = machineWith({0});
    doc["faults"] = {{{"opcode", kOpCtrlInfoRead}, {"repeat", -1}, {"patch", Json::parse(R"([
        {"offset": 18446744073709551615, "bytes": "c0ffee"},
        {"offset": 18446744073709551614, "value": 255, "width": 8}])")}}};
    writeState(doc);
    std::vector<uint8_t> buf(2048);
    ASSERT_EQ(dcmd(0, kOpCtrlInfoRead, wire::kDirFromDevice, buf.data(), 2048), 0);
    EXPECT_NE(lastTrace().find("FAULT=0"), std::string::npos) << lastTrace();
    CtrlInfoBlock b;
    std::memcpy(&b, buf.data(), sizeof b);
    EXPECT_EQ(b.vendorId, 0x1000) << "the first bytes of the reply are the handler's";
}

// Ways to change a state file that its modification time alone would not show.
struct QuietChange {
    const char* name;
    bool inPlace; // rewritten in place, else replaced by rename
};

TEST_F(SimStateFile, ChangeWithTheOldModificationTimeIsSeen) {
    for (const QuietChange c : {QuietChange{"in place", true}, QuietChange{"by rename", false}}) {
        SCOPED_TRACE(c.name);
        writeState(machineWith({1, 2}));
        struct stat old;
        ASSERT_EQ(stat(statePath.c_str(), &old), 0);
        // Past the file clock's tick, so the simulator trusts the identity it saw.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        wire::CtrlListBlock list;
        ASSERT_EQ(listControllers(&list), 0);
        ASSERT_EQ(list.ids[1], 2u);

        std::string next = machineWith({1, 3}).dump(2);
        std::string target = c.inPlace ? statePath : dir.file("next.json");
        std::ofstream(target, std::ios::binary | std::ios::trunc) << next;
        const timespec times[2] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, target.c_str(), times, 0), 0);
        if (!c.inPlace) {
            ASSERT_EQ(rename(target.c_str(), statePath.c_str()), 0);
        }
        ASSERT_EQ(listControllers(&list), 0);
        EXPECT_EQ(list.ids[1], 3u);
    }
}

// A change from outside to a state file the simulator trusts (read past the clock's tick), and what the
// next packet lists then: the id of the state it finds, or 0 for the default machine.
struct OutsideChange {
    const char* name;
    // Changes the state at path (in dir/a/b) to one listing id 3; packet() sends a packet between steps.
    std::function<void(const std::string& dir, const std::string& path, const std::function<void()>& packet)>
        change;
    int status;
    uint32_t listed;
};

void writeMachine(const std::string& path, uint32_t id) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << machineWith({id}).dump(2);
}

TEST_F(SimStateFile, ChangeFromOutsideIsSeenByTheNextPacket) {
    const OutsideChange cases[] = {
        {"rewritten in place", [](const std::string&, const std::string& p, auto&) { writeMachine(p, 3); }, 0,
         3},
        {"replaced by rename",
         [](const std::string& d, const std::string& p, auto&) {
             writeMachine(d + "/next.json", 3);
             ASSERT_EQ(rename((d + "/next.json").c_str(), p.c_str()), 0);
         },
         0, 3},
        {"rewritten through a link in another folder",
         [](const std::string& d, const std::string&, auto&) { writeMachine(d + "/elsewhere.json", 3); }, 0,
         3},
        {"truncated",
         [](const std::string&, const std::string& p, auto&) { ASSERT_EQ(truncate(p.c_str(), 0), 0); },
         int(sim::kLibStatusStateUnreadable), 0},
        {"removed", [](const std::string&, const std::string& p, auto&) { ASSERT_EQ(unlink(p.c_str()), 0); },
         0, 0},
        {"its folder replaced",
         [](const std::string& d, const std::string& p, auto&) {
             ASSERT_EQ(rename((d + "/a/b").c_str(), (d + "/b.old").c_str()), 0);
             ASSERT_EQ(mkdir((d + "/a/b").c_str(), 0700), 0);
             writeMachine(p, 3);
         },
         0, 3},
        {"a folder above replaced",
         [](const std::string& d, const std::string& p, auto&) {
             ASSERT_EQ(rename((d + "/a").c_str(), (d + "/a.old").c_str()), 0);
             ASSERT_EQ(mkdir((d + "/a").c_str(), 0700), 0);
             ASSERT_EQ(mkdir((d + "/a/b").c_str(), 0700), 0);
             writeMachine(p, 3);
         },
         0, 3},
        {"replaced by a link whose target then changes",
         [](const std::string& d, const std::string& p, const std::function<void()>& packet) {
             writeMachine(d + "/target.json", 2);
             ASSERT_EQ(symlink((d + "/target.json").c_str(), (d + "/link").c_str()), 0);
             ASSERT_EQ(rename((d + "/link").c_str(), p.c_str()), 0);
             packet();
             std::this_thread::sleep_for(std::chrono::milliseconds(50));
             packet();
             writeMachine(d + "/target.json", 3);
         },
         0, 3},
    };
    int n = 0;
    for (const OutsideChange& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string d = dir.file("case" + std::to_string(++n));
        ASSERT_EQ(mkdir(d.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((d + "/a").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((d + "/a/b").c_str(), 0700), 0);
        const std::string path = d + "/a/b/state.json";
        setenv("ARDSIM_STATE", path.c_str(), 1);
        writeMachine(path, 1);
        ASSERT_EQ(link(path.c_str(), (d + "/elsewhere.json").c_str()), 0);
        // Past the file clock's tick, so the simulator trusts what it saw.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        wire::CtrlListBlock list;
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(listControllers(&list), 0);
            ASSERT_EQ(list.ids[0], 1u);
        }
        c.change(d, path, [&] { listControllers(&list); });
        EXPECT_EQ(listControllers(&list), c.status);
        if (c.status == 0) {
            EXPECT_EQ(list.ids[0], c.listed);
        }
    }
    setenv("ARDSIM_STATE", statePath.c_str(), 1);
}

TEST_F(SimStateFile, WriteBackNeverFollowsAPlantedLink) {
    std::string victim = dir.file("victim.txt");
    std::ofstream(victim) << "keep";
    ASSERT_EQ(symlink(victim.c_str(), (statePath + ".tmp." + std::to_string(getpid())).c_str()), 0);
    writeState(countingMachine());
    ASSERT_EQ(chmod(statePath.c_str(), 0640), 0);
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(listsSeen(), 1u);
    EXPECT_EQ(readFile(victim), "keep");
    struct stat st;
    ASSERT_EQ(stat(statePath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the state keeps its mode";
}

// A state whose name leaves no room for the temporary file beside it: every write-back fails, for
// root too. The document a failed write leaves behind is dropped, so packets answer from the file.
TEST_F(SimStateFile, FailedWriteBackAnswersFromTheFile) {
    std::string path = dir.file(std::string(245, 's') + ".json");
    setenv("ARDSIM_STATE", path.c_str(), 1);
    Json doc = machineWith({0});
    doc["faults"] = Json::parse(R"([{"type": 0, "command": 3, "nth": 2, "status": 45}])");
    std::string text = doc.dump(2);
    std::ofstream(path, std::ios::binary) << text;
    wire::CtrlListBlock list;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(listControllers(&list), 0) << "the count on the file never reaches the second";
        EXPECT_NE(lastTrace().find("STATE=write-failed"), std::string::npos) << lastTrace();
        EXPECT_EQ(readFile(path), text);
    }
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

// A change whose write-back fails did not happen: it answers busy, the file stays as it was and the
// next packets see the file's machine; a machine never written goes back to the default machine.
TEST_F(SimStateFile, ChangeThatCannotBeWrittenAnswersBusy) {
    struct Place {
        const char* name;
        std::function<std::string()> state; // the state's path, made ready
    };
    const Place places[] = {
        {"a state whose temporary file has no room for its name",
         [&] {
             std::string path = dir.file(std::string(245, 's') + ".json");
             std::ofstream(path, std::ios::binary) << machineWith({0}).dump(2);
             return path;
         }},
        {"a missing state under a file (kept in memory)",
         [&] {
             std::ofstream(dir.file("plain")) << "x";
             return dir.file("plain/state.json");
         }},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        const std::string path = p.state();
        setenv("ARDSIM_STATE", path.c_str(), 1);
        const std::string before = readFile(path);
        const uint32_t time = controllerTime();
        EXPECT_EQ(writeYear(2001), 0x2D);
        EXPECT_NE(lastTrace().find("STATE=write-failed"), std::string::npos) << lastTrace();
        EXPECT_EQ(controllerTime(), time) << "the change is gone from memory too";
        EXPECT_EQ(readFile(path), before);
        EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
    }
    setenv("ARDSIM_STATE", statePath.c_str(), 1);
}

// A write-back under the lock removes the temporary files of write-backs that never ended, and only
// names of the simulator's own pattern; a read removes nothing.
TEST_F(SimStateFile, WriteBackRemovesStaleTemporaryFiles) {
    writeState(countingMachine());
    const std::vector<std::string> stale = {"state.json.tmp.Ab3xY9", "state.json.tmp.000000"};
    const std::vector<std::string> others = {"state.json.tmp.Ab3xY", "state.json.tmp.Ab3xY9z", "state.json.tmp.Ab-xY9",
                                             "other.json.tmp.Ab3xY9", "state.json.tmp.dir123",
                                             "state.json.tmp.link12"};
    for (const std::string& n : stale) {
        std::ofstream(dir.file(n)) << "{\"controllers\":[";
    }
    for (size_t i = 0; i + 2 < others.size(); ++i) {
        std::ofstream(dir.file(others[i])) << "{";
    }
    ASSERT_EQ(mkdir(dir.file("state.json.tmp.dir123").c_str(), 0700), 0);
    ASSERT_EQ(symlink("state.json", dir.file("state.json.tmp.link12").c_str()), 0);
    EXPECT_EQ(controllerTime(), 0u);
    EXPECT_EQ(temporaryFiles().size(), stale.size() + others.size()) << "a read takes no lock, removes nothing";
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    std::vector<std::string> left = temporaryFiles();
    std::sort(left.begin(), left.end());
    std::vector<std::string> want = others;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
}

TEST_F(SimStateFile, NewStateFileIsPrivate) {
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    struct stat st;
    ASSERT_EQ(stat(statePath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A packet that changes nothing and keeps nothing takes no lock: it is not held up by another run that
// has the flock, and it makes no lock file. A change waits for the lock as long as ARDSIM_LOCK_WAIT
// says, then answers busy and changes nothing.
TEST_F(SimStateFile, OnlyChangesWaitForTheLock) {
    writeState(countingMachine());
    EXPECT_EQ(controllerTime(), 0u);
    struct stat st;
    EXPECT_NE(stat((statePath + ".lock").c_str(), &st), 0) << "no lock file for reads";

    int flocked;
    ASSERT_TRUE(takeLock(&flocked));
    setenv("ARDSIM_LOCK_WAIT", "0", 1);
    const std::string before = readFile(statePath);
    EXPECT_EQ(controllerTime(), 0u);
    EXPECT_EQ(lastTrace().find("STATE="), std::string::npos) << lastTrace();
    wire::CtrlListBlock list;
    EXPECT_EQ(listControllers(&list), 0x2D) << "a change (the fault's count) finds the lock taken";
    EXPECT_NE(lastTrace().find("STATE=busy"), std::string::npos) << lastTrace();
    EXPECT_EQ(readFile(statePath), before);
    EXPECT_EQ(readProperties(), 0) << "a read that would keep the machine answers without it";

    close(flocked);
    EXPECT_EQ(listControllers(&list), 0);
    unsetenv("ARDSIM_LOCK_WAIT");
    EXPECT_EQ(listsSeen(), 1u) << "the busy packet counted nothing";
}

// The state letter of /proc/PID/stat, 0 when it cannot be read.
char stateLetter(pid_t pid) {
    const std::string text = testsupport::readFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t end = text.rfind(") ");
    return end != std::string::npos && end + 2 < text.size() ? text[end + 2] : 0;
}

// Another process as a run judging it sees it: working (spinning), asleep or stopped until ended. One
// asleep (in pause) or stopped is so, and judged waiting, before the constructor returns: a child
// still on its way to pause would be judged working.
class OtherProcess {
public:
    enum Kind { Working, Asleep, Stopped };
    explicit OtherProcess(Kind kind) {
        int ready[2];
        const bool piped = pipe(ready) == 0;
        pid = fork();
        if (pid == 0) {
            volatile unsigned long spins = 0;
            while (kind == Working) {
                spins = spins + 1;
            }
            // Once the parent has read this, the pause is all that is left.
            if (piped && write(ready[1], "r", 1) != 1) {
                _exit(1);
            }
            for (;;) {
                pause();
            }
        }
        bool told = false;
        if (piped) {
            close(ready[1]);
            char byte = 0;
            told = kind == Working || read(ready[0], &byte, 1) == 1;
            close(ready[0]);
        }
        if (kind == Stopped) {
            kill(pid, SIGSTOP);
            int status = 0;
            waitpid(pid, &status, WUNTRACED);
        }
        start = sim::processStart(pid);
        if (kind != Working) {
            EXPECT_TRUE(told && judgedWaiting(kind == Stopped ? 'T' : 'S'))
                << "process " << pid << " in state " << stateLetter(pid);
        }
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;
    ~OtherProcess() { end(); }
    void end() {
        if (!ended_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            ended_ = true;
        }
    }
    std::string keep(int64_t at, uint64_t startTime) const {
        sim::LockRecord r;
        r.kept = true;
        r.keeper = sim::LockRecord::Run{pid, startTime, 7, at, 0};
        return r.text();
    }
    std::string keep(int64_t at) const { return keep(at, start); }
    std::string wait(int64_t at, int64_t seen) const {
        sim::LockRecord r;
        r.waits.push_back(sim::LockRecord::Run{pid, start, 0, at, seen});
        return r.text();
    }

    pid_t pid = -1;
    uint64_t start = 0;

private:
    // Waits, within a time limit, until the process is in the state and the lock judges it waiting.
    bool judgedWaiting(char letter) const {
        const auto deadline = std::chrono::steady_clock::now() + limit(std::chrono::seconds(10));
        while (std::chrono::steady_clock::now() < deadline) {
            if (stateLetter(pid) == letter && sim::judgeRun(pid, start) == sim::RunState::Waiting) {
                return true;
            }
            usleep(1000);
        }
        return false;
    }

    bool ended_ = false;
};

constexpr int64_t kMsNs = 1000000;

// The read of a block written back whole keeps the machine to the end of the next packet: a line in
// the lock file, not a flock had between packets.
TEST_F(SimStateFile, UpdateReadKeepsTheMachineToTheNextPacket) {
    writeState(machineWith({0}));
    ASSERT_EQ(readProperties(), 0);
    EXPECT_TRUE(keptByThisRun());
    EXPECT_TRUE(lockIsFree()) << "no flock between packets";
    EXPECT_EQ(controllerTime(), 0u);
    EXPECT_FALSE(lockRecord().kept) << "ended with the next packet";
}

// Another run judges the one that keeps the machine: while that run is working between its packets the
// other waits for it (and fails once its wait is spent); once it waits (here asleep until the other
// ends) the other takes the machine, and the write that follows the read fails instead of undoing the
// other run's change.
TEST_F(SimStateFile, KeptMachineIsJudgedByItsRun) {
    writeState(machineWith({0}));
    CtrlPropsBlock props{};
    ASSERT_EQ(dcmd(0, kOpCtrlPropsRead, wire::kDirFromDevice, &props, sizeof props), 0);
    sim::LockRecord kept = lockRecord();
    pid_t other = startRun({"-AdpSetProp", "RebuildRate", "41", "-a0"}, "200");
    // Working meanwhile: a thread that spins (a thread polling waitpid sleeps in each call), and within
    // the longest keep however long the other run takes to look.
    std::atomic<bool> done{false};
    std::thread spinner([&] {
        int64_t renewed = sim::monotonicNs();
        while (!done) {
            const int64_t now = sim::monotonicNs();
            if (now - renewed > 100 * kMsNs) {
                renewed = now;
                kept.keeper.at = now;
                plantRecord(kept.text());
            }
        }
    });
    int status = 0;
    const pid_t ended = waitpid(other, &status, 0);
    done = true;
    spinner.join();
    ASSERT_EQ(ended, other);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0) << "the other run waited for this working one";
    EXPECT_NE(rebuildRate(), 41);
    props.rebuildRate = 55;
    EXPECT_EQ(dcmd(0, kOpCtrlPropsWrite, wire::kDirToDevice, &props, sizeof props), 0) << "still kept";
    EXPECT_EQ(rebuildRate(), 55);

    ASSERT_EQ(dcmd(0, kOpCtrlPropsRead, wire::kDirFromDevice, &props, sizeof props), 0);
    other = startRun({"-AdpSetProp", "RebuildRate", "41", "-a0"}, "5000");
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other run took the machine from this waiting one";
    EXPECT_EQ(rebuildRate(), 41);
    props.rebuildRate = 66;
    EXPECT_EQ(dcmd(0, kOpCtrlPropsWrite, wire::kDirToDevice, &props, sizeof props), 0x2D);
    EXPECT_NE(lastTrace().find("STATE=stale"), std::string::npos) << lastTrace();
    EXPECT_EQ(rebuildRate(), 41) << "the other run's change stays";
}

// A run stopped between its read and its write (every thread of it stopped) keeps nothing: another
// run's change goes through. Let go, the stopped run's write goes through when its block is as it read
// it, and fails when the other change was to that block; the other change stays either way.
TEST_F(SimStateFile, StoppedRunKeepsNothing) {
    struct Row {
        const char* name;
        std::function<int()> otherChange;
        int written;
    };
    const Row rows[] = {
        {"the clock", [&] { return writeYear(2003); }, 0},
        {"the same block",
         [&] {
             CtrlPropsBlock props{};
             const int st = dcmd(0, kOpCtrlPropsRead, wire::kDirFromDevice, &props, sizeof props);
             props.rebuildRate = 41;
             return st ? st : dcmd(0, kOpCtrlPropsWrite, wire::kDirToDevice, &props, sizeof props);
         },
         0x2D},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        statePath = dir.file("stopped-" + std::to_string(n++) + ".json");
        setenv("ARDSIM_STATE", statePath.c_str(), 1);
        writeState(machineWith({0}));
        const pid_t child = fork();
        if (child == 0) {
            CtrlPropsBlock props{};
            if (dcmd(0, kOpCtrlPropsRead, wire::kDirFromDevice, &props, sizeof props) != 0) {
                _exit(1);
            }
            raise(SIGSTOP);
            props.rebuildRate = 66;
            _exit(dcmd(0, kOpCtrlPropsWrite, wire::kDirToDevice, &props, sizeof props));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status));
        EXPECT_EQ(lockRecord().keeper.pid, child);
        EXPECT_EQ(row.otherChange(), 0);
        EXPECT_EQ(lastTrace().find("STATE="), std::string::npos) << lastTrace();
        kill(child, SIGCONT);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), row.written);
        EXPECT_EQ(rebuildRate(), row.written == 0 ? 66 : 41);
        if (row.written == 0) {
            EXPECT_EQ(controllerTime() / (365u * 86400), 3u) << "the change made beside the stopped run stays";
        }
    }
}

// What a run kept of a state ends when it moves to another state.
TEST_F(SimStateFile, KeptMachineEndsWhenTheRunMovesToAnotherState) {
    writeState(machineWith({0}));
    const std::string second = dir.file("second.json");
    std::ofstream(second) << machineWith({0}).dump();
    ASSERT_EQ(readProperties(), 0);
    EXPECT_TRUE(keptByThisRun());
    setenv("ARDSIM_STATE", second.c_str(), 1);
    EXPECT_EQ(readProperties(), 0);
    EXPECT_FALSE(lockRecord().kept) << "the first state's machine is no longer kept";
    EXPECT_TRUE(keptByThisRun(second));
    setenv("ARDSIM_STATE", statePath.c_str(), 1);
}

// How the keep line of another run is judged: a change waits only for a working run within the longest
// keep. A run that ended, whose process id another process took, that sleeps or is stopped, that sent
// no packet for the longest keep, or whose time lies ahead of the clock (written by hand, or on another
// clock) or before any it gives keeps nothing; a run of unknown start time is judged by its process id
// alone.
TEST_F(SimStateFile, KeepOfAnotherRunIsJudged) {
    OtherProcess working(OtherProcess::Working);
    OtherProcess asleep(OtherProcess::Asleep);
    OtherProcess stopped(OtherProcess::Stopped);
    OtherProcess ended(OtherProcess::Asleep);
    ended.end();
    const int64_t longest = int64_t(sim::StateLock::kKeepMaxMs) * kMsNs;
    const int64_t hour = 3600 * 1000 * kMsNs;
    struct Row {
        const char* name;
        std::function<std::string(int64_t now)> line;
        bool free;
    };
    const Row rows[] = {
        {"working", [&](int64_t now) { return working.keep(now); }, false},
        {"working, start time unknown", [&](int64_t now) { return working.keep(now, 0); }, false},
        {"working past the longest keep", [&](int64_t now) { return working.keep(now - longest - 1); }, true},
        {"working, its time ahead of the clock", [&](int64_t now) { return working.keep(now + hour); }, true},
        {"working, its time the lowest there is", [&](int64_t) { return working.keep(INT64_MIN); }, true},
        {"asleep", [&](int64_t now) { return asleep.keep(now); }, true},
        {"stopped", [&](int64_t now) { return stopped.keep(now); }, true},
        {"ended", [&](int64_t now) { return ended.keep(now); }, true},
        {"ended, start time unknown", [&](int64_t now) { return ended.keep(now, 0); }, true},
        {"another process now", [&](int64_t now) { return asleep.keep(now, asleep.start + 1); }, true},
    };
    setenv("ARDSIM_LOCK_WAIT", "200", 1);
    uint16_t year = 2001;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string state = dir.file(std::string("state-") + std::to_string(year) + ".json");
        std::ofstream(state) << machineWith({0}).dump();
        setenv("ARDSIM_STATE", state.c_str(), 1);
        statePath = state;
        ASSERT_TRUE(plantRecord(row.line(sim::monotonicNs())));
        EXPECT_EQ(writeYear(year), row.free ? 0 : 0x2D) << lastTrace();
        EXPECT_EQ(controllerTime() / (365u * 86400), row.free ? uint32_t(year - 2000) : 0u);
        EXPECT_EQ(lockRecord().kept, !row.free) << "a free keep line goes";
        ++year;
    }
    unsetenv("ARDSIM_LOCK_WAIT");
}

// A read that would keep the machine lets the changes that were waiting when it came go first, as long
// as they keep trying; so does one that a fault counts. A line tried longer than kWaitStaleMs ago,
// tried at a time ahead of the clock or before any it gives, or of a run that is gone is dropped; one
// that came after the read stays but gives no precedence. A change that waits for a kept machine says
// so in the record until it is done.
TEST_F(SimStateFile, WaitingChangesGoBeforeKeptReads) {
    writeState(countingMachine());
    OtherProcess waiter(OtherProcess::Asleep);
    OtherProcess gone(OtherProcess::Asleep);
    gone.end();
    const int64_t second = 1000 * kMsNs;
    const int64_t hour = 3600 * second;
    const int64_t stale = sim::StateLock::kWaitStaleMs * kMsNs;
    struct Row {
        const char* name;
        std::function<std::string(int64_t now)> line;
        bool precedence;
        bool dropped;
    };
    const Row rows[] = {
        {"waiting since before the read", [&](int64_t now) { return waiter.wait(now - second, now); }, true, false},
        {"came after the read", [&](int64_t now) { return waiter.wait(now + second, now); }, false, false},
        {"tried too long ago", [&](int64_t now) { return waiter.wait(now - second, now - 2 * stale); }, false,
         true},
        {"tried at a time ahead of the clock", [&](int64_t now) { return waiter.wait(now - second, now + hour); },
         false, true},
        {"tried at the lowest time there is", [&](int64_t now) { return waiter.wait(now - second, INT64_MIN); },
         false, true},
        {"of a run that is gone", [&](int64_t now) { return gone.wait(now - second, now); }, false, true},
    };
    // One look, without a wait: when the read is answered within the stale time of the planted line,
    // the line was fresh at that look. A try the machine's load held up longer is made again.
    setenv("ARDSIM_LOCK_WAIT", "0", 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool fresh = false;
        for (int tries = 0; tries < 5 && !fresh; ++tries) {
            const int64_t planted = sim::monotonicNs();
            ASSERT_TRUE(plantRecord(row.line(planted)));
            ASSERT_EQ(readProperties(), 0) << "answered";
            const bool kept = keptByThisRun();
            const size_t waits = lockRecord().waits.size();
            fresh = sim::monotonicNs() - planted < stale;
            if (fresh) {
                EXPECT_EQ(kept, !row.precedence) << "a read gives way to a waiting change only";
                EXPECT_EQ(waits, row.dropped ? 0u : 1u);
            }
            EXPECT_EQ(controllerTime(), 0u);
        }
        EXPECT_TRUE(fresh);
    }
    unsetenv("ARDSIM_LOCK_WAIT");

    // The keep lasts kKeepMaxMs from its planting, so the change's wait cannot grow with the time
    // scale: a try whose change or look the machine's load held up past its wait is made again, on a
    // state of its own (a run's waits start anew there).
    OtherProcess keeper(OtherProcess::Working);
    setenv("ARDSIM_LOCK_WAIT", "300", 1);
    bool recorded = false;
    int status = -1;
    for (int tries = 0; tries < 5 && !(recorded && status == 0x2D); ++tries) {
        statePath = dir.file("waiting-" + std::to_string(tries) + ".json");
        setenv("ARDSIM_STATE", statePath.c_str(), 1);
        writeState(countingMachine());
        ASSERT_TRUE(plantRecord(keeper.keep(sim::monotonicNs())));
        std::atomic<bool> done{false};
        std::thread change([&] {
            wire::CtrlListBlock list;
            status = listControllers(&list);
            done = true;
        });
        recorded = false;
        while (!done && !recorded) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            for (const sim::LockRecord::Run& w : lockRecord().waits) {
                recorded = recorded || w.pid == getpid();
            }
        }
        change.join();
        EXPECT_EQ(lockRecord().waits.size(), 0u) << "and no longer once it gave up";
        EXPECT_EQ(listsSeen(), status == 0x2D ? 0u : 1u);
    }
    unsetenv("ARDSIM_LOCK_WAIT");
    EXPECT_TRUE(recorded) << "a change waiting for the kept machine says so";
    EXPECT_EQ(status, 0x2D);
}

// A keeping read that also changes the document - a fault counts it, or it writes the default machine
// for a missing state - is a keeping read, not a change: it keeps the machine when no change waits, and
// lets a change that was waiting when it came go first (with no wait left it then answers busy, and
// writes nothing: no count, no new file).
TEST_F(SimStateFile, KeepingReadThatWritesIsAKeepingRead) {
    Json counted = machineWith({0});
    counted["faults"] = Json::parse(R"([{"opcode": "kOpCtrlPropsRead", "nth": 1000000000}])");
    struct Row {
        const char* name;
        std::function<void()> make;    // the state at statePath
        std::function<bool()> written; // what the read writes is in the file
    };
    const Row rows[] = {
        {"counted by a fault", [&] { writeState(counted); },
         [&] { return readState()["faults"][0].value("seen", 0) == 1; }},
        {"writing the default machine for a missing state", [] {},
         [&] { return access(statePath.c_str(), F_OK) == 0; }},
    };
    OtherProcess waiter(OtherProcess::Asleep);
    const int64_t stale = sim::StateLock::kWaitStaleMs * kMsNs;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto state = [&] {
            statePath = dir.file("keeping-" + std::to_string(n++) + ".json");
            setenv("ARDSIM_STATE", statePath.c_str(), 1);
            row.make();
        };
        state();
        ASSERT_EQ(readProperties(), 0);
        EXPECT_TRUE(keptByThisRun());
        EXPECT_TRUE(row.written());
        controllerTime();
        EXPECT_FALSE(lockRecord().kept) << "the keep ends with the next packet";
        setenv("ARDSIM_LOCK_WAIT", "0", 1);
        bool fresh = false;
        for (int tries = 0; tries < 5 && !fresh; ++tries) {
            state();
            const int64_t planted = sim::monotonicNs();
            ASSERT_TRUE(plantRecord(waiter.wait(planted - 1000 * kMsNs, planted)));
            const int status = readProperties();
            const bool kept = keptByThisRun();
            fresh = sim::monotonicNs() - planted < stale;
            if (fresh) {
                EXPECT_FALSE(kept) << "gave way to the waiting change";
                EXPECT_EQ(status, 0x2D);
                EXPECT_NE(lastTrace().find("STATE=busy"), std::string::npos) << lastTrace();
                EXPECT_FALSE(row.written());
            }
        }
        unsetenv("ARDSIM_LOCK_WAIT");
        EXPECT_TRUE(fresh);
    }
}

// A run looks twice at a waiting keeper within one take before it takes the machine: a look of an
// earlier take, however long ago, does not count. Here the run's wait is shorter than the two looks,
// so each change sees the keeper once and answers busy. A change that the machine's load held up for a
// look interval between the keeper line's planting and its answer may have looked twice in its take:
// its answer tells nothing, and it is made again on the state as it was.
TEST_F(SimStateFile, LookOfAnEarlierTakeDoesNotCount) {
    writeState(machineWith({0}));
    OtherProcess asleep(OtherProcess::Asleep);
    const int64_t look = sim::StateLock::kKeeperLookMs * kMsNs;
    setenv("ARDSIM_LOCK_WAIT", "2", 1);
    for (uint16_t year : {2001, 2002}) {
        SCOPED_TRACE(year);
        bool prompt = false;
        for (int tries = 0; tries < 20 && !prompt; ++tries) {
            const int64_t planted = sim::monotonicNs();
            ASSERT_TRUE(plantRecord(asleep.keep(planted)));
            const int status = writeYear(year);
            prompt = sim::monotonicNs() - planted < look;
            if (prompt) {
                EXPECT_EQ(status, 0x2D);
                EXPECT_NE(lastTrace().find("STATE=busy"), std::string::npos) << lastTrace();
            } else if (status == 0) {
                writeState(machineWith({0}));
            }
            // Any look of this take is past the look interval at the next.
            std::this_thread::sleep_for(std::chrono::milliseconds(3 * sim::StateLock::kKeeperLookMs));
        }
        EXPECT_TRUE(prompt) << "no change answered within a look interval of the planting";
    }
    unsetenv("ARDSIM_LOCK_WAIT");
    EXPECT_EQ(controllerTime(), 0u);
}

// A lock file's text that cannot be written whole (here under a file-size limit, SIGXFSZ ignored)
// leaves the file as it was, and no run counts on what it could not write: a keeping read whose keep
// line cannot be written keeps nothing; a change that cannot write that it waits or that it took
// another run's machine, and a packet run again that cannot write what it now asks, do not go on. No
// wait clears the run's own limit: such a packet answers at once (its wait is far longer than the
// test waits for it), trace STATE=lock-write-EFBIG.
TEST_F(SimStateFile, LockTextThatCannotBeWrittenIsNotCountedOn) {
    OtherProcess keeper(OtherProcess::Asleep);
    OtherProcess waiter(OtherProcess::Asleep);
    const int64_t stale = sim::StateLock::kWaitStaleMs * kMsNs;
    const int64_t longest = int64_t(sim::StateLock::kKeepMaxMs) * kMsNs;
    using Limit = std::function<void()>;
    const Limit limit = [] {
        const rlimit fileSize{10, 10};
        signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
            _exit(255);
        }
    };
    // A packet sent once the limit is in place.
    const auto limited = [](const std::function<int()>& packet) {
        return [packet](const Limit& limitNow) {
            limitNow();
            return packet();
        };
    };
    const auto change = limited([&] { return writeYear(2004); });
    // Another run took the machine and keeps it, but sent no packet for the longest keep; a change waits.
    const auto keptPastTheLongestKeep = [&](int64_t now) {
        return keeper.keep(now - longest - 1) + waiter.wait(now - 1000 * kMsNs, now);
    };
    // The packet after this run's keeping read, run again: while it waits for the flock another run
    // replaces the state (the packet read it anew, its mode changed) with one whose fault counts it,
    // so that it now changes the machine. The limit is in place once the file is replaced.
    const auto runAgainAsAChange = [&](const Limit& limitNow) {
        const std::string next = dir.file("other.json");
        std::ofstream(next) << countingMachine().dump();
        int held;
        const int watch = inotify_init1(IN_CLOEXEC);
        if (watch < 0 || !takeLock(&held) || chmod(statePath.c_str(), 0640) != 0 ||
            inotify_add_watch(watch, statePath.c_str(), IN_CLOSE_NOWRITE) < 0) {
            return -1;
        }
        int status = -1;
        std::thread packet([&] {
            wire::CtrlListBlock list;
            status = listControllers(&list);
        });
        alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
        const bool closed = read(watch, event, sizeof event) > 0;
        const bool replaced = rename(next.c_str(), statePath.c_str()) == 0;
        limitNow();
        close(held);
        packet.join();
        close(watch);
        return closed && replaced ? status : -1;
    };
    struct Row {
        const char* name;
        std::function<std::string(int64_t now)> text;  // planted in the lock file
        bool keepsFirst;                               // the run keeps the machine before the text goes in
        std::function<int(const Limit& limit)> packet; // in the child, which it puts under the limit
        int status;
        const char* mark; // of the trace, or none
    };
    const Row rows[] = {
        {"a keeping read", [](int64_t) { return std::string(); }, false,
         limited([&] { return readProperties(); }), 0, nullptr},
        {"a change waiting for a waiting run's machine", [&](int64_t now) { return keeper.keep(now); }, false,
         change, 0x2D, "STATE=lock-write-EFBIG"},
        {"a change taking a machine kept past the longest keep", keptPastTheLongestKeep, false, change, 0x2D,
         "STATE=lock-write-EFBIG"},
        {"a packet run again as a change, taking such a machine", keptPastTheLongestKeep, true,
         runAgainAsAChange, 0x2D, "STATE=lock-write-EFBIG"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool fresh = false;
        for (int tries = 0; tries < 5 && !fresh; ++tries) {
            statePath = dir.file("limited-" + std::to_string(n++) + ".json");
            setenv("ARDSIM_STATE", statePath.c_str(), 1);
            writeState(machineWith({0}));
            const int64_t planted = sim::monotonicNs();
            const std::string text = row.text(planted);
            // The trace goes to a pipe (no file-size limit there).
            int pipeFds[2];
            ASSERT_EQ(pipe(pipeFds), 0);
            const pid_t child = fork();
            if (child == 0) {
                close(pipeFds[0]);
                setenv("ARDSIM_TRACE", ("/proc/self/fd/" + std::to_string(pipeFds[1])).c_str(), 1);
                setenv("ARDSIM_LOCK_WAIT", "3600000", 1);
                if ((row.keepsFirst && readProperties() != 0) || !plantRecord(text)) {
                    _exit(254);
                }
                _exit(row.packet(limit));
            }
            close(pipeFds[1]);
            const ChildResult result = detail::awaitChild(child, 60, pipeFds[0]);
            ASSERT_FALSE(result.timedOut) << "answered at once, not after its wait";
            fresh = sim::monotonicNs() - planted < stale;
            if (fresh) {
                EXPECT_EQ(result.exitCode, row.status);
                if (row.mark) {
                    EXPECT_NE(result.out.find(row.mark), std::string::npos) << result.out;
                } else {
                    EXPECT_EQ(result.out.find("STATE="), std::string::npos) << result.out;
                }
                EXPECT_EQ(readFile(statePath + ".lock"), text) << "no line written in part";
                EXPECT_EQ(controllerTime(), 0u);
            }
        }
        EXPECT_TRUE(fresh);
    }
}

// The run that keeps the machine stays working while it waits for the flock, so that another run that
// judges it meanwhile leaves its machine alone: its write goes through once the flock is free, and a
// change that waited beside it lands after it.
TEST_F(SimStateFile, KeeperWaitingForTheFlockStaysWorking) {
    writeState(machineWith({0}));
    CtrlPropsBlock props{};
    ASSERT_EQ(dcmd(0, kOpCtrlPropsRead, wire::kDirFromDevice, &props, sizeof props), 0);
    ASSERT_TRUE(keptByThisRun());
    int flocked;
    ASSERT_TRUE(takeLock(&flocked));
    props.rebuildRate = 55;
    int written = -1;
    std::thread write([&] { written = dcmd(0, kOpCtrlPropsWrite, wire::kDirToDevice, &props, sizeof props); });
    const pid_t other = startRun({"-AdpSetProp", "RebuildRate", "41", "-a0"}, "5000");
    // Another run's two looks at this one, a look interval and more apart, while the main thread
    // sleeps in waitpid and the write waits for the flock.
    const pid_t judge = fork();
    if (judge == 0) {
        const pid_t keeperPid = getppid();
        bool working = true;
        for (int look = 0; look < 2; ++look) {
            usleep(useconds_t(2 * sim::StateLock::kKeeperLookMs * 1000));
            working = working && sim::judgeRun(keeperPid, sim::processStart(keeperPid)) == sim::RunState::Working;
        }
        _exit(working ? 0 : 1);
    }
    int judged = -1;
    EXPECT_EQ(waitpid(judge, &judged, 0), judge);
    EXPECT_TRUE(WIFEXITED(judged) && WEXITSTATUS(judged) == 0) << "judged waiting while it waited for the flock";
    close(flocked);
    write.join();
    int status = -1;
    EXPECT_EQ(waitpid(other, &status, 0), other);
    EXPECT_EQ(written, 0) << lastTrace();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(rebuildRate(), 41) << "the other change landed after the keeper's write";
}

// A packet that runs again on a file another run wrote while it waited for the flock is judged by what
// its run again asks: here the packet that ends this run's keep finds the machine taken by another
// run, whose file the packet now changes (a fault counts it), so it waits for that run's machine like
// any change and, the wait spent, changes nothing.
TEST_F(SimStateFile, PacketRunAgainIsJudgedAgain) {
    // Started first: a child of a fork would share the flock this test takes.
    OtherProcess keeper(OtherProcess::Working);
    writeState(machineWith({0}));
    ASSERT_EQ(readProperties(), 0);
    ASSERT_TRUE(keptByThisRun());
    int flocked;
    ASSERT_TRUE(takeLock(&flocked));
    // A new mode (not a new text) makes the packet read the file again: once it closed the file, the
    // packet runs on the text it read.
    ASSERT_EQ(chmod(statePath.c_str(), 0640), 0);
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, statePath.c_str(), IN_CLOSE_NOWRITE), 0);
    setenv("ARDSIM_LOCK_WAIT", "300", 1);
    int status = -1;
    wire::CtrlListBlock list;
    std::thread packet([&] { status = listControllers(&list); });
    alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
    const bool closed = read(watch, event, sizeof event) > 0;
    close(watch);
    const std::string line = keeper.keep(sim::monotonicNs());
    const bool planted = pwrite(flocked, line.data(), line.size(), 0) == ssize_t(line.size()) &&
                         ftruncate(flocked, off_t(line.size())) == 0;
    const std::string next = dir.file("other.json");
    std::ofstream(next) << countingMachine().dump();
    const bool replaced = rename(next.c_str(), statePath.c_str()) == 0;
    close(flocked);
    packet.join();
    unsetenv("ARDSIM_LOCK_WAIT");
    EXPECT_TRUE(closed && planted && replaced);
    EXPECT_EQ(status, 0x2D) << "the change waited for the other run's machine";
    EXPECT_NE(lastTrace().find("STATE=busy"), std::string::npos) << lastTrace();
    EXPECT_EQ(listsSeen(), 0u);
    EXPECT_EQ(traceLines().size(), 2u) << "one trace line per packet";
}

// A lock file removed, or replaced by a new one, while a run waits for its flock locks nothing: once
// the run has that flock it finds the path naming another file, and takes that file's flock instead
// (here another run has it, so the change waits and fails).
TEST_F(SimStateFile, RemovedOrReplacedLockFileIsLockedAnew) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "removed");
        statePath = dir.file(std::string(replace ? "replaced" : "removed") + ".json");
        setenv("ARDSIM_STATE", statePath.c_str(), 1);
        writeState(countingMachine());
        wire::CtrlListBlock list;
        ASSERT_EQ(listControllers(&list), 0) << "the run opens the lock file";
        const std::string lock = statePath + ".lock";
        int old;
        ASSERT_TRUE(takeLock(&old));
        setenv("ARDSIM_LOCK_WAIT", "300", 1);
        int status = -1;
        std::thread change([&] { status = listControllers(&list); });
        bool swapped = false;
        if (replace) {
            const std::string made = lock + ".new";
            std::ofstream(made) << "";
            swapped = chmod(made.c_str(), 0600) == 0 && rename(made.c_str(), lock.c_str()) == 0;
        } else {
            swapped = unlink(lock.c_str()) == 0;
        }
        int now;
        const bool taken = takeLock(&now);
        close(old);
        change.join();
        if (taken) {
            close(now);
        }
        unsetenv("ARDSIM_LOCK_WAIT");
        EXPECT_TRUE(swapped && taken);
        EXPECT_EQ(status, 0x2D) << "another run has the lock file the path names";
        EXPECT_NE(lastTrace().find("STATE=busy"), std::string::npos) << lastTrace();
        EXPECT_EQ(listsSeen(), 1u);
        EXPECT_EQ(listControllers(&list), 0) << "the new file is the lock";
        EXPECT_EQ(listsSeen(), 2u);
    }
}

// A lock file that is no lock (planted or left by another user) is never followed, written or taken:
// every change fails and changes nothing, the trace naming why; reads are answered.
TEST_F(SimStateFile, LockFileThatIsNoLockRefusesChanges) {
    struct Row {
        const char* name;
        const char* why;
        std::function<bool(const std::string& lock)> plant;
        bool needsRoot;
    };
    const std::string target = dir.file("target");
    const Row rows[] = {
        {"dangling link", "lock-link", [&](const std::string& l) { return symlink(dir.file("none").c_str(), l.c_str()) == 0; }, false},
        {"link to a file", "lock-link", [&](const std::string& l) { return symlink(target.c_str(), l.c_str()) == 0; }, false},
        {"folder", "lock-folder", [](const std::string& l) { return mkdir(l.c_str(), 0700) == 0; }, false},
        {"fifo", "lock-not-a-file", [](const std::string& l) { return mkfifo(l.c_str(), 0600) == 0; }, false},
        {"second link", "lock-links", [&](const std::string& l) { return link(target.c_str(), l.c_str()) == 0; }, false},
        {"another user's file",
         "lock-owner",
         [](const std::string& l) {
             std::ofstream(l) << "theirs";
             return chown(l.c_str(), 65534, 65534) == 0;
         },
         true},
    };
    std::ofstream(target) << "kept";
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.needsRoot && geteuid() != 0) {
            continue;
        }
        statePath = dir.file("planted-" + std::to_string(n++) + ".json");
        setenv("ARDSIM_STATE", statePath.c_str(), 1);
        writeState(countingMachine());
        const std::string lock = statePath + ".lock";
        ASSERT_TRUE(row.plant(lock));
        struct stat before;
        ASSERT_EQ(lstat(lock.c_str(), &before), 0);
        const std::string text = readFile(statePath);

        wire::CtrlListBlock list;
        EXPECT_EQ(listControllers(&list), 0x2D) << "a change of the fault's count";
        EXPECT_NE(lastTrace().find(std::string("STATE=") + row.why), std::string::npos) << lastTrace();
        EXPECT_EQ(writeYear(2004), 0x2D);
        EXPECT_NE(lastTrace().find(std::string("STATE=") + row.why), std::string::npos) << lastTrace();
        EXPECT_EQ(readProperties(), 0) << "a read that would keep the machine is answered";
        EXPECT_EQ(controllerTime(), 0u) << "reads are answered";
        EXPECT_EQ(readFile(statePath), text);

        struct stat after;
        ASSERT_EQ(lstat(lock.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(readFile(target), "kept");
        EXPECT_EQ(access(dir.file("none").c_str(), F_OK), -1) << "nothing made through a link";
    }
}

// A lock file that cannot be looked at is no lock either: here the state's name is as long as the file
// system takes, so the lock file's name is too long. A change fails and changes nothing, the trace
// naming the error; reads are answered, and a read that would keep the machine keeps nothing.
TEST_F(SimStateFile, LockFileThatCannotBeLookedAtRefusesChanges) {
    statePath = dir.file(std::string(NAME_MAX - 4, 's'));
    setenv("ARDSIM_STATE", statePath.c_str(), 1);
    writeState(countingMachine());
    const std::string text = readFile(statePath);
    wire::CtrlListBlock list;
    EXPECT_EQ(listControllers(&list), 0x2D) << "a change of the fault's count";
    EXPECT_NE(lastTrace().find("STATE=lock-stat-ENAMETOOLONG"), std::string::npos) << lastTrace();
    EXPECT_EQ(writeYear(2004), 0x2D);
    EXPECT_NE(lastTrace().find("STATE=lock-stat-ENAMETOOLONG"), std::string::npos) << lastTrace();
    EXPECT_EQ(readProperties(), 0) << "a read that would keep the machine is answered";
    EXPECT_EQ(controllerTime(), 0u) << "and keeps nothing: the next packet is a plain read";
    EXPECT_EQ(lastTrace().find("STATE="), std::string::npos) << lastTrace();
    EXPECT_EQ(readFile(statePath), text);
}

// A read that would keep the machine but answers without the lock keeps nothing: its run's write of
// that block fails when another run changed the block meanwhile, and goes through when the other run
// changed something else; the other run's change stays either way.
TEST_F(SimStateFile, ReadWithoutTheLockLeavesTheWriteToItsBlock) {
    struct Row {
        const char* name;
        const char* area;
        const char* member;
        int written;
    };
    const Row rows[] = {
        {"the same block", "properties", "bgiRate", 0x2D},
        {"another block", "clock", "time", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        statePath = dir.file(std::string(row.area) + ".json");
        setenv("ARDSIM_STATE", statePath.c_str(), 1);
        writeState(machineWith({0}));
        int flocked;
        ASSERT_TRUE(takeLock(&flocked));
        setenv("ARDSIM_LOCK_WAIT", "0", 1);
        CtrlPropsBlock props{};
        ASSERT_EQ(dcmd(0, kOpCtrlPropsRead, wire::kDirFromDevice, &props, sizeof props), 0);
        unsetenv("ARDSIM_LOCK_WAIT");
        EXPECT_FALSE(keptByThisRun());
        Json other = readState();
        other["controllers"][0][row.area][row.member] = 12;
        const std::string next = dir.file("other.json");
        std::ofstream(next) << other.dump();
        ASSERT_EQ(rename(next.c_str(), statePath.c_str()), 0);
        close(flocked);
        props.rebuildRate = 66;
        EXPECT_EQ(dcmd(0, kOpCtrlPropsWrite, wire::kDirToDevice, &props, sizeof props), row.written);
        if (row.written) {
            EXPECT_NE(lastTrace().find("STATE=stale"), std::string::npos) << lastTrace();
        }
        const Json after = readState()["controllers"][0];
        EXPECT_EQ(after[row.area].value(row.member, 0), 12) << "the other run's change stays";
        EXPECT_EQ(after["properties"].value("rebuildRate", 0) == 66, row.written == 0);
    }
}

// All the waits of a run for the lock end within one ARDSIM_LOCK_WAIT: two reads that would keep the
// machine and a change that all find the lock taken wait once together, not three times. Packets that
// the machine's load held up for a second wait are sent again on a state of their own (a run's waits
// start anew there); waits of their own would take three each time.
TEST_F(SimStateFile, RunWaitsForTheLockOnceInAll) {
    // The wait is also the margin for the three packets' own work.
    const auto wait = limit(std::chrono::milliseconds(200));
    setenv("ARDSIM_LOCK_WAIT", std::to_string(wait.count()).c_str(), 1);
    bool once = false;
    for (int tries = 0; tries < 3 && !once; ++tries) {
        statePath = dir.file("waits-" + std::to_string(tries) + ".json");
        setenv("ARDSIM_STATE", statePath.c_str(), 1);
        writeState(countingMachine());
        int flocked;
        ASSERT_TRUE(takeLock(&flocked));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(readProperties(), 0);
        EXPECT_EQ(readProperties(), 0);
        wire::CtrlListBlock list;
        EXPECT_EQ(listControllers(&list), 0x2D);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, wait);
        once = waited < 2 * wait;
        close(flocked);
        EXPECT_EQ(listControllers(&list), 0) << "a free lock is still taken";
        EXPECT_EQ(listsSeen(), 1u);
    }
    unsetenv("ARDSIM_LOCK_WAIT");
    EXPECT_TRUE(once) << "one wait, not three";
}

// A run that changed the machine while this packet waited for the lock: the packet runs again on
// that run's file, so neither change is lost.
TEST_F(SimStateFile, ChangeMadeWhileWaitingIsKept) {
    writeState(countingMachine());
    int flocked;
    ASSERT_TRUE(takeLock(&flocked));
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, statePath.c_str(), IN_CLOSE_NOWRITE), 0);
    int status = -1;
    std::thread packet([&] {
        wire::CtrlListBlock list;
        status = listControllers(&list);
    });
    // The other run's file comes once the packet has read this one, however late it gets to.
    pollfd closed{watch, POLLIN, 0};
    EXPECT_EQ(poll(&closed, 1, int(limit(std::chrono::milliseconds(10000)).count())), 1) << "the packet read";
    close(watch);
    Json other = countingMachine();
    other["faults"][0]["seen"] = 41;
    other["otherRun"] = true;
    const std::string next = dir.file("other.json");
    std::ofstream(next) << other.dump();
    ASSERT_EQ(rename(next.c_str(), statePath.c_str()), 0);
    close(flocked);
    packet.join();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(listsSeen(), 42u);
    EXPECT_EQ(readState().value("otherRun", false), true);
    EXPECT_EQ(traceLines().size(), 1u) << "one packet, one trace line";
}

// A write-back is one compact file: nlohmann's text of the document without indentation.
TEST_F(SimStateFile, WriteBackIsCompact) {
    writeState(countingMachine());
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    const std::string text = readFile(statePath);
    EXPECT_EQ(text, Json::parse(text).dump() + "\n");
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

// Write-backs copy the controllers no packet looked up: every change still arrives, a controller read
// in another layout is written compact, and a file another run wrote is what the next write-back keeps.
TEST_F(SimStateFile, WriteBackKeepsEveryControllersChanges) {
    const auto setTime = [&](uint32_t ctrl, uint16_t year) {
        CtrlTimeBlock t{};
        t.year = year;
        t.month = 1;
        t.day = 1;
        return dcmd(ctrl, kOpCtrlTimeWrite, wire::kDirToDevice, &t, sizeof t);
    };
    const auto yearsOf = [&](const Json& doc) {
        std::vector<uint32_t> years;
        for (const Json& c : doc["controllers"]) {
            years.push_back(c.contains("clock") ? uint32_t(c["clock"]["time"]) / (365u * 86400) : 0u);
        }
        return years;
    };
    writeState(machineWith({0, 1, 2})); // indented
    ASSERT_EQ(setTime(1, 2001), 0);
    std::string text = readFile(statePath);
    EXPECT_EQ(text, Json::parse(text).dump() + "\n");
    EXPECT_EQ(yearsOf(readState()), (std::vector<uint32_t>{0, 1, 0}));
    ASSERT_EQ(setTime(0, 2002), 0);
    ASSERT_EQ(setTime(2, 2003), 0);
    EXPECT_EQ(yearsOf(readState()), (std::vector<uint32_t>{2, 1, 3}));

    // Another run replaces the file: its controllers are the ones kept from then on.
    Json other = readState();
    other["controllers"][1]["clock"]["time"] = 5u * 365 * 86400;
    other["controllers"][1]["otherRun"] = true;
    const std::string next = dir.file("other.json");
    std::ofstream(next) << other.dump();
    ASSERT_EQ(rename(next.c_str(), statePath.c_str()), 0);
    ASSERT_EQ(setTime(0, 2004), 0);
    Json after = readState();
    EXPECT_EQ(yearsOf(after), (std::vector<uint32_t>{4, 5, 3}));
    EXPECT_EQ(after["controllers"][1].value("otherRun", false), true);
    text = readFile(statePath);
    EXPECT_EQ(text, after.dump() + "\n");
}

// Twenty runs of the program at once on one state: every fault-counter update arrives.
TEST_F(SimStateFile, ParallelRunsLoseNoUpdate) {
    writeState(countingMachine());
    auto run = [&](int n) {
        std::vector<pid_t> pids;
        for (int i = 0; i < n; ++i) {
            pids.push_back(startRun({"-AdpCount"}, limitMs(10000)));
        }
        for (pid_t pid : pids) {
            int status = 0;
            EXPECT_EQ(waitpid(pid, &status, 0), pid);
        }
    };
    run(1);
    uint64_t perRun = listsSeen();
    ASSERT_GE(perRun, 1u);
    run(20);
    EXPECT_EQ(listsSeen(), 21 * perRun);
}

} // namespace
} // namespace testsupport
