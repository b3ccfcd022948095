// Patrol read, the consistency-check schedule, the controller time and the schedule-time conversions
// against the simulator, in a zone with daylight saving and in one without.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/List.h"
#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "fwdata/ControllerTime.h"
#include "wire/blocks/CcScheduleBlock.h"
#include "wire/blocks/CtrlTimeBlock.h"
#include "support/SimHarness.h"

using testsupport::patchFault;
using testsupport::SimMachine;
using testsupport::statusFault;
using testsupport::valuePatch;

namespace {

// The host time zone for one test, restored afterwards.
class ZoneTest : public testing::Test {
protected:
    // The third argument makes setenv replace a TZ that is already set, and tzset makes the C
    // library take up the new rules before the next conversion.
    void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // Runs after a failed assertion too, so one test's zone can't leak into the next. A TZ that
    // was unset and one that was empty both look empty in the saved copy, and both end up unset.
    void TearDown() override {
        if (old.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", old.c_str(), 1);
        }
        tzset();
    }
    // Filled while the fixture object is built, before a test body can call useZone. It has to be
    // a copy, because the pointer from getenv may stop being valid once setenv runs.
    std::string old = std::getenv("TZ") ? std::getenv("TZ") : "";
};

// In this POSIX form the sign is turned round: CET-1 is one hour ahead of UTC. Summer time runs
// from the last Sunday of March at 02:00, the default hour, to the last Sunday of October at
// 03:00. In 2012 those days are 25 March and 28 October, the dates used in the cases below.
const char* const kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Takes year and month as written on a calendar, so 2012 and 7 become tm_year 112 and tm_mon 6.
// With isDst left at 0, mktime reads the hour as standard time even on a summer date.
struct tm calendar(int year, int month, int day, int hour, int minute, int isDst = 0) {
    struct tm t;
    std::memset(&t, 0, sizeof t);
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = isDst;
    return t;
}

class ControllerTimeTest : public ZoneTest {};

TEST_F(ControllerTimeTest, BaseAndOffsetFollowTheZone) {
    useZone("UTC0");
    // The base is local midnight of 1 January 2000, and in UTC that is 946684800 in Unix time.
    // Firmware time 0 therefore reads back as exactly that midnight.
    EXPECT_EQ(ctrltime::timeBase(), 946684800);
    struct tm t;
    ASSERT_TRUE(ctrltime::toLocal(0, &t));
    EXPECT_EQ(t.tm_year, 100);
    EXPECT_EQ(t.tm_mon, 0);
    EXPECT_EQ(t.tm_mday, 1);
    EXPECT_EQ(t.tm_hour, 0);
    // Without daylight saving a summer time keeps its hour, whatever the C library's offset says.
    u32 july = 0;
    ASSERT_TRUE(ctrltime::toFirmware(calendar(2012, 7, 15, 14, 30), &july));
    ASSERT_TRUE(ctrltime::toLocal(july, &t));
    EXPECT_EQ(t.tm_hour, 14);
    EXPECT_EQ(t.tm_isdst, 0);

    useZone(kCentralEurope);
    // Local midnight in a zone one hour ahead of UTC comes 3600 seconds before midnight in UTC, so
    // the base moves down by that much. It has to be worked out again after the zone changes
    // within one process.
    EXPECT_EQ(ctrltime::timeBase(), 946684800 - 3600);
    EXPECT_EQ(ctrltime::dstOffset(), 3600);
}

// A time is stored as standard time and read back with the daylight-saving hour taken off again; around
// the two changes of the clock the reading follows from that rule.
TEST_F(ControllerTimeTest, StandardTimeReadsBackAcrossTheChanges) {
    useZone(kCentralEurope);
    // set goes in through toFirmware; hour, minute and isDst are what toLocal must give back. For
    // the skipped hour, 02:30 standard time is 01:30 UTC, which the clock shows as 03:30 summer
    // time. One hour off that instant is 00:30 UTC, so it reads 01:30 in winter time.
    struct Case {
        const char* name;
        struct tm set;
        int hour, minute, isDst;
    } cases[] = {
        {"winter", calendar(2012, 1, 15, 10, 0), 10, 0, 0},
        {"summer", calendar(2012, 7, 1, 2, 0), 2, 0, 1},
        {"summer, flag given", calendar(2012, 7, 1, 2, 0, 1), 2, 0, 1},
        {"before the spring change", calendar(2012, 3, 25, 1, 59), 1, 59, 0},
        {"the hour the spring change skips", calendar(2012, 3, 25, 2, 30), 1, 30, 0},
        {"after the spring change", calendar(2012, 3, 25, 3, 0), 3, 0, 1},
        {"the first of the autumn's two hours", calendar(2012, 10, 28, 1, 30), 1, 30, 1},
        {"the autumn hour in standard time", calendar(2012, 10, 28, 2, 30), 2, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u32 stored = 0;
        ASSERT_TRUE(ctrltime::toFirmware(c.set, &stored));
        // Works out the expected value separately with mktime. It uses a copy because mktime
        // rewrites its argument, and clears the flag because the case that gives isDst 1 must be
        // stored as the same number as the one without it.
        struct tm standard = c.set;
        standard.tm_isdst = 0;
        EXPECT_EQ(static_cast<long long>(stored), mktime(&standard) - ctrltime::timeBase());
        struct tm back;
        ASSERT_TRUE(ctrltime::toLocal(stored, &back));
        EXPECT_EQ(back.tm_hour, c.hour);
        EXPECT_EQ(back.tm_min, c.minute);
        EXPECT_EQ(back.tm_isdst, c.isDst);
    }
}

TEST_F(ControllerTimeTest, SummerTimeOfTheClockLosesItsHour) {
    useZone(kCentralEurope);
    struct tm summer = calendar(2012, 7, 15, 14, 30, 1);
    // With the flag set, mktime gives the true instant, 12:30 UTC. toLocal takes an hour off it
    // and reads 13:30, not 14:30, so it undoes toFirmware but does not turn a real summer clock
    // value into wall time.
    time_t at = mktime(&summer);
    struct tm t;
    ASSERT_TRUE(ctrltime::toLocal(u32(at - ctrltime::timeBase()), &t));
    EXPECT_EQ(t.tm_mday, 15);
    EXPECT_EQ(t.tm_hour, 13);
    EXPECT_EQ(t.tm_min, 30);
}

TEST_F(ControllerTimeTest, TimesOutsideEitherRangeAreRefused) {
    useZone("UTC0");
    u32 stored = 77;
    // 23:00 on the last day of 1999 lies 3600 seconds before the base, which an unsigned offset
    // can't hold. The 77 shows that a refusal leaves the output as it was.
    EXPECT_FALSE(ctrltime::toFirmware(calendar(1999, 12, 31, 23, 0), &stored)) << "before the base";
    EXPECT_EQ(stored, 77u);
    struct tm t = calendar(1990, 1, 1, 0, 0);
    // The largest firmware time added to the base fits a 64-bit time_t, so the refusal is checked
    // just where time_t has 32 bits.
    if (sizeof(time_t) == 4) {
        // Past 2038 the host's calendar has no such time: the caller's value stays.
        EXPECT_FALSE(ctrltime::toLocal(0xFFFFFFFFu, &t));
        EXPECT_EQ(t.tm_year, 90);
    }
    EXPECT_FALSE(ctrltime::toLocal(0, nullptr));
}

// These tests need the zone fixture. The schedule tests that don't need it use another suite name,
// because GoogleTest does not let TEST and TEST_F share one suite.
class AdapterCcSchedule : public ZoneTest {};

TEST_F(AdapterCcSchedule, StartTimeReadsBackAsSetInSummer) {
    useZone(kCentralEurope);
    u32 stored = 0;
    ASSERT_TRUE(ctrltime::toFirmware(calendar(2012, 7, 1, 2, 0), &stored));
    // The converted time is placed straight into the simulator's state, so the adapter's read path
    // is tested without its setter. It is 02:00 standard time on a summer date and must come back
    // as hour 2 with the summer flag set.
    SimMachine sim("\"ccSchedule\": {\"nextStart\": " + std::to_string(stored) + "}");
    AdapterDataZed data(sim.controller());
    // A 1990 date can't be mistaken for the expected answer, so the checks below prove that the
    // fields were filled in.
    struct tm t = calendar(1990, 1, 1, 0, 0);
    ASSERT_EQ(data.getCcSchedStartTime(&t), 0);
    EXPECT_EQ(t.tm_year, 112);
    EXPECT_EQ(t.tm_mon, 6);
    EXPECT_EQ(t.tm_mday, 1);
    EXPECT_EQ(t.tm_hour, 2);
    EXPECT_EQ(t.tm_isdst, 1);
}

TEST_F(AdapterCcSchedule, FailedScheduleReadIsReturnedEverywhere) {
    SimMachine sim("", statusFault(kOpCcScheduleRead, 4, 1, -1));
    AdapterDataZed data(sim.controller());
    // Each output starts with a value the schedule read would not leave behind by chance: 1990,
    // 99, 9 and an empty list. Finding them unchanged shows that a failed getter returns the
    // status and writes nothing. The four getters make up the four reads counted at the end.
    struct tm t = calendar(1990, 1, 1, 0, 0);
    EXPECT_EQ(data.getCcSchedStartTime(&t), 4);
    EXPECT_EQ(t.tm_year, 90);
    u32 delay = 99;
    EXPECT_EQ(data.getCcSchedExecDelay(&delay), 4);
    EXPECT_EQ(delay, 99u);
    u8 mode = 9;
    EXPECT_EQ(data.getCcSchedMode(&mode), 4);
    EXPECT_EQ(mode, 9);
    ArrayList<unsigned short> ids;
    EXPECT_EQ(data.getCcSchedExcludedLdList(&ids), 4);
    EXPECT_EQ(ids.size(), 0u);
    EXPECT_EQ(sim.count(kOpCcScheduleRead), 4) << "a failed read is not cached";
}

// Start times are 32-bit seconds since 2000: the last hour that fits is taken, a later one refused with
// nothing written and the stored start kept.
TEST_F(AdapterCcSchedule, StartTimesPastTheFirmwareRangeAreRefused) {
    useZone("UTC0");
    const u32 kStored = 1234;
    // The 32-bit range ends 1695 seconds after this, at 06:28:15. One hour more would be
    // 4294969200, above the largest value, 4294967295, so 07:00 is the first full hour to be
    // refused.
    const u32 kLastHour = 4294965600u; // 2136-02-07 06:00:00
    // The lambdas capture nothing and so convert to plain function pointers, which lets one loop
    // drive three setters with different signatures. block and writeOpcode say where the start
    // time is kept and which command must or must not be sent.
    struct Case {
        const char* setter;
        const char* block;
        u32 writeOpcode;
        int (*set)(AdapterDataZed&, const struct tm*);
    } setters[] = {
        {"pr start", "patrolRead", kOpPatrolPropsWrite,
         [](AdapterDataZed& d, const struct tm* t) { return d.setPrStartTime(t); }},
        {"cc start", "ccSchedule", kOpCcScheduleWrite,
         [](AdapterDataZed& d, const struct tm* t) { return d.setCcScStartTime(t); }},
        {"cc mode", "ccSchedule", kOpCcScheduleWrite,
         [](AdapterDataZed& d, const struct tm* t) {
             // Here the start time travels together with the mode, so a start that doesn't fit
             // must hold back the whole schedule write, mode included.
             return d.setCcSchedMode(2, nullptr, t, kCcScheduleNoDelay);
         }},
    };
    struct Time {
        struct tm start;
        bool taken;
    } times[] = {
        {calendar(2136, 2, 7, 6, 0), true},
        {calendar(2136, 2, 7, 7, 0), false},
        {calendar(2140, 1, 1, 10, 0), false},
    };
    for (const Case& c : setters) {
        for (const Time& t : times) {
            const std::string what = std::string(c.setter) + " " + std::to_string(t.start.tm_year + 1900) +
                                     "-" + std::to_string(t.start.tm_hour);
            // A new simulator for each pair of setter and time starts the command count at zero
            // and the stored start at 1234, so an earlier accepted write can't hide a later one.
            SimMachine sim("\"" + std::string(c.block) + "\": {\"nextStart\": " + std::to_string(kStored) +
                           "}");
            AdapterDataZed data(sim.controller());
            // A refused time gives -1 and no write command, so the range is checked before
            // anything is sent.
            EXPECT_EQ(c.set(data, &t.start), t.taken ? 0 : -1) << what;
            EXPECT_EQ(sim.count(c.writeOpcode), t.taken ? 1 : 0) << what;
            // The start is looked up in the simulator's own state, not through the adapter, so a
            // value cached by the adapter can't pass for a stored one.
            const testsupport::Json ctrl = sim.readState()["controllers"][0];
            EXPECT_EQ(ctrl[c.block]["nextStart"].get<u32>(), t.taken ? kLastHour : kStored) << what;
        }
    }
}

TEST(AdapterCcScheduleBlock, DelayAndExcludedDrives) {
    struct Case {
        const char* members;
        u32 delay;
        std::vector<unsigned short> ids;
    } cases[] = {
        {"\"ccSchedule\": {\"execDelay\": 48, \"excluded\": [3, 5, 9]}", 48, {3, 5, 9}},
        {"\"ccSchedule\": {\"execDelay\": 4294967295}", 0, {}}, // no delay reads as 0
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        SimMachine sim(c.members);
        AdapterDataZed data(sim.controller());
        // Starting from 99 shows that the getter really writes 0 when there is no delay, both for
        // the all-ones value and for a machine set up with no schedule.
        u32 delay = 99;
        ASSERT_EQ(data.getCcSchedExecDelay(&delay), 0) << c.members;
        EXPECT_EQ(delay, c.delay) << c.members;
        ArrayList<unsigned short> ids;
        ASSERT_EQ(data.getCcSchedExcludedLdList(&ids), 0);
        // Copied into a vector so that one comparison covers the length, the values and their
        // order.
        std::vector<unsigned short> got;
        for (u32 i = 0; i < ids.size(); ++i) {
            got.push_back(ids.get(i));
        }
        EXPECT_EQ(got, c.ids) << c.members;
        // The delay query loads the schedule and the list query is answered from that copy, so two
        // getters cost one read.
        EXPECT_EQ(sim.count(kOpCcScheduleRead), 1) << "the block is cached";
    }
}

TEST(AdapterCcScheduleBlock, CountBeyondTheBlockListsOnlyWhatItHolds) {
    // The simulator holds two excluded drives, but the patch changes the count in the reply to
    // 200, more than the block has room for.
    SimMachine sim(
        "\"ccSchedule\": {\"excluded\": [1, 2]}",
        patchFault(kOpCcScheduleRead, {valuePatch(offsetof(CcScheduleBlock, excludedCount), 200)}));
    AdapterDataZed data(sim.controller());
    ArrayList<unsigned short> ids;
    ASSERT_EQ(data.getCcSchedExcludedLdList(&ids), 0);
    // The count is cut down to the block's capacity, which keeps the loop over the entries inside
    // the block. The two real drives come first, and index 73, well past them, reads as zero.
    ASSERT_EQ(ids.size(), kCcScheduleMaxExcluded);
    EXPECT_EQ(ids.get(0), 1);
    EXPECT_EQ(ids.get(1), 2);
    EXPECT_EQ(ids.get(73), 0);
}

TEST(AdapterCcScheduleBlock, SupportedUnlessTheReadIsAnInvalidCommand) {
    // Support is judged by the read's status: success and an argument error both count as
    // supported, and just the invalid request status means the controller does not know the
    // command.
    struct Case {
        int status;
        int supported;
    } cases[] = {{0, 1}, {kFwStatusInvalidRequest, 0}, {kFwStatusInvalidArgs, 1}};
    for (const Case& c : cases) {
        // Status 0 stands for no fault at all, so the first case runs against a plain simulator.
        SimMachine sim("", c.status ? statusFault(kOpCcScheduleRead, c.status, 1, -1) : "");
        AdapterDataZed data(sim.controller());
        u8 mode = 0;
        // Comes first so that a successful schedule is already cached when support is asked for.
        // The count of 2 then shows that the support query goes to the controller again. The
        // result is ignored because two of the three cases fail here.
        data.getCcSchedMode(&mode);
        EXPECT_EQ(data.isCcSchedSupported(), c.supported) << c.status;
        EXPECT_EQ(sim.count(kOpCcScheduleRead), 2) << "the schedule is read again";
    }
}

TEST(AdapterCcScheduleBlock, StatusIsReadOnEveryQuery) {
    SimMachine sim("\"ccSchedule\": {\"status\": {\"iterations\": 7, \"state\": 2, \"done\": 1}}");
    AdapterDataZed data(sim.controller());
    u8 state = 0, done = 0;
    u32 iterations = 0;
    ASSERT_EQ(data.getCcSchedState(&state), 0);
    ASSERT_EQ(data.getCcSchedNumIteration(&iterations), 0);
    ASSERT_EQ(data.getCcSchedNumLdDone(&done), 0);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(iterations, 7u);
    EXPECT_EQ(done, 1);
    // Three getters cost three reads: unlike the schedule, the status changes while a check runs,
    // so a cached copy would go stale.
    EXPECT_EQ(sim.count(kOpCcStatusRead), 3);
}

TEST(AdapterCcScheduleBlock, FailedStatusLeavesTheValues) {
    SimMachine sim("\"ccSchedule\": {\"status\": {\"state\": 2}}", statusFault(kOpCcStatusRead, 4, 1, -1));
    AdapterDataZed data(sim.controller());
    // The simulator's state is 2, so a 9 left in place shows that nothing from the failed read
    // reached the caller.
    u8 state = 9, done = 9;
    u32 iterations = 9;
    EXPECT_EQ(data.getCcSchedState(&state), 4);
    EXPECT_EQ(data.getCcSchedNumIteration(&iterations), 4);
    EXPECT_EQ(data.getCcSchedNumLdDone(&done), 4);
    EXPECT_EQ(state, 9);
    EXPECT_EQ(iterations, 9u);
    EXPECT_EQ(done, 9);
}

TEST(AdapterPatrolRead, PropertiesCachedStatusReadEachTime) {
    SimMachine sim("\"patrolRead\": {\"mode\": 1, \"execDelay\": 72, \"includeAllSsds\": 1, "
                      "\"status\": {\"iterations\": 5, \"state\": 2, \"done\": 3}}");
    AdapterDataZed data(sim.controller());
    EXPECT_EQ(data.getPrMode(), 1);
    EXPECT_EQ(data.getPrExecDelay(), 72u);
    u8 all = 0;
    ASSERT_EQ(data.getPrIncludeAllSSDs(&all), 0);
    EXPECT_EQ(all, 1);
    // Mode, delay and the SSD flag come from one cached block, so three queries send one
    // properties read.
    EXPECT_EQ(sim.count(kOpPatrolPropsRead), 1);
    EXPECT_EQ(sim.count(kOpCtrlPropsRead), 1) << "the controller properties are loaded first";

    EXPECT_EQ(data.getPrState(), 2);
    EXPECT_EQ(data.getPrIterations(), 5u);
    EXPECT_EQ(data.getPrNumPdDone(), 3);
    // State, iterations and drives done each fetch the status anew, giving three reads.
    EXPECT_EQ(sim.count(kOpPatrolStatusRead), 3);
}

TEST(AdapterPatrolRead, DrivesDoneOnlyWhileActive) {
    // The simulator reports 3 drives done in all three states, yet the getter must give 0. With
    // state 2, as in the test above, the same 3 is passed on. The state itself comes back
    // unchanged, 255 included.
    for (int state : {0, 1, 255}) {
        SimMachine sim("\"patrolRead\": {\"status\": {\"state\": " + std::to_string(state) +
                          ", \"done\": 3}}");
        AdapterDataZed data(sim.controller());
        EXPECT_EQ(data.getPrNumPdDone(), 0) << state;
        EXPECT_EQ(data.getPrState(), state);
    }
}

TEST(AdapterPatrolRead, UnreadableBlocksGiveTheDefaults) {
    SimMachine sim("\"patrolRead\": {\"mode\": 1, \"execDelay\": 72, \"status\": {\"iterations\": 5, "
                      "\"state\": 2, \"done\": 3}}",
                      statusFault(kOpPatrolPropsRead, 4, 1, -1) + ", " +
                          statusFault(kOpPatrolStatusRead, 4, 1, -1));
    AdapterDataZed data(sim.controller());
    // The getters that return their value directly have no way to report a status, so a failed
    // read shows as 0, or as kTaskStateUnread for the state. getPrIncludeAllSSDs has an output
    // argument, so it returns the 4 and leaves the 9 alone.
    EXPECT_EQ(data.getPrMode(), 0);
    EXPECT_EQ(data.getPrExecDelay(), 0u);
    EXPECT_EQ(data.getPrState(), kTaskStateUnread);
    EXPECT_EQ(data.getPrIterations(), 0u);
    EXPECT_EQ(data.getPrNumPdDone(), 0);
    u8 all = 9;
    EXPECT_EQ(data.getPrIncludeAllSSDs(&all), 4);
    EXPECT_EQ(all, 9);
    EXPECT_EQ(sim.count(kOpPatrolPropsRead), 3) << "each query tries the block again";
}

TEST(AdapterPatrolRead, ControllerPropertiesFailureComesFirst) {
    SimMachine sim("", statusFault(kOpCtrlPropsRead, 4));
    AdapterDataZed data(sim.controller());
    u8 all = 9;
    EXPECT_EQ(data.getPrIncludeAllSSDs(&all), 4);
    EXPECT_EQ(all, 9);
    // The controller properties are needed before the patrol read block, and their failure ends
    // the query with its own status, so the second command is never sent.
    EXPECT_EQ(sim.count(kOpPatrolPropsRead), 0);
}

TEST(AdapterCtrlTime, ReadIntoTheCallersBuffer) {
    SimMachine sim(SimMachine::DefaultMachine{}, "");
    AdapterDataZed data(sim.controller());
    CtrlTimeBlock t;
    // The adapter takes a plain byte buffer, so the caller must supply room for a whole
    // CtrlTimeBlock.
    ASSERT_EQ(data.getCtrlTime(reinterpret_cast<u8*>(&t)), 0);
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.minute, 30);
    // The mailbox is twelve zero bytes, written as 24 hex digits. Comparing with a list of one
    // entry also proves that the command went out once.
    EXPECT_EQ(sim.fields(kOpCtrlTimeRead, "mbox"), std::vector<std::string>{std::string(24, '0')});
    EXPECT_EQ(data.getCtrlTime(nullptr), -1);
}

TEST(AdapterCtrlTime, FailureIsReturned) {
    SimMachine sim("", statusFault(kOpCtrlTimeRead, 4));
    AdapterDataZed data(sim.controller());
    CtrlTimeBlock t;
    EXPECT_EQ(data.getCtrlTime(reinterpret_cast<u8*>(&t)), 4);
}

CtrlTimeBlock timeBlock(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                        unsigned second) {
    // The braces clear the whole block, including the byte that no field here sets: the fields
    // take seven bytes, while eight are sent. Without this the memcmp below could differ on
    // leftover data. No range is checked, so impossible times can be built as well.
    CtrlTimeBlock t{};
    t.year = u16(year);
    t.month = u8(month);
    t.day = u8(day);
    t.hour = u8(hour);
    t.minute = u8(minute);
    t.second = u8(second);
    return t;
}

TEST(AdapterCtrlTime, SetTimeReadsBack) {
    const CtrlTimeBlock cases[] = {
        timeBlock(2012, 12, 17, 13, 5, 9),
        timeBlock(2000, 1, 1, 0, 0, 0),
        timeBlock(2012, 2, 29, 23, 59, 59),
        timeBlock(2000, 2, 29, 12, 0, 0), // 2000 is a leap year
        timeBlock(2100, 3, 1, 0, 0, 1),
    };
    // The cases are const and setCtrlTime takes a writable pointer, so the loop works on a copy.
    // The dates sit at the edges of the calendar: the very start of the clock, leap days, and 1
    // March in 2100, a year without a leap day.
    for (CtrlTimeBlock want : cases) {
        SimMachine sim;
        AdapterDataZed data(sim.controller());
        ASSERT_EQ(data.setCtrlTime(reinterpret_cast<u8*>(&want)), 0) << want.year;
        CtrlTimeBlock got{};
        ASSERT_EQ(data.getCtrlTime(reinterpret_cast<u8*>(&got)), 0);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << want.year << "-" << int(want.month) << "-"
                                                          << int(want.day);
    }
}

TEST(AdapterCtrlTime, ImpossibleTimeIsRefusedAndKeepsTheClock) {
    const CtrlTimeBlock cases[] = {
        timeBlock(1999, 12, 31, 10, 0, 0), timeBlock(2013, 2, 29, 0, 0, 0), timeBlock(2100, 2, 29, 0, 0, 0),
        timeBlock(2012, 4, 31, 0, 0, 0),   timeBlock(2012, 13, 1, 0, 0, 0), timeBlock(2012, 0, 1, 0, 0, 0),
        timeBlock(2012, 1, 0, 0, 0, 0),    timeBlock(2012, 1, 1, 24, 0, 0), timeBlock(2012, 1, 1, 0, 60, 0),
        timeBlock(2012, 1, 1, 0, 0, 60),   timeBlock(2137, 1, 1, 0, 0, 0), // past the 32-bit clock
    };
    // The cases break one rule at a time. 2013 and 2100 have no 29 February, as a century year is
    // a leap year just when 400 divides it. Month 0, day 0, hour 24, minute 60 and second 60 lie
    // one step outside their ranges.
    for (CtrlTimeBlock t : cases) {
        SimMachine sim("\"clock\": {\"time\": 1000}");
        AdapterDataZed data(sim.controller());
        EXPECT_EQ(data.setCtrlTime(reinterpret_cast<u8*>(&t)), kFwStatusInvalidArgs)
            << t.year << "-" << int(t.month) << "-" << int(t.day) << " " << int(t.hour) << ":"
            << int(t.minute) << ":" << int(t.second);
        // The clock was set to 1000 beforehand, so any partly applied time would show here.
        EXPECT_EQ(sim.readState()["controllers"][0]["clock"]["time"], 1000);
    }
}

TEST(AdapterCtrlTime, SetSendsTheBlockAndPassesFailuresOn) {
    SimMachine sim("", statusFault(kOpCtrlTimeWrite, 4));
    AdapterDataZed data(sim.controller());
    CtrlTimeBlock t = timeBlock(2012, 12, 17, 13, 5, 9);
    EXPECT_EQ(data.setCtrlTime(reinterpret_cast<u8*>(&t)), 4);
    EXPECT_EQ(sim.fields(kOpCtrlTimeWrite, "len"), std::vector<std::string>{"8"});
    // A null block is turned away with -1 before a command is built, which is why the write count
    // stays at the one failed attempt above.
    EXPECT_EQ(data.setCtrlTime(nullptr), -1);
    EXPECT_EQ(sim.count(kOpCtrlTimeWrite), 1);
}

} // namespace
