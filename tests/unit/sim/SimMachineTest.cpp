// The test harness edits the state as JSON and the simulator reads what it wrote.
#include "support/SimHarness.h"

namespace testsupport {
namespace {

class SimMachineState : public SimTest {};

TEST_F(SimMachineState, MergePatchReplacesArraysAndDropsNulls) {
    writeState({{"controllers", Json::array({{{"libraryId", 1}}, {{"libraryId", 2}}})},
                {"faults", Json::array({Json::parse(statusFault(0x01010000, 0x2D))})}});
    // Merging element by element would keep library id 2 as a second controller, so the count of 1
    // below shows the array was replaced whole.
    mergePatch({{"controllers", Json::array({{{"libraryId", 7}}})}, {"faults", nullptr}});
    EXPECT_FALSE(readState().contains("faults"));
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.ids[0], 7u);
}

TEST_F(SimMachineState, NamedFixtureIsTheState) {
    useFixture("no-controllers.json");
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(list.count, 0);
}

TEST(SimMachine, DefaultMachineKeepsItsControllersUnderTheFaults) {
    // The faults are passed as the text of JSON objects joined by a comma, without the array
    // brackets.
    SimMachine sim(SimMachine::DefaultMachine{}, statusFault(0x01010000, 0x2D) + ", " +
                                                      statusFault(0x01020000, 0x2D, 2));
    ASSERT_NE(sim.controller(), nullptr);
    Json state = sim.readState();
    EXPECT_FALSE(state["controllers"].empty());
    // Both faults have to arrive in the order given: the second was built with 2 as its last
    // argument, which comes back as nth.
    ASSERT_EQ(state["faults"].size(), 2u);
    EXPECT_EQ(state["faults"][1]["nth"], 2);
}

} // namespace
} // namespace testsupport
