// The event log, event capture and controller-command data operations against the simulator, and the
// simulator's event filters behind them.
#include <cstring>
#include <string>
#include <vector>

#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "wire/blocks/EventBlocks.h"
#include "support/SimHarness.h"

using testsupport::SimMachine;
using testsupport::statusFault;

namespace {

// Five events: classes -2 to 2 in turn, locales 1, 2, 4, 1, 2.
const char kFiveEvents[] = R"("events": {"nextSeq": 8, "clearSeq": 5, "items": [
    {"seq": 3, "class": -2, "locale": 1}, {"seq": 4, "class": -1, "locale": 2},
    {"seq": 5, "class": 0, "locale": 4}, {"seq": 6, "class": 1, "locale": 1},
    {"seq": 7, "class": 2, "locale": 2, "description": "last"}]})";

// Lists events from first on into a buffer sized for room records and returns the sequence numbers
// found there. The call's status goes out through the pointer so that a test can compare both. The
// 0xEE fill makes bytes the call left alone stand out from real zeros.
std::vector<u32> listedSeqs(AdapterDataZed& data, u32 first, u32 selector, u32 room, int* status) {
    std::vector<u8> list(eventListLength(room), 0xEE);
    *status = data.getEventList(first, list.data(), u32(list.size()), selector);
    // Head and records are copied out into locals, since a byte vector gives no promise of
    // alignment for these structs.
    EventListHead head;
    std::memcpy(&head, list.data(), sizeof head);
    std::vector<u32> seqs;
    // Bounded by the reported count and by room: a count larger than the buffer would otherwise
    // send the copy past its end.
    for (u32 i = 0; i < head.count && i < room; ++i) {
        EventRecord r;
        // The length of a list of i records is also the offset of record i, so eventListLength(0)
        // is where the first record starts.
        std::memcpy(&r, list.data() + eventListLength(i), sizeof r);
        seqs.push_back(r.seq);
    }
    return seqs;
}

TEST(AdapterEventLog, ListsAndCountsFollowNumberClassAndLocale) {
    struct Case {
        const char* what;
        u32 first;
        u32 selector;
        u32 room;
        std::vector<u32> seqs;
    };
    // A selector pairs a lowest class with a mask of locale bits, and an event passes when its
    // class is at least the first and its locale shares a bit with the second. With class -2 and
    // mask 0x0006, locales 2, 4 and 2 pass, which are events 4, 5 and 7. Raising the class to 1
    // and narrowing the mask to 0x0002 leaves event 7, because event 4 has the locale but class
    // -1.
    const Case cases[] = {
        {"every class and locale", 0, kEventSelectEveryClass, 8, {3, 4, 5, 6, 7}},
        {"information and up", 0, kEventSelectAll, 8, {5, 6, 7}},
        {"from a number on", 6, kEventSelectEveryClass, 8, {6, 7}},
        {"virtual-drive locale", 0, eventSelector(-2, kEventLocaleVd), 8, {3, 6}},
        {"locale bits shared", 0, eventSelector(-2, 0x0006), 8, {4, 5, 7}},
        {"warnings and up, one locale", 0, eventSelector(1, 0x0002), 8, {7}},
        {"as many as fit", 0, kEventSelectEveryClass, 2, {3, 4}},
        {"no room for a record", 0, kEventSelectEveryClass, 0, {}},
    };
    SimMachine sim(kFiveEvents);
    AdapterDataZed data(sim.controller());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int status = -1;
        EXPECT_EQ(listedSeqs(data, c.first, c.selector, c.room, &status), c.seqs);
        EXPECT_EQ(status, 0);
        // The count takes no room, so it can be held against the list only where the buffer has
        // space for all five events. The cases with room for two and for none are cut short by the
        // buffer and are left out.
        if (c.room >= 5) {
            u32 count = 99;
            EXPECT_EQ(data.getEventCount(&count, c.first, c.selector), 0);
            EXPECT_EQ(count, c.seqs.size());
        }
    }
}

