// Patrol-read and consistency-check schedule writes and the patrol-read commands against the
// simulator's patrol-read model.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include "core/List.h"
#include "wire/FwOpcodes.h"
#include "wire/FwPackets.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "fwdata/ControllerTime.h"
#include "wire/blocks/PdProgressBlock.h"
#include "support/SimHarness.h"

using testsupport::drives;
using testsupport::SimMachine;
using testsupport::statusFault;

namespace {

// A JSON member without enclosing braces, so tests can join it with further members by a comma.
// Online drives are what a patrol read needs in order to start.
const std::string kTwoOnlineDrives = "\"drives\": [" + drives(8, 2, "\"state\": \"Online\"") + "]";

// Fills struct tm with its own bases: years from 1900 and months from 0, so January 2013 is stored
// as 113 and 0. Nothing is normalised, which lets a test pass day 0 to stand for no date.
struct tm calendar(int year, int month, int day, int hour) {
    struct tm t;
    std::memset(&t, 0, sizeof t);
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    return t;
}

u32 firmwareTime(const struct tm& t) {
    // The conversion uses the process's time zone, so it is pinned to UTC for the same result on
    // every machine. tzset makes the C library pick the change up; the setting stays in force for
    // the rest of the process.
    setenv("TZ", "UTC", 1);
    tzset();
    u32 seconds = 0;
    // A non-fatal check, because the ASSERT macros can be used only in functions returning void.
    EXPECT_TRUE(ctrltime::toFirmware(t, &seconds));
    return seconds;
}

// Each setter changes one field of the patrol-read block and stores it with a single write. The
// delay 0xFFFFFFFF is included because it has to pass through unchanged.
TEST(AdapterPatrolReadWrite, EachSetterStoresItsFieldUnchanged) {
    const struct tm start = calendar(2013, 1, 5, 14);
    struct Case {
        const char* member;
        unsigned long long value;
        std::function<int(AdapterDataZed&)> set;
    } const cases[] = {
        {"mode", 1, [](AdapterDataZed& d) { return d.setPrMode(1); }},
        {"maxConcurrentPd", 7, [](AdapterDataZed& d) { return d.setMaxConcurrentPD(7); }},
        {"includeAllSsds", 1, [](AdapterDataZed& d) { return d.setPrIncludeAllSSDs(1); }},
        {"execDelay", 86400, [](AdapterDataZed& d) { return d.setPrExecDelay(86400); }},
        {"execDelay", 0xFFFFFFFFu, [](AdapterDataZed& d) { return d.setPrExecDelay(0xFFFFFFFFu); }},
        {"nextStart", firmwareTime(start), [&start](AdapterDataZed& d) { return d.setPrStartTime(&start); }},
    };
    for (const Case& c : cases) {
        SimMachine sim;
        AdapterDataZed data(sim.controller());
        ASSERT_EQ(c.set(data), 0) << c.member;
        EXPECT_EQ(sim.count(kOpPatrolPropsWrite), 1) << c.member;
        EXPECT_EQ(sim.readState()["controllers"][0]["patrolRead"][c.member], c.value) << c.member;
    }
}

// A setter first reads the whole block and writes it back with one field changed. When that read
// fails there is nothing valid to send, so the call returns its own -1 instead of the firmware's
// 4, and no write goes out.
TEST(AdapterPatrolReadWrite, UnreadablePropertiesSendNothing) {
    SimMachine sim("", statusFault(kOpPatrolPropsRead, 4));
    AdapterDataZed data(sim.controller());
    EXPECT_EQ(data.setPrMode(1), -1);
    EXPECT_EQ(data.setPrStartTime(nullptr), -1);
    EXPECT_EQ(sim.count(kOpPatrolPropsWrite), 0);
}

// The first write carries mode 2 and is refused. If the edited copy stayed cached, the later delay
// write would carry that mode along. Dropping it costs a second read but lets the write go out
// with mode 0 and the delay 3600.
TEST(AdapterPatrolReadWrite, RefusedWriteIsNotResentByTheNextSetter) {
    SimMachine sim("", statusFault(kOpPatrolPropsWrite, 4));
    AdapterDataZed data(sim.controller());
    EXPECT_EQ(data.setPrMode(2), 4);
    ASSERT_EQ(data.setPrExecDelay(3600), 0);
    EXPECT_EQ(sim.count(kOpPatrolPropsRead), 2) << "the block is read again after the refusal";
    auto pr = sim.readState()["controllers"][0]["patrolRead"];
    EXPECT_EQ(pr["mode"], 0) << "the refused mode stays unsent";
    EXPECT_EQ(pr["execDelay"], 3600);
}

TEST(AdapterCcScheduleWrite, ModeWithListStartAndDelay) {
    SimMachine sim;
    AdapterDataZed data(sim.controller());
    ArrayList<unsigned short> ids(4);
    ids.add(1);
    ids.add(3);
    const struct tm start = calendar(2013, 1, 5, 14);
    // Mode, excluded list, start and delay go out in one call, and each must arrive in the stored
    // schedule.
    ASSERT_EQ(data.setCcSchedMode(1, &ids, &start, 86400), 0);
    auto cc = sim.readState()["controllers"][0]["ccSchedule"];
    EXPECT_EQ(cc["mode"], 1);
    EXPECT_EQ(cc["excluded"], testsupport::Json::parse("[1, 3]"));
    EXPECT_EQ(cc["nextStart"], firmwareTime(start));
    EXPECT_EQ(cc["execDelay"], 86400);

    // No start (day and year 0) and no delay leave both; a delay of 0 is kept as none.
    const struct tm none = calendar(1900, 1, 0, 0);
    // Null for the list leaves the stored exclusions as they are, and 0xFFFFFFFF is the value that
    // says no delay was given; only the mode may change here.
    ASSERT_EQ(data.setCcSchedMode(2, nullptr, &none, 0xFFFFFFFFu), 0);
    cc = sim.readState()["controllers"][0]["ccSchedule"];
    EXPECT_EQ(cc["mode"], 2);
    EXPECT_EQ(cc["excluded"], testsupport::Json::parse("[1, 3]"));
    EXPECT_EQ(cc["nextStart"], firmwareTime(start));
    EXPECT_EQ(cc["execDelay"], 86400);
    // Set on its own, a delay of 0 is stored as 0xFFFFFFFF, unlike the patrol-read setter, which
    // stores what it gets.
    ASSERT_EQ(data.setCcScExecDelay(0), 0);
    EXPECT_EQ(sim.readState()["controllers"][0]["ccSchedule"]["execDelay"], 0xFFFFFFFFu);
}

TEST(AdapterCcScheduleWrite, ListLongerThanTheBlockIsRefusedBeforeAnyCommand) {
    SimMachine sim;
    AdapterDataZed data(sim.controller());
    ArrayList<unsigned short> ids(4);
    // The condition is <= on purpose: counting from 0 it adds one id more than the block can hold.
    for (unsigned short i = 0; i <= kCcScheduleMaxExcluded; ++i) {
        ids.add(i);
    }
    EXPECT_EQ(data.setCcSchedMode(1, &ids, nullptr, 0xFFFFFFFFu), -1);
    // Not even the read of the current schedule is sent, so the length is checked before the block
    // is touched.
    EXPECT_EQ(sim.packets(), 0);
}

// As with the patrol-read properties, a refused write must not linger: the next setter reads the
// schedule again, making two reads, and mode 2 never reaches the controller.
TEST(AdapterCcScheduleWrite, RefusedWriteDropsTheCachedSchedule) {
    SimMachine sim("", statusFault(kOpCcScheduleWrite, 4));
    AdapterDataZed data(sim.controller());
    EXPECT_EQ(data.setCcSchedMode(2, nullptr, nullptr, 0xFFFFFFFFu), 4);
    ASSERT_EQ(data.setCcScExecDelay(7200), 0);
    EXPECT_EQ(sim.count(kOpCcScheduleRead), 2);
    EXPECT_EQ(sim.readState()["controllers"][0]["ccSchedule"]["mode"], 0);
}

// The block goes straight to the simulator, past the adapter, which refuses an overlong list
// itself before any command is sent. One case breaks the mode range with 3, the other the list
// length by one entry.
TEST(SimCcSchedule, WriteOutsideTheBlockRulesIsRefused) {
    struct Case {
        u8 mode;
        u8 count;
    } const cases[] = {{3, 0}, {1, kCcScheduleMaxExcluded + 1}};
    for (const Case& c : cases) {
        SimMachine sim;
        CcScheduleBlock b{};
        b.mode = c.mode;
        b.excludedCount = c.count;
        EXPECT_EQ(sim.dcmd(0, kOpCcScheduleWrite, wire::kDirToDevice, &b, sizeof b), kFwStatusInvalidArgs);
        // The schedule member does not exist at all afterwards, so a refused write does not even
        // create a default one.
        EXPECT_TRUE(sim.readState()["controllers"][0]["ccSchedule"].is_null());
    }
}

// Gives the starting state for one command: the mode, the run state and, unless withDrives is
// false, two online drives. The separating comma belongs to the drives part, so that leaving them
// out still gives well-formed members.
std::string prState(int mode, int state, bool withDrives = true) {
    return (withDrives ? kTwoOnlineDrives + ", " : std::string()) + "\"patrolRead\": {\"mode\": " +
           std::to_string(mode) + ", \"status\": {\"state\": " + std::to_string(state) + "}}";
}

// State 0 is stopped, 2 active and 3 suspended. Mode 2 refuses a start even with drives present,
// and without an online drive the start fails in a mode that would allow it. Suspend needs an
// active run and resume a suspended one; a refused command leaves the state as it was.
TEST(SimPatrolRead, CommandsAnswerByModeDrivesAndState) {
    enum Action { Start, Stop, Suspend, Resume };
    struct Case {
        const char* name;
        std::string state;
        Action action;
        int status;
        int after;
    } const cases[] = {
        {"start disabled", prState(2, 0), Start, kFwStatusPrDisabled, 0},
        {"start without online drive", prState(0, 0, false), Start, kFwStatusNoPrDrives, 0},
        {"start", prState(1, 0), Start, 0, 2},
        {"suspend stopped", prState(0, 0), Suspend, kFwStatusWrongState, 0},
        {"resume stopped", prState(0, 0), Resume, kFwStatusWrongState, 0},
        {"suspend active", prState(0, 2), Suspend, 0, 3},
        {"resume active", prState(0, 2), Resume, kFwStatusWrongState, 2},
        {"resume suspended", prState(0, 3), Resume, 0, 2},
        {"stop suspended", prState(0, 3), Stop, 0, 0},
    };
    for (const Case& c : cases) {
        SimMachine sim(c.state);
        AdapterDataZed data(sim.controller());
        int status = c.action == Start     ? data.startPatrolRead()
                     : c.action == Stop    ? data.stopPatrolRead()
                     : c.action == Suspend ? data.suspendPatrolRead()
                                           : data.resumePatrolRead();
        EXPECT_EQ(status, c.status) << c.name;
        // The state is checked after refusals too, so a command that changes the run and then
        // reports an error would fail here.
        EXPECT_EQ(data.getPrState(), c.after) << c.name;
    }
}

// A patrol read covers online drives only, so drive 9, which is UGood, shows no operation. While
// suspended, the operation is set in both fields of drive 8: active says that it is under way,
// suspended that it is paused.
TEST(SimPatrolRead, OnlineDrivesShowTheRunInTheirProgress) {
    struct Case {
        int state;
        u32 active;
        u32 suspended;
    } const cases[] = {{0, 0, 0}, {2, kPdOpPatrolRead, 0}, {3, kPdOpPatrolRead, kPdOpPatrolRead}};
    for (const Case& c : cases) {
        SimMachine sim("\"drives\": [" + drives(8, 1, "\"state\": \"Online\"") + ", " +
                       testsupport::drive(9, 1, "\"state\": \"UGood\"") +
                       "], \"patrolRead\": {\"status\": {\"state\": " + std::to_string(c.state) + "}}");
        PdProgressBlock online{}, other{};
        ASSERT_EQ(sim.dcmd(0, kOpPdProgressRead, wire::kDirFromDevice, &online, sizeof online, 8), 0);
        ASSERT_EQ(sim.dcmd(0, kOpPdProgressRead, wire::kDirFromDevice, &other, sizeof other, 9), 0);
        EXPECT_EQ(online.active, c.active) << c.state;
        EXPECT_EQ(online.suspended, c.suspended) << c.state;
        EXPECT_EQ(other.active, 0u) << c.state;
    }
}

TEST(SimPatrolRead, RunAdvancesPerStatusReadAndEndsWithOneMoreIteration) {
    SimMachine sim(kTwoOnlineDrives + ", \"patrolRead\": {\"status\": {\"iterations\": 1}}");
    // The simulator moves a run forward by this many percent with each status read, so no test has
    // to wait for real time. A step of 50 finishes in two reads.
    sim.mergePatch({{"library", {{"progressStep", 50}}}});
    AdapterDataZed data(sim.controller());
    ASSERT_EQ(data.startPatrolRead(), 0);
    struct Read {
        int state;
        // Follows the progress over the two drives: 1 at 50 % and 2 at 100 %, then back to 0 once
        // the run is over.
        int done;
        u32 iterations;
    } const reads[] = {{2, 1, 1}, {2, 2, 1}, {0, 0, 2}}; // the second read reaches 100 % and ends it
    // Order matters, as each read changes the run. The second still reports the active state with
    // both drives done; the third finds it stopped, with the iterations gone from 1 to 2.
    for (const Read& want : reads) {
        TaskStatusBlock s{};
        ASSERT_EQ(sim.dcmd(0, kOpPatrolStatusRead, wire::kDirFromDevice, &s, sizeof s), 0);
        EXPECT_EQ(s.state, want.state);
        EXPECT_EQ(s.done, want.done);
        EXPECT_EQ(s.iterations, want.iterations);
    }
}

// With a step of 100 a single status read would complete an active run, so the progress still
// being 40 shows that the suspended state holds it back.
TEST(SimPatrolRead, SuspendedRunDoesNotAdvance) {
    SimMachine sim(kTwoOnlineDrives + ", \"patrolRead\": {\"status\": {\"state\": 3, \"progress\": 40}}");
    sim.mergePatch({{"library", {{"progressStep", 100}}}});
    AdapterDataZed data(sim.controller());
    EXPECT_EQ(data.getPrState(), 3);
    EXPECT_EQ(sim.readState()["controllers"][0]["patrolRead"]["status"]["progress"], 40);
}

} // namespace
