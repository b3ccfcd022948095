// The background-operation helper: the step as a share of the progress scale, the cap at the end and
// the read that completes an operation.
#include <gtest/gtest.h>

#include "../../../sim/background.h"

using sim::Json;
using sim::ProgressScale;

namespace {

Json machineWithStep(int step) {
    return Json{{"library", {{"progressStep", step}}}};
}

TEST(SimBackground, StepIsRoundedUpShareOfTheScale) {
    struct Case {
        uint32_t step;
        ProgressScale scale;
        uint32_t increment;
    } const cases[] = {
        {0, ProgressScale::Word, 0},       {1, ProgressScale::Word, 656},     // 655.35 rounds up
        {33, ProgressScale::Word, 21627},  {50, ProgressScale::Word, 32768},  // 32767.5
        {100, ProgressScale::Word, 65535}, {7, ProgressScale::Percent, 7},
        {100, ProgressScale::Percent, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim::progressIncrement(c.step, c.scale), c.increment) << c.step;
    }
}

TEST(SimBackground, StepComesFromTheLibraryAndIsAtMostAWholeRun) {
    EXPECT_EQ(sim::progressStep(Json::object()), 0u);
    EXPECT_EQ(sim::progressStep(machineWithStep(25)), 25u);
    EXPECT_EQ(sim::progressStep(machineWithStep(250)), 100u);
}

TEST(SimBackground, ReadsAdvanceToTheCapThenComplete) {
    Json machine = machineWithStep(40);
    Json op;
    sim::startOperation(op);
    EXPECT_EQ(op["progress"], 0);
    EXPECT_EQ(op["elapsed"], 0);
    const uint32_t expected[] = {26214, 52428, 65535};
    for (uint32_t want : expected) {
        EXPECT_FALSE(sim::readProgress(machine, op, ProgressScale::Word));
        EXPECT_EQ(op["progress"], want);
    }
    EXPECT_TRUE(sim::readProgress(machine, op, ProgressScale::Word)) << "the read at the end completes it";
    EXPECT_EQ(op["progress"], 65535);
}

TEST(SimBackground, WithoutStepNothingMovesButAProgressSetAtTheEndCompletes) {
    Json machine = Json::object();
    Json op = {{"progress", 30}};
    EXPECT_FALSE(sim::readProgress(machine, op, ProgressScale::Percent));
    EXPECT_EQ(op["progress"], 30);
    op["progress"] = 140; // beyond the end: taken as the end
    EXPECT_TRUE(sim::readProgress(machine, op, ProgressScale::Percent));
    EXPECT_EQ(op["progress"], 100);
}

} // namespace
