// Posting into the simulator's event log and the argument references areas post with.
#include <gtest/gtest.h>

#include <string>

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