TEST(AdapterEventLog, CountPastTheNewestAnswers0x23WithNothing) {
    SimMachine sim(kFiveEvents);
    AdapterDataZed data(sim.controller());
    // 99 is no possible answer here, so reading 0 afterwards shows that the call wrote the count
    // although its status is not 0. The newest event is 7, and the question starts at 8.
    u32 count = 99;
    EXPECT_EQ(data.getEventCount(&count, 8, kEventSelectAll), kEventStatusPastNewest);
    EXPECT_EQ(count, 0u);
}

TEST(AdapterEventLog, RecordCarriesTheItem) {
    // The raw string is split in two so that 140 characters can be put in as the description, more
    // than a record holds.
    SimMachine sim(R"("events": {"nextSeq": 3, "items": [
        {"seq": 1, "sinceReboot": 60, "code": 63, "class": -1, "locale": 256, "argType": 9,
         "args": "05000000 00000000 0100", "description": ")" + std::string(140, 'd') + R"("},
        {"seq": 2, "time": 1000, "code": 1}]})");
    AdapterDataZed data(sim.controller());
    std::vector<u8> list(eventListLength(2), 0);
    ASSERT_EQ(data.getEventList(0, list.data(), u32(list.size()), kEventSelectEveryClass), 0);
    EventRecord r;
    std::memcpy(&r, list.data() + eventListLength(0), sizeof r);
    // The first item gives seconds since the reboot and no time, so its time field is the mark
    // combined with 60. The second item has a plain time and arrives without the mark.
    EXPECT_EQ(r.time, kEventTimeSinceRebootMark | 60);
    EXPECT_EQ(r.code, 63u);
    EXPECT_EQ(r.eventClass, -1);
    EXPECT_EQ(r.locale, 256);
    EXPECT_EQ(r.argType, 9);
    // The args text is hex bytes with the blanks ignored: 05 is byte 0, and the 01 after two
    // groups of four is byte 8.
    EXPECT_EQ(r.args[0], 5);
    EXPECT_EQ(r.args[8], 1);
    EXPECT_EQ(std::string(r.description), std::string(127, 'd')) << "cut to leave the terminator";
    std::memcpy(&r, list.data() + eventListLength(1), sizeof r);
    EXPECT_EQ(r.time, 1000u);
}

TEST(AdapterEventLog, InformationIsReadEveryCallIntoOneBuffer) {
    // The fault answers status 4 to the second read alone, so the first read and those after it
    // succeed.
    SimMachine sim(kFiveEvents, statusFault(kOpEventLogInfoRead, 4, 2));
    AdapterDataZed data(sim.controller());
    EventLogInfoBlock* first = nullptr;
    ASSERT_EQ(data.getEventLogInfo(&first), 0);
    EXPECT_EQ(first->newest, 7u);
    EXPECT_EQ(first->oldest, 3u);
    EXPECT_EQ(first->clear, 5u);
    EXPECT_EQ(first->boot, 0u);
    EventLogInfoBlock* again = nullptr;
    EXPECT_EQ(data.getEventLogInfo(&again), 4) << "the second read fails";
    // A failed read must not leave the caller with a pointer to old or half-filled information.
    EXPECT_EQ(again, nullptr);
    ASSERT_EQ(data.getEventLogInfo(&again), 0) << "and the next one reads afresh";
    EXPECT_EQ(again->newest, 7u);
    EventLogInfoBlock* third = nullptr;
    ASSERT_EQ(data.getEventLogInfo(&third), 0);
    // Successive good reads hand out the same buffer, so a pointer kept by a caller shows the
    // newer contents after the next call.
    EXPECT_EQ(third, again);
    // Four calls give four reads, the failed one included: nothing is answered from an earlier
    // result.
    EXPECT_EQ(sim.count(kOpEventLogInfoRead), 4);
}

