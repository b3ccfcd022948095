// The simulator's drive statistics: a drive's bytes of the type asked, zero-filled or cut to the length,
// an unknown drive refused, and the clear of each mask bit removing only its type on every drive.
#include <set>
#include <string>
#include <vector>

#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::Json;
using testsupport::SimMachine;

namespace {

const u8 kClearStats = 2; // kind of the clear that clears statistics

struct Machine : SimMachine {
    Machine() : SimMachine(Blank{}) {
        useFixture("default-machine.json");
        Json doc = readState();
        for (int drive : {0, 1}) {
            doc["controllers"][0]["drives"][drive]["dpm"] = {{"2", "0102"}, {"3", "0304"}, {"4", "0506070809"}};
        }
        writeState(doc);
    }
    // The types the drive at that place still holds.
    std::set<std::string> types(int drive) {
        std::set<std::string> out;
        const Json dpm = readState()["controllers"][0]["drives"][drive].value("dpm", Json::object());
        for (auto it = dpm.begin(); it != dpm.end(); ++it) {
            out.insert(it.key());
        }
        return out;
    }
};

TEST(SimDpmStats, ReadGivesTheDrivesBytesOfTheType) {
    Machine m;
    std::vector<u8> out(4, 0xEE);
    // Device id 9 (the second drive), type 4: cut to 4 bytes.
    ASSERT_EQ(m.dcmd(0, kOpDpmStatsRead, wire::kDirFromDevice, out.data(), 4, 0x00010009u, 4), 0);
    EXPECT_EQ(out, (std::vector<u8>{5, 6, 7, 8}));
    // Type 2, zero-filled past its two bytes.
    ASSERT_EQ(m.dcmd(0, kOpDpmStatsRead, wire::kDirFromDevice, out.data(), 4, 0x00010009u, 2), 0);
    EXPECT_EQ(out, (std::vector<u8>{1, 2, 0, 0}));
    // A type the drive has not: zeros.
    ASSERT_EQ(m.dcmd(0, kOpDpmStatsRead, wire::kDirFromDevice, out.data(), 4, 0x00010009u, 1), 0);
    EXPECT_EQ(out, (std::vector<u8>{0, 0, 0, 0}));
    EXPECT_EQ(m.dcmd(0, kOpDpmStatsRead, wire::kDirFromDevice, out.data(), 4, 0x00010063u, 4), kFwStatusNoDevice);
}

TEST(SimDpmStats, ClearRemovesTheTypesOfTheMask) {
    const std::set<std::string> all = {"2", "3", "4"};
    struct Case {
        u32 mask;
        std::set<std::string> left;
    } cases[] = {
        {1u << 1, {"3", "4"}}, {1u << 2, {"2", "4"}}, {1u << 3, {"2", "3"}}, {1u << 4, {"2", "3"}},
        {0x1E, {}},            {1u << 0, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Machine m;
        // Kind 2 in mailbox byte 0, the mask in word 1.
        ASSERT_EQ(m.dcmd(0, kOpDpmStatsClear, wire::kDirNone, nullptr, 0, kClearStats, c.mask), 0);
        EXPECT_EQ(m.types(0), c.left);
        EXPECT_EQ(m.types(1), c.left);
        Json ctrl = m.readState()["controllers"][0];
        EXPECT_TRUE(!ctrl.contains("dpm") || ctrl["dpm"].value("enabled", 1) == 1) << "monitoring stays on";
    }
}

} // namespace
