// The tool's frame tables against the simulator's handler registrations: every frame the tool builds for
// an opcode the simulator answers must pass the simulator's own frame check, so the two cannot drift.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ctrl/FwCmdTable.h"
#include "sim_registry.h"
#include "wire/FwOpcodes.h"
#include "wire/FwPackets.h"

namespace {

struct NamedOpcode {
    const char* name;
    uint32_t opcode;
};
// DCMDs and driver commands: both reach the simulator's opcode handlers.
const NamedOpcode kNamedOpcodes[] = {
#define FW_DCMD(name, opcode) {#name, opcode},
#define FW_DRIVER(name, opcode) {#name, opcode},
#include "wire/FwOpcodes.def"
#undef FW_DCMD
#undef FW_DRIVER
};

const char* nameOf(uint32_t opcode) {
    for (const NamedOpcode& n : kNamedOpcodes) {
        if (n.opcode == opcode) {
            return n.name;
        }
    }
    return nullptr;
}

// Why the frame the tool builds from the row for a requested length fails the registered rule; empty when
// it passes.
std::string refusal(const FwCmdRow& row, const sim::Dir& dir, const sim::LenRule& len, uint32_t requested) {
    uint8_t frameDir = wire::directionOfFlags(fwCmdFlags(&row, 0));
    std::string why;
    return sim::frameMatches(dir, len, frameDir, fwCmdDataLength(&row, requested), &why) ? "" : why;
}

TEST(FrameRules, NoOpcodeHasTwoNames) {
    std::set<uint32_t> seen;
    for (const NamedOpcode& n : kNamedOpcodes) {
        EXPECT_TRUE(seen.insert(n.opcode).second) << n.name << " repeats an opcode named before it";
    }
}

TEST(FrameRules, EveryRegisteredOpcodeIsNamedAndHasAFrameRow) {
    std::vector<uint32_t> registered = sim::dcmdOpcodes();
    ASSERT_FALSE(registered.empty());
    for (uint32_t opcode : registered) {
        SCOPED_TRACE(testing::Message() << std::hex << std::showbase << opcode);
        EXPECT_NE(nameOf(opcode), nullptr) << "registered under a number without a name";
        EXPECT_TRUE(findFwCmdRow(FwCmdTable::Dcmd, opcode) || findFwCmdRow(FwCmdTable::DcmdPrivate, opcode) ||
                    findFwCmdRow(FwCmdTable::Driver, opcode))
            << "the tool has no frame row for it";
        EXPECT_FALSE(sim::findDcmd(opcode)->duplicate);
    }
}

TEST(FrameRules, FramesTheToolBuildsPassTheSimulatorsCheck) {
    int compared = 0;
    for (uint32_t opcode : sim::dcmdOpcodes()) {
        const sim::Entry<sim::DcmdHandler>* rule = sim::findDcmd(opcode);
        for (FwCmdTable table : {FwCmdTable::Dcmd, FwCmdTable::DcmdPrivate, FwCmdTable::Driver}) {
            const FwCmdRow* row = findFwCmdRow(table, opcode);
            if (row == nullptr) {
                continue;
            }
            // Length 0: the row's fixed length, or the default of a caller-length row.
            ++compared;
            EXPECT_EQ(refusal(*row, rule->dir, rule->len, 0), "")
                << (nameOf(opcode) ? nameOf(opcode) : "unnamed")
                << (table == FwCmdTable::DcmdPrivate ? " (private)" : "") << ", handler in " << rule->file;
        }
    }
    EXPECT_GE(compared, 40) << "fewer registrations than the simulator is known to have";
}

// The comparison itself: a row that drifted from the rule in length or direction is caught.
struct DriftCase {
    const char* name;
    FwCmdRow row;
    sim::Dir dir;
    sim::LenRule len;
    uint32_t requested;
    const char* why;
};

void PrintTo(const DriftCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameDrift : public testing::TestWithParam<DriftCase> {};

TEST_P(FrameDrift, IsReported) {
    const DriftCase& c = GetParam();
    EXPECT_EQ(refusal(c.row, c.dir, c.len, c.requested), c.why);
}

constexpr uint32_t kOp = kOpCtrlPropsRead;
constexpr FwCmdRow::Length kFixed = FwCmdRow::kFixed;
constexpr FwCmdRow::Length kCaller = FwCmdRow::kCaller;

// clang-format off
const DriftCase kDriftCases[] = {
    {"Agrees", {kOp, kFixed, 64, FwCmdRow::kFrom}, sim::Dir::FromFw, sim::fixedLength(64), 0, ""},
    {"FixedLengthDiffers", {kOp, kFixed, 60, FwCmdRow::kFrom}, sim::Dir::FromFw, sim::fixedLength(64), 0,
     "length-60-expected-64"},
    {"DirectionDiffers", {kOp, kFixed, 64, FwCmdRow::kTo}, sim::Dir::FromFw, sim::fixedLength(64), 0,
     "direction-T-expected-F"},
    {"CallerDefaultDiffers", {kOp, kCaller, 616, FwCmdRow::kTo}, sim::Dir::ToFw, sim::fixedLength(288), 0,
     "length-616-expected-288"},
    {"DefaultBelowMinimum", {kOp, kCaller, 8, FwCmdRow::kFrom}, sim::Dir::FromFw, sim::atLeast(12), 0,
     "length-8-expected->=12"},
    {"AnyLengthTakesTheCallers", {kOp, kCaller, 32, FwCmdRow::kFrom}, sim::Dir::FromFw, sim::anyLength(), 1000,
     ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rows, FrameDrift, testing::ValuesIn(kDriftCases),
                         [](const testing::TestParamInfo<DriftCase>& info) { return info.param.name; });

} // namespace