// With nextSeq 9 and no items, the newest is 9 - 1 = 8 and the oldest is 9. Code that walks from
// oldest to newest therefore makes no step on an empty log.
TEST(AdapterEventLog, EmptyLogHasItsOldestPastTheNewest) {
    SimMachine sim(R"("events": {"nextSeq": 9, "items": []})");
    AdapterDataZed data(sim.controller());
    EventLogInfoBlock* info = nullptr;
    ASSERT_EQ(data.getEventLogInfo(&info), 0);
    EXPECT_EQ(info->newest, 8u);
    EXPECT_EQ(info->oldest, 9u);
}

// Clearing moves clearSeq from 5 to 8, the number the next event will get, and leaves the five
// stored items where they are.
TEST(AdapterEventLog, ClearMovesTheClearNumberAndKeepsTheItems) {
    SimMachine sim(kFiveEvents);
    AdapterDataZed data(sim.controller());
    ASSERT_EQ(data.clearEventLog(), 0);
    const auto events = sim.readState()["controllers"][0]["events"];
    EXPECT_EQ(events["clearSeq"], 8);
    EXPECT_EQ(events["items"].size(), 5u);
}

// Each call builds on the state left by the ones before it, so their order matters to the settings
// read at the end. Group 0 of the filter mask shows up as hostMask and group 1 as firmwareMask,
// where setting 0x30 and then clearing 0x10 leaves 0x20.
TEST(AdapterAec, ControlWordsReachTheSettings) {
    SimMachine sim;
    AdapterDataZed data(sim.controller());
    ASSERT_EQ(data.startAec(500), 0);
    ASSERT_EQ(data.setAecMode(1), 0);
    ASSERT_EQ(data.setAecFilterMask(-1, 0), 0);
    ASSERT_EQ(data.setAecFilterMask(0x30, 1), 0);
    ASSERT_EQ(data.clearAecFilterMask(0x10, 1), 0);
    EXPECT_EQ(data.setAecFilterMask(1, 8), kFwStatusInvalidArgs) << "groups end at 7";
    std::vector<std::string> mbox = sim.fields(kOpAecControl, "mbox");
    ASSERT_GE(mbox.size(), 3u);
    // Entry 2 is the third control command, the one for mask -1. A mailbox word is four bytes or
    // eight hex digits, so word 2 starts at character 16.
    EXPECT_EQ(mbox[2].substr(16, 8), "FFFFFFFF") << "the whole mask in word 2";
    AecSettingsBlock s;
    ASSERT_EQ(data.getAecSettings(&s), 0);
    EXPECT_EQ(s.enabled, 1);
    EXPECT_EQ(s.running, 1);
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.numEvents, 500u);
    EXPECT_EQ(s.hostMask, 0xFFFFFFFFu);
    EXPECT_EQ(s.firmwareMask, 0x20u);
    // Stopping and disabling are separate commands, and both are sent before running and enabled
    // are checked for 0.
    ASSERT_EQ(data.stopAec(), 0);
    ASSERT_EQ(data.disableAec(), 0);
    ASSERT_EQ(data.getAecSettings(&s), 0);
    EXPECT_EQ(s.enabled, 0);
    EXPECT_EQ(s.running, 0);
}

TEST(AdapterAec, SegmentReads) {
    SimMachine sim(R"("aec": {"segments": 2})", statusFault(kOpAecSettingsRead, 4));
    AdapterDataZed data(sim.controller());
    // The fill lets the last byte tell whether the whole segment was written: it has to turn from
    // 0xEE to 0.
    std::vector<u8> segment(kAecSegmentBytes, 0xEE);
    u32 size = 77;
    ASSERT_EQ(data.getAecEvents(segment.data(), 1, &size), 0);
    EXPECT_EQ(segment[0], 1) << "a segment starts with its number";
    EXPECT_EQ(segment[kAecSegmentBytes - 1], 0);
    EXPECT_EQ(size, 0u) << "the word sent";
    size = 77;
    // Two segments are numbered 0 and 1, so 2 is the first number refused. The size is set back to
    // 77 beforehand to show that a refusal does not touch it.
    EXPECT_EQ(data.getAecEvents(segment.data(), 2, &size), kFwStatusInvalidArgs);
    EXPECT_EQ(size, 77u) << "status 3 leaves the size";
    AecSettingsBlock s;
    std::memset(&s, 0xEE, sizeof s);
    EXPECT_EQ(data.getAecSettings(&s), 4);
    EXPECT_EQ(s.segments, 0u) << "zeroed before the read";
}

