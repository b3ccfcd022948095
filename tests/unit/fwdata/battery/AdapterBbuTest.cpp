// Battery data and the battery health summary against the simulator.
#include "fwdata/controller/AdapterDataZed.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::SimMachine;

namespace {

// Builds the battery member of the machine description as JSON text. battery(1, 8) gives type 1
// and fwStatus 8 and nothing else. The text in more must be complete members without a leading
// comma, since the comma is added here and only when more is not empty.
std::string battery(unsigned type, unsigned fwStatus, const std::string& more = "") {
    return "\"battery\": {\"type\": " + std::to_string(type) + ", \"fwStatus\": " + std::to_string(fwStatus) +
           (more.empty() ? "" : ", " + more) + "}";
}

// Maps battery type and status bits to the health code. The rows build on each other: bit 10 alone
// gives 2, with bit 5 it gives 4, adding bit 16 gives 5, and adding bit 17 gives 6. Bit 15 in
// place of 16 and 17 gives 7, and bit 6 on top of that gives 3.
TEST(AdapterBbu, HealthSummary) {
    const unsigned b5 = 1u << 5, b6 = 1u << 6, b10 = 1u << 10, b15 = 1u << 15, b16 = 1u << 16, b17 = 1u << 17;
    struct Case {
        const char* what;
        std::string members;
        int status;
        // Expected output. The value 99 means that the call succeeds but leaves the caller's
        // variable alone.
        u32 health;
    } cases[] = {
        {"good", battery(1, 0), 0, 1},
        {"bit outside the mask", battery(1, 0x8), 0, 1},
        {"pack missing", battery(1, 0x1), 0, 0},
        {"type 0", battery(0, 0), 0, 0},
        {"no battery", "", 0, 0},
        {"battery not present", "\"battery\": {\"present\": false}", 0, 0},
        {"failed: replace pack", battery(1, b10), 0, 2},
        {"failed: voltage low", battery(4, 1u << 1), 0, 2},
        {"learn requested only: left as it was", battery(1, b5), 0, 99},
        {"degraded: needs attention", battery(1, b5 | b10), 0, 4},
        {"degraded 5", battery(1, b5 | b10 | b16), 0, 5},
        {"degraded 6", battery(1, b5 | b10 | b16 | b17), 0, 6},
        {"degraded 7", battery(1, b5 | b10 | b15), 0, 7},
        {"learning", battery(1, b5 | b10 | b15 | b6), 0, 3},
        {"type 2, bit outside its mask", battery(2, 1u << 1), 0, 1},
        {"type 2, replace pack", battery(2, b10), 0, 2},
        {"type 3 has no mask", battery(3, 0xFFFFFFFE), 0, 1},
        {"type 6, i2c", battery(6, 1u << 9), 0, 2},
    };
    for (const Case& c : cases) {
        // Each case gets its own machine and its own data object, so no battery block read for one
        // case can answer the next.
        SimMachine sim(c.members);
        AdapterDataZed data(sim.controller());
        // Starts at a value that is not a health code in the table, which makes an untouched
        // output visible.
        u32 health = 99;
        EXPECT_EQ(data.getBbuHealth(&health), c.status) << c.what;
        EXPECT_EQ(health, c.health) << c.what;
    }
}

// Without a battery the getters differ, and callers depend on it: some pass on the absent status,
// one reports success, and the outputs are not all written.
TEST(AdapterBbu, MissingBattery) {
    SimMachine sim;
    AdapterDataZed data(sim.controller());
    // The 9 tells a written output from an untouched one. Of the four getters here, the presence
    // and summary calls write theirs, and the state and temperature calls do not.
    u8 present = 9, summary = 9, state = 9;
    EXPECT_EQ(data.isBbuPresent(&present), kFwStatusNoHardware) << "the absent status is passed on";
    EXPECT_EQ(present, 0);
    // Here a missing battery is an answer and not an error: status 0 with summary 1, the same
    // summary that a battery with status bit 0 gets in StateAndSummaryState.
    EXPECT_EQ(data.getBbuSummaryState(&summary), 0);
    EXPECT_EQ(summary, 1);
    EXPECT_EQ(data.getBbuState(&state), kFwStatusNoHardware);
    EXPECT_EQ(state, 9);
    u8 temperature = 9;
    EXPECT_EQ(data.getBbuTemperature(&temperature), kFwStatusNoHardware);
    EXPECT_EQ(temperature, 9);
}

// Bits 9, 13 and 2 are set for the I2C error, transparent learn and high temperature queries. The
// other values differ from one another, so a getter that reads the wrong field shows up.
TEST(AdapterBbu, PresentBatteryFields) {
    SimMachine sim(battery(5, (1u << 9) | (1u << 13) | (1u << 2),
                              "\"subType\": 1, \"temperature\": 300, "
                              "\"capacity\": {\"relativeStateOfCharge\": 87, \"remainingCapacity\": 1000, "
                              "\"fullChargeCapacity\": 1150, \"averageTimeToEmpty\": 65535}, "
                              "\"design\": {\"deviceName\": \"ABCDEFGH\", \"chemistry\": \"LION\"}, "
                              "\"properties\": {\"autoLearnPeriod\": 604800, \"nextLearnTime\": 123456, "
                              "\"autoLearnMode\": 1}"));
    AdapterDataZed data(sim.controller());
    u8 b = 0;
    u16 w = 0;
    u32 d = 0;
    ASSERT_EQ(data.isBbuPresent(&b), 0);
    EXPECT_EQ(b, 1);
    ASSERT_EQ(data.getBbuType(&b), 0);
    EXPECT_EQ(b, 5);
    ASSERT_EQ(data.getBbuSubType(&b), 0);
    EXPECT_EQ(b, 1);
    ASSERT_EQ(data.getBbuTemperature(&b), 0);
    // 300 does not fit into a byte: 300 - 256 leaves 44.
    EXPECT_EQ(b, 300 & 0xFF) << "the low byte";
    ASSERT_EQ(data.isBbuTemperatureHigh(&d), 0);
    // The flag is reported as 1, not as its mask value 4. This getter fills a u32 where the two
    // flag getters below fill a u8.
    EXPECT_EQ(d, 1u);
    ASSERT_EQ(data.isBbuI2cErrorDetected(&b), 0);
    EXPECT_EQ(b, 1);
    ASSERT_EQ(data.isBbuTransparentLearn(&b), 0);
    EXPECT_EQ(b, 1);
    ASSERT_EQ(data.getBbuRelativeStateOfCharge(&w), 0);
    EXPECT_EQ(w, 87);
    ASSERT_EQ(data.getBbuRemainingCapacity(&w), 0);
    EXPECT_EQ(w, 1000);
    ASSERT_EQ(data.getBbuFullChargeCapacity(&w), 0);
    EXPECT_EQ(w, 1150);
    ASSERT_EQ(data.getBbuAverageTimeToEmpty(&w), 0);
    // The largest u16 value comes back as a plain number with status 0, without special treatment
    // at this level.
    EXPECT_EQ(w, 65535);
    char* name = nullptr;
    ASSERT_EQ(data.getBbuDeviceName(&name), 0);
    ASSERT_NE(name, nullptr);
    // The name fills its field to the end, so the terminator cannot come from the block and has to
    // be added by the getter.
    EXPECT_STREQ(name, "ABCDEFGH") << "the full field, terminated";
    ASSERT_EQ(data.getAutoLearnPeriod(&d), 0);
    EXPECT_EQ(d, 604800u);
    ASSERT_EQ(data.getNextLearnTime(&d), 0);
    EXPECT_EQ(d, 123456u);
    ASSERT_EQ(data.getAutoLearnMode(&b), 0);
    EXPECT_EQ(b, 1);
    // The cached status block was read once; the firmware status word is read fresh every time.
    EXPECT_EQ(sim.count(kOpBbuStatusRead), 2) << "one fresh read for isBbuPresent, one cached";
    // Both calls must reach the firmware, which takes the count from 2 to 4. A cached status word
    // would leave it lower.
    ASSERT_EQ(data.getBbuFwStatus(&d), 0);
    ASSERT_EQ(data.getBbuFwStatus(&d), 0);
    EXPECT_EQ(d, (1u << 9) | (1u << 13) | (1u << 2));
    EXPECT_EQ(sim.count(kOpBbuStatusRead), 4);
}

// The two calls judge the same status word by different rules, and either may leave its output at
// 99 while returning 0. The type matters as well: bit 4 gives state 3 for type 1 but sets no state
// for type 2.
TEST(AdapterBbu, StateAndSummaryState) {
    struct Case {
        unsigned type, fwStatus;
        u8 state, summary;
    } cases[] = {
        {1, 0, 99, 0},       {1, 1u << 10, 1, 99}, {1, 1u << 11, 2, 99},
        {1, 1u << 4, 3, 99}, {2, 1u << 4, 99, 0},  {2, 1u << 16, 4, 0},
        {3, 1u << 14, 5, 5}, {3, 1u << 5, 3, 99},  {3, (1u << 5) | (1u << 17), 3, 4},
        {7, 1u << 6, 3, 3},  {1, 1u << 9, 7, 0},   {1, 1u << 0, 99, 1},
    };
    for (const Case& c : cases) {
        SimMachine sim(battery(c.type, c.fwStatus));
        AdapterDataZed data(sim.controller());
        u8 state = 99, summary = 99;
        EXPECT_EQ(data.getBbuState(&state), 0);
        EXPECT_EQ(state, c.state) << c.type << "/" << c.fwStatus;
        EXPECT_EQ(data.getBbuSummaryState(&summary), 0);
        EXPECT_EQ(summary, c.summary) << c.type << "/" << c.fwStatus;
    }
}

// Setting the mode reads the properties block, changes one field and writes the block back within
// the call, so the remaining properties survive.
TEST(AdapterBbu, AutoLearnModeIsWrittenAtOnce) {
    SimMachine sim(battery(1, 0, "\"properties\": {\"autoLearnPeriod\": 604800, \"autoLearnMode\": 0}"));
    {
        // This object ends with the inner scope, so the values checked afterwards come from a new
        // object that has to read them from the controller.
        AdapterDataZed data(sim.controller());
        u8 mode = 2;
        ASSERT_EQ(data.setAutoLearnMode(&mode), 0);
        EXPECT_EQ(sim.count(kOpBbuPropertiesRead), 1);
        EXPECT_EQ(sim.count(kOpBbuPropertiesWrite), 1);
        // A null pointer is refused with -1.
        EXPECT_EQ(data.setAutoLearnMode(nullptr), -1);
    }
    AdapterDataZed fresh(sim.controller());
    // Starts at the mode the fixture began with, so reading 2 proves that the write arrived.
    u8 mode = 0;
    u32 period = 0;
    ASSERT_EQ(fresh.getAutoLearnMode(&mode), 0);
    ASSERT_EQ(fresh.getAutoLearnPeriod(&period), 0);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(period, 604800u) << "the other fields written back as read";
}

} // namespace
