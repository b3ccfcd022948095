// The background-operation helper: the step as a share of the progress scale, the cap at the end and
// one order of a progress read (advance, answer, complete).
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Each read advances first and answers what it advanced to; the read that reaches the end answers it
// and only then completes it.
TEST(SimBackground, ReadsAdvanceThenAnswerAndTheReadThatReachesTheEndCompletes) {
    Json machine = machineWithStep(40);
    Json op;
    sim::startOperation(op);
    EXPECT_EQ(op["progress"], 0);
    EXPECT_EQ(op["elapsed"], 0);
    int completions = 0;
    const uint32_t expected[] = {26214, 52428, 65535};
    for (uint32_t want : expected) {
        sim::ProgressRead read(machine);
        const bool atEnd = read.advance(op, "progress", ProgressScale::Word, [&] { ++completions; });
        EXPECT_EQ(atEnd, want == 65535u) << want;
        uint64_t answered = 0;
        read.answer([&] {
            answered = op["progress"].get<uint64_t>();
            EXPECT_EQ(completions, 0) << "answered before it completes";
            return 0;
        });
        EXPECT_EQ(answered, want);
    }
    EXPECT_EQ(completions, 1);
}

TEST(SimBackground, WithoutStepNothingMovesButAProgressSetAtTheEndCompletesAtTheNextRead) {
    Json machine = Json::object();
    Json op = {{"progress", 30}};
    int completions = 0;
    {
        sim::ProgressRead read(machine);
        EXPECT_FALSE(read.advance(op, "progress", ProgressScale::Percent, [&] { ++completions; }));
        read.answer([] { return 0; });
    }
    EXPECT_EQ(op["progress"], 30);
    EXPECT_EQ(completions, 0);
    op["progress"] = 140; // beyond the end: taken as the end
    sim::ProgressRead read(machine);
    EXPECT_TRUE(read.advance(op, "progress", ProgressScale::Percent, [&] { ++completions; }));
    EXPECT_EQ(op["progress"], 100);
    EXPECT_EQ(read.answer([] { return 7; }), 7) << "the reply's status";
    EXPECT_EQ(completions, 1);
}

// Several operations of one read: all advance before the answer, completions run in their order.
TEST(SimBackground, OneReadCompletesItsOperationsInOrderAfterTheAnswer) {
    Json machine = machineWithStep(100);
    Json a = {{"progress", 0}};
    Json b = {{"words", 10}};
    std::vector<std::string> log;
    sim::ProgressRead read(machine);
    read.advance(a, "progress", ProgressScale::Word, [&] { log.push_back("a"); });
    read.advance(b, "words", ProgressScale::Word, [&] { log.push_back("b"); });
    read.answer([&] {
        log.push_back("answer");
        return 0;
    });
    EXPECT_EQ(log, (std::vector<std::string>{"answer", "a", "b"}));
    EXPECT_EQ(b["words"], 65535);
}

} // namespace