TEST(AdapterAec, RunningCaptureRefusesSegments) {
    SimMachine sim(R"("aec": {"running": true, "segments": 2})");
    AdapterDataZed data(sim.controller());
    std::vector<u8> segment(kAecSegmentBytes, 0);
    // Segment 0 exists, so the refusal comes from the running capture. The size pointer may be
    // null.
    EXPECT_EQ(data.getAecEvents(segment.data(), 0, nullptr), kAecStatusRunning);
}

TEST(AdapterCfgAllowedOps, BitsOfTheWord) {
    struct Case {
        const char* members;
        u8 bit0;
        u8 bit1;
        int reads;
    };
    // Information byte 1506 bit 6: the controller reports allowed operations.
    const std::string reported = R"("info": {"raw": [{"offset": 1506, "bytes": "40"}]})";
    const std::string unreported = R"("info": {"raw": [{"offset": 1506, "bytes": "00"}]})";
    // A controller that does not report allowed operations gets 1 for both bits and no read is
    // sent, even with a stored word of 0. One that reports them is asked once for each bit, hence
    // two reads. A word of 2 gives bit 0 as 0 and bit 1 as 1.
    const Case cases[] = {
        {"UNREPORTED", 1, 1, 0},
        {R"("cfgAllowedOps": 0, UNREPORTED)", 1, 1, 0},
        {"REPORTED", 1, 1, 2},
        {R"("cfgAllowedOps": 2, REPORTED)", 0, 1, 2},
        {R"("cfgAllowedOps": 1, REPORTED)", 1, 0, 2},
        {R"("cfgAllowedOps": 0, REPORTED)", 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        std::string members = c.members;
        // The longer word has to be looked for first: REPORTED is also found inside UNREPORTED,
        // and replacing that part would leave a stray UN in the JSON.
        size_t at = members.find("UNREPORTED");
        if (at != std::string::npos) {
            members.replace(at, 10, unreported);
        } else if ((at = members.find("REPORTED")) != std::string::npos) {
            members.replace(at, 8, reported);
        }
        SimMachine sim(members);
        AdapterDataZed data(sim.controller());
        // 9 is neither answer, so a getter that returns 0 without writing its bit fails the
        // comparison.
        u8 bit0 = 9;
        u8 bit1 = 9;
        ASSERT_EQ(data.getCfgAllowedOpBit0(&bit0), 0);
        ASSERT_EQ(data.getCfgAllowedOpBit1(&bit1), 0);
        EXPECT_EQ(bit0, c.bit0);
        EXPECT_EQ(bit1, c.bit1);
        EXPECT_EQ(sim.count(kOpConfigAllowedOpsRead), c.reads);
    }
}

TEST(AdapterMfgData, TextOfAPage) {
    SimMachine sim(R"("manufacturing": {"serialNumber": "SV123"})");
    AdapterDataZed data(sim.controller());
    std::string* text = nullptr;
    ASSERT_EQ(data.getMfgDataString(&text, 0), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "SV123");
    // The string is allocated for the caller, who has to delete it.
    delete text;
    std::vector<std::string> mbox = sim.fields(kOpMfgRecordRead, "mbox");
    ASSERT_EQ(mbox.size(), 1u);
}

TEST(AdapterMfgData, FailureGivesNoText) {
    SimMachine sim("", statusFault(kOpMfgRecordRead, 4));
    AdapterDataZed data(sim.controller());
    // The pointer starts as a non-null value that is never followed, so the null check proves that
    // the failing call reset it. A caller may then delete it without looking at the status.
    std::string* text = reinterpret_cast<std::string*>(&sim);
    EXPECT_EQ(data.getMfgDataString(&text, 1), 4);
    EXPECT_EQ(text, nullptr);
}

} // namespace
