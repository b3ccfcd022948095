// Posting into the simulator's event log, which keeps its newest events in log order, and the argument
// references areas post with.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "sim_api.h"

namespace {

TEST(SimEvents, PostAppendsWithTheNextNumberAndTheClock) {
    sim::Json ctrl = sim::Json::parse(R"({"clock": {"time": 5000},
        "events": {"nextSeq": 7, "items": [{"seq": 6}]}})");
    const uint8_t args[] = {0x07, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00};
    EXPECT_EQ(sim::postEvent(ctrl, sim::kEventCcInconsistency, args, sizeof args), 7u);
    EXPECT_EQ(sim::postEvent(ctrl, 0x99, -1, 2, 14, nullptr, 0, std::string(200, 'x')), 8u);
    const sim::Json& log = ctrl["events"];
    EXPECT_EQ(log["nextSeq"], 9);
    ASSERT_EQ(log["items"].size(), 3u);
    const sim::Json& cc = log["items"][1];
    EXPECT_EQ(cc["seq"], 7);
    EXPECT_EQ(cc["time"], 5000);
    EXPECT_EQ(cc["code"], 0x3F);
    EXPECT_EQ(cc["argType"], 9);
    EXPECT_EQ(cc["locale"], 1);
    EXPECT_EQ(cc["args"], "07000000000000000100");
    const sim::Json& other = log["items"][2];
    EXPECT_EQ(other["class"], -1);
    EXPECT_EQ(other["args"], "");
    EXPECT_EQ(other["description"].get<std::string>().size(), 127u);
}

TEST(SimEvents, FirstPostStartsTheLog) {
    sim::Json ctrl = sim::Json::object();
    std::string args(120, '\x01');
    EXPECT_EQ(sim::postEvent(ctrl, 1, 0, 1, 0, args.data(), args.size(), "first"), 1u);
    EXPECT_EQ(ctrl["events"]["items"][0]["time"], 0);
    EXPECT_EQ(ctrl["events"]["items"][0]["args"].get<std::string>().size(), 192u) << "96 bytes at most";
}

// A log of the events numbered first, first + 1, ... (count of them) with the next number next.
sim::Json logOf(uint32_t first, size_t count, uint32_t next) {
    sim::Json items = sim::Json::array();
    for (size_t i = 0; i < count; ++i) {
        items.push_back({{"seq", uint32_t(first + i)}, {"code", 7}});
    }
    return {{"events", {{"nextSeq", next}, {"items", items}}}};
}

TEST(SimEvents, PostsKeepTheNewestEventsInLogOrder) {
    constexpr size_t kBound = sim::kMaxEvents;
    struct Case {
        const char* what;
        uint32_t first;
        size_t count;
        uint32_t next;
        size_t posts;
        size_t kept; // the newest of the items and the posts
    };
    const Case cases[] = {
        {"below the bound", 1, 4, 5, 3, 7},
        {"at the bound", 1, kBound, kBound + 1, 100, kBound},
        {"past the bound: trimmed at the next post", 1, kBound + 500, kBound + 501, 1, kBound},
        {"across the wrap", 0xFFFFFFF0u, 16, 0, 20, 36},
        {"at the bound across the wrap", uint32_t(0xFFFFFFFBu - kBound), kBound, 0xFFFFFFFBu, 10, kBound},
        {"a jump of half the numbers", 1, 4, 0x80000000u, 1, 5},
        {"a jump past half the numbers: the items behind it go", 1, 4, 0x80000001u, 1, 4},
        {"a number come round to the old ones: they go", 1, 4, 0xFFFFFFFFu, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Json ctrl = logOf(c.first, c.count, c.next);
        std::vector<uint32_t> numbers;
        for (size_t i = 0; i < c.count; ++i) {
            numbers.push_back(uint32_t(c.first + i));
        }
        for (size_t i = 0; i < c.posts; ++i) {
            numbers.push_back(uint32_t(c.next + i));
            EXPECT_EQ(sim::postEvent(ctrl, sim::kEventCcInconsistency, nullptr, 0), numbers.back());
        }
        const sim::Json& log = ctrl["events"];
        EXPECT_EQ(log["nextSeq"], uint32_t(numbers.back() + 1)) << "the numbers keep rising";
        std::vector<uint32_t> kept;
        for (const sim::Json& item : log["items"]) {
            kept.push_back(item["seq"].get<uint32_t>());
        }
        EXPECT_EQ(kept, std::vector<uint32_t>(numbers.end() - std::ptrdiff_t(c.kept), numbers.end()));
    }
}

TEST(SimEvents, References) {
    sim::Json ctrl = sim::Json::parse(R"({"enclosures": [{"deviceId": 252, "index": 2}]})");
    uint8_t ref[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    sim::pdRefArg(ctrl, sim::Json::parse(R"({"deviceId": 300, "enclDeviceId": 252, "slot": 5})"), ref);
    EXPECT_EQ(sim::bytesHex(ref, 4), "2c010205");
    sim::ldRefArg(0x0102, ref);
    EXPECT_EQ(sim::bytesHex(ref, 4), "02010000");
    EXPECT_EQ(sim::hexBytes("0a 1B-zz"), std::string("\x0a\x1b", 2));
}

} // namespace
