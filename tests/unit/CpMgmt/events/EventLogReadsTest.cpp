// The event-log walks both syntaxes share, against the simulator: sequence numbers in log order, the
// count-down from the newest and the batches up to it across the wrap of the numbers, each walk bounded
// whatever the answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CpMgmt/CmdPro/events/EventLogReads.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

namespace {

TEST(EventLogOrder, NumbersCompareInLogOrder) {
    struct Case {
        u32 oldest, newest, a, b;
        bool before;
    };
    const Case cases[] = {
        // Never wrapped: the plain numbers.
        {1, 10, 0, 1, true},
        {1, 10, 10, 11, true},
        {1, 10, 0xFFFFFFFFu, 10, false},
        {5, 4, 4, 5, true}, // empty
        // Wrapped: the middle of the numbers between the newest and the oldest parts the two sides.
        {0xFFFFFFF0u, 0x10, 0xFFFFFFFFu, 0, true},
        {0xFFFFFFF0u, 0x10, 0x10, 0x11, true},
        {0xFFFFFFF0u, 0x10, 0x10, 0x7FFFFFFFu, true},
        {0xFFFFFFF0u, 0x10, 0x80000000u, 0xFFFFFFF0u, true},
        {0xFFFFFFF0u, 0x10, 0x7FFFFFFFu, 0x80000000u, false},
        // Newest below oldest over more than half the numbers has not wrapped: plain again.
        {10, 5, 5, 10, true},
        {0x80000000u, 0, 0, 0x80000000u, true},
        // Over half of them it has.
        {0x80000001u, 0, 0x80000001u, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "log " << c.oldest << ".." << c.newest << ": " << c.a
                                        << " before " << c.b);
        const EventLogOrder order(c.oldest, c.newest);
        EXPECT_EQ(order.before(c.a, c.b), c.before);
        EXPECT_FALSE(order.before(c.a, c.a));
    }
}

TEST(EventLogReads, StartAtTheOldestInLogOrder) {
    struct Case {
        u32 oldest, newest, start, first;
    };
    const Case cases[] = {
        {5, 10, 3, 5},
        {5, 10, 7, 7},
        {5, 10, 11, 11},
        {0xFFFFFFF0u, 0x10, 1, 1},
        {0xFFFFFFF0u, 0x10, 0xFFFFFF00u, 0xFFFFFFF0u},
        {0xFFFFFFF0u, 0x10, 0x20, 0x20},
    };
    for (const Case& c : cases) {
        const EventLogInfoBlock info = {c.newest, c.oldest, 0, 0, 0};
        EXPECT_EQ(eventlog::startAtOldest(info, c.start), c.first) << std::hex << c.start;
    }
}

// The events numbered first, first + 1, ... (count of them) and the next number after them.
std::string logOf(u32 first, u32 count) {
    std::string items;
    for (u32 i = 0; i < count; ++i) {
        items += (i ? ", " : "") + std::string("{\"seq\": ") + std::to_string(u32(first + i)) + "}";
    }
    return "\"events\": {\"nextSeq\": " + std::to_string(u32(first + count)) + ", \"items\": [" + items + "]}";
}

struct Walk {
    int status = -99;
    std::vector<u32> seqs;
    int reads = 0;
};

// Runs a walk on the log's machine with its information block read first.
template <class Run> Walk walk(const std::string& log, Run run) {
    testsupport::SimMachine sim(log);
    Walk w;
    Adapter* adapter = nullptr;
    EventLogInfoBlock* info = nullptr;
    if (sim.rm() == nullptr || sim.rm()->getAdapter(&adapter) != 0 || adapter == nullptr ||
        adapter->getEventLogInfo(&info) != 0) {
        ADD_FAILURE() << "no event log";
        return w;
    }
    sim.clearTrace();
    w.status = run(adapter, *info, &w.seqs);
    w.reads = sim.count(kOpEventsRead);
    return w;
}

std::vector<u32> numbers(u32 first, u32 count, int step) {
    std::vector<u32> out;
    for (u32 i = 0; i < count; ++i) {
        out.push_back(u32(first + i * u32(step)));
    }
    return out;
}

TEST(EventLogReads, CountDownFromTheNewestToTheOldest) {
    struct Case {
        const char* what;
        std::string log;
        std::vector<u32> seqs;
    };
    const Case cases[] = {
        {"never wrapped", logOf(1, 4), numbers(4, 4, -1)},
        {"wrapped", logOf(0xFFFFFFFDu, 6), numbers(2, 6, -1)},
        {"ending at the last number", logOf(0xFFFFFFFEu, 2), numbers(0xFFFFFFFFu, 2, -1)},
        {"from the first number", logOf(0, 3), numbers(2, 3, -1)},
        {"empty", R"("events": {"nextSeq": 16, "items": []})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Walk w = walk(c.log, [](Adapter* adapter, const EventLogInfoBlock& info, std::vector<u32>* seqs) {
            return eventlog::countDown(adapter, info, [seqs](const EventRecord& r) {
                seqs->push_back(r.seq);
                return 0;
            });
        });
        EXPECT_EQ(w.status, 0);
        EXPECT_EQ(w.seqs, c.seqs);
        EXPECT_EQ(w.reads, int(c.seqs.size())) << "one read a number";
    }
}

// A log that spans every number, whose only other event is the newest: every number down from it
// answers that event, so only the bound ends the count-down.
TEST(EventLogReads, CountDownIsBounded) {
    const Walk w = walk(R"("events": {"nextSeq": 0, "items": [{"seq": 0}, {"seq": 4294967295}]})",
                        [](Adapter* adapter, const EventLogInfoBlock& info, std::vector<u32>* seqs) {
                            return eventlog::countDown(adapter, info, [seqs](const EventRecord& r) {
                                seqs->push_back(r.seq);
                                return 0;
                            });
                        });
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(w.reads, int(eventlog::kEventCountDownReads));
    EXPECT_EQ(w.seqs, std::vector<u32>(eventlog::kEventCountDownReads, 0xFFFFFFFFu));
}

TEST(EventLogReads, BatchesUpToTheNewest) {
    struct Case {
        const char* what;
        std::string log;
        bool fromOldest; // else from first
        u32 first;
        std::vector<u32> seqs;
        int reads;
    };
    const Case cases[] = {
        {"never wrapped", logOf(1, 300), true, 0, numbers(1, 300, 1), 3},
        {"wrapped", logOf(0xFFFFFF00u, 300), true, 0, numbers(0xFFFFFF00u, 300, 1), 3},
        {"wrapped, from a number after the wrap", logOf(0xFFFFFF00u, 300), false, 0, numbers(0, 44, 1), 1},
        {"wrapped, from past the newest", logOf(0xFFFFFF00u, 300), false, 44, {}, 0},
        // A full batch that ends at the last number leaves nothing after it.
        {"ending at the last number", logOf(0xFFFFFF00u, 256), true, 0, numbers(0xFFFFFF00u, 256, 1), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Walk w = walk(c.log, [&c](Adapter* adapter, const EventLogInfoBlock& info, std::vector<u32>* seqs) {
            return eventlog::readBatches(adapter, c.fromOldest ? info.oldest : c.first, info,
                                         [seqs](const u8* list, u32 records) {
                                             for (u32 i = 0; i < records; ++i) {
                                                 seqs->push_back(eventlog::recordAt(list, i).seq);
                                             }
                                             return 0;
                                         });
        });
        EXPECT_EQ(w.status, 0);
        EXPECT_EQ(w.seqs, c.seqs);
        EXPECT_EQ(w.reads, c.reads);
    }
}

} // namespace
