// The creation processors on the simulated default machine: what they print and return, and the
// configuration the simulator holds afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/config/CfgAllFreeDrvCp.h"
#include "CpMgmt/CmdPro/config/CfgEachDskRaid0Cp.h"
#include "CpMgmt/CmdPro/config/CfgLdAddCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/config/CfgAddLines.h"
#include "raid/RaidManager.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

namespace {

using testsupport::Json;

// One span of a virtual drive in the state: array, start and block count.
struct SpanRow {
    // Start and block count are in blocks, not bytes.
    unsigned array;
    unsigned long long start, blocks;
    bool operator==(const SpanRow& o) const { return array == o.array && start == o.start && blocks == o.blocks; }
};

// A virtual drive of the state: target id, level byte and spans.
struct VdRow {
    // Equality covers the spans in their order, so the same spans listed in another order count as
    // a different drive.
    unsigned target, level;
    std::vector<SpanRow> spans;
    bool operator==(const VdRow& o) const { return target == o.target && level == o.level && spans == o.spans; }
};

// gtest uses this to print a mismatch readably, for example "VD 2 level 1 [2 0+209715200]": array
// 2, from block 0, 209715200 blocks long.
std::ostream& operator<<(std::ostream& out, const VdRow& vd) {
    out << "VD " << vd.target << " level " << vd.level;
    for (const SpanRow& s : vd.spans) {
        out << " [" << s.array << " " << s.start << "+" << s.blocks << "]";
    }
    return out;
}

// Each start() gives a fresh machine, run() executes one processor on it, and newVds() and
// member() read the simulator's state back, so a test compares the printed text with what was
// really configured.
class CreationCpTest : public testsupport::SimTest {
protected:
    // The default machine. The drive-mixing rules are read once per process: the cases keep them.
    void start() {
        // start() runs once per case, so the unit of the previous case goes first, before the
        // managers are released. The pointer is cleared at once because the assertion below can
        // leave this function early, and TearDown() would then delete the same unit twice.
        delete unit;
        unit = nullptr;
        RaidManager::releaseAll();
        useFixture("default-machine.json");
        std::vector<Controller*> controllers = discoverControllers();
        ASSERT_FALSE(controllers.empty());
        controllers[0]->getControllerId()->setIndex(0);
        // This parsed object only completes the unit; the line under test is passed to run()
        // separately.
        unit = new CpController(controllers[0], parsedWith({}));
    }
    void TearDown() override {
        // Deleting a null pointer is harmless, so this also holds for a test whose start() failed.
        delete unit;
        testsupport::SimTest::TearDown();
    }
    // Runs the processor on the parsed line: its result, and what it printed into *printed.
    int run(CommandProcessor& cp, ParsedObject* parsed, std::string* printed) {
        // The caller keeps ownership of the parsed object. Output is captured around process()
        // alone, so nothing printed by start() gets into the comparison.
        testing::internal::CaptureStdout();
        int result = cp.process(unit, parsed);
        *printed = testing::internal::GetCapturedStdout();
        return result;
    }
    // The virtual drives of the state from target id 2 on, the new ones.
    std::vector<VdRow> newVds() {
        // The state is read anew on each call, so call this after run().
        std::vector<VdRow> rows;
        const Json vds = member("vds");
        for (const Json& vd : vds) {
            // Ids 0 and 1 are left out; the first drive a test creates is reported as VD 2.
            if (vd["targetId"].get<unsigned>() < 2) {
                continue;
            }
            // A drive without a raidLevel member counts as level 0.
            VdRow row{vd["targetId"].get<unsigned>(), vd.value("raidLevel", 0u), {}};
            for (const Json& s : vd["spans"]) {
                row.spans.push_back({s["array"].get<unsigned>(), s["start"].get<unsigned long long>(),
                                     s["blocks"].get<unsigned long long>()});
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Reads the state again each time and returns a copy, so a value fetched before a run stays as
    // it was and can be compared later.
    Json member(const char* name) { return readState()["controllers"][0][name]; }

    CpController* unit = nullptr;
};

// The size expected of a mirror that takes two whole drives: 3906994176 blocks of 512 bytes are
// about 2.0 TB.
const unsigned long long kWholeHd2000 = 3906994176ULL;
// 209715200 blocks of 512 bytes make 100 GB, counted as 100 * 1024^3 bytes.
const unsigned long long k100Gb = 209715200ULL;
const std::string kConfigured = "\nAdapter 0: Configured the Adapter!!\n";
const std::string kFailed = "\nAdapter 0: Configure Adapter Failed\n";

// Each case checks result, printed text and spans together. With two sizes on free drives, VD 2
// takes blocks 0 to 209715199 of the new array 2, and VD 3 starts at 209715200 with twice the
// length. On drives 252:0 and 252:1 the new drives go into the existing array 0 instead, from
// block 2 * k100Gb on.
TEST_F(CreationCpTest, LdAddMakesTheDrivesOfTheLine) {
    // One span of two drives, each given as enclosure and slot.
    const Spans freeHds = {{{252, 6}, {252, 7}}};
    Settings twoSizes;
    twoSizes.sizes = {k100Gb, 2 * k100Gb};
    Settings oneSize;
    oneSize.sizes = {k100Gb};
    Settings afterTheFirst;
    afterTheFirst.sizes = {k100Gb, k100Gb};
    // Expected result: VD 2 at 2 * k100Gb and VD 3 right behind it at 3 * k100Gb, both in array 0.
    afterTheFirst.afterLd = 0;
    struct Case {
        const char* what;
        Spans spans;
        Settings settings;
        std::string printed;
        std::vector<VdRow> vds;
    } cases[] = {
        {"a mirror on two free drives", freeHds, Settings(),
         "Adapter 0: Created VD 2\n" + kConfigured, {{2, 1, {{2, 0, kWholeHd2000}}}}},
        {"two sizes: the second on the new group's free space", freeHds, twoSizes,
         "Adapter 0: Created VD 2\nAdapter 0: Created VD 3\n" + kConfigured,
         {{2, 1, {{2, 0, k100Gb}}}, {3, 1, {{2, k100Gb, 2 * k100Gb}}}}},
        {"a size on the drives of a group: its free space", {{{252, 0}, {252, 1}}}, oneSize,
         "Adapter 0: Created VD 2\n" + kConfigured, {{2, 1, {{0, 2 * k100Gb, k100Gb}}}}},
        {"after the drive made before", {{{252, 0}, {252, 1}}}, afterTheFirst,
         "Adapter 0: Created VD 2\nAdapter 0: Created VD 3\n" + kConfigured,
         {{2, 1, {{0, 2 * k100Gb, k100Gb}}}, {3, 1, {{0, 3 * k100Gb, k100Gb}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        // The test owns the parsed object and passes a plain pointer, so it must live until run()
        // has returned.
        std::unique_ptr<CfgAddParsedObject> parsed(parsedWith(c.spans, true, c.settings));
        CfgLdAddCp cp;
        std::string printed;
        EXPECT_EQ(0, run(cp, parsed.get(), &printed));
        EXPECT_EQ(c.printed, printed);
        EXPECT_EQ(c.vds, newVds());
    }
}

TEST_F(CreationCpTest, LdAddHotSpareIsDedicatedToTheNewGroup) {
    start();
    Settings withSpare;
    withSpare.hotSpares = {{252, 8}};
    std::unique_ptr<CfgAddParsedObject> parsed(parsedWith({{{252, 6}, {252, 7}}}, true, withSpare));
    CfgLdAddCp cp;
    std::string printed;
    EXPECT_EQ(0, run(cp, parsed.get(), &printed));
    EXPECT_EQ("Adapter 0: Created VD 2\nAdapter: 0: Set Physical Drive at EnclId-252 SlotId-8 as Hot Spare "
              "Success.\n" + kConfigured,
              printed);
    Json spares = member("spares");
    // One spare is there before the command, so the new one is entry 1. The size is asserted first
    // because the entries are indexed below.
    ASSERT_EQ(2u, spares.size());
    EXPECT_EQ(16, spares[1]["deviceId"]);
    // Array 2 is the group just created. A spare that names its arrays is a dedicated one; the
    // global spares further down have no such member.
    EXPECT_EQ(Json::parse("[2]"), spares[1]["arrays"]);
}

// The refusals differ in result and text: mixing configured and free drives gives 11 and a line of
// its own, while the unsuitable level (30) and the strip size (3) both print the general failure.
TEST_F(CreationCpTest, LdAddRefusalsWriteNothing) {
    Settings raid5;
    raid5.raidLevel = 5;
    Settings strip8;
    strip8.stripSize = 8;
    struct Case {
        const char* what;
        Spans spans;
        Settings settings;
        int result;
        std::string printed;
    } cases[] = {
        {"a level the free drives cannot make", {{{252, 6}, {252, 7}}}, raid5, 30, kFailed},
        {"configured and free drives", {{{252, 0}, {252, 6}}}, Settings(), 11,
         "Mix of configured and unconfigured drives are not possible.\n"},
        {"a strip the firmware refuses", {{{252, 6}, {252, 7}}}, strip8, 3, kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        checkRefusals = false;
        // Taken after start(), which reloads the machine. The whole list is compared afterwards,
        // so a change to an existing drive would be noticed as well as a new one.
        const Json before = readState()["controllers"][0]["vds"];
        std::unique_ptr<CfgAddParsedObject> parsed(parsedWith(c.spans, true, c.settings));
        CfgLdAddCp cp;
        std::string printed;
        EXPECT_EQ(c.result, run(cp, parsed.get(), &printed));
        EXPECT_EQ(c.printed, printed);
        EXPECT_EQ(before, member("vds"));
    }
}

TEST_F(CreationCpTest, EachDiskGetsARaid0OfItsOwn) {
    start();
    std::unique_ptr<CfgAddParsedObject> parsed(parsedWith({}, false, Settings()));
    CfgEachDskRaid0Cp cp;
    std::string printed;
    // The global spare stays unconfigured but not good: no further drive is possible.
    EXPECT_EQ(11, run(cp, parsed.get(), &printed));
    std::string expected;
    std::vector<VdRow> vds;
    // Six drives in slots 6 to 11 become VD 2 to 7, hence slot - 4: slot 6 gives VD 2, slot 11
    // gives VD 7. The lines must come in slot order.
    for (unsigned slot = 6; slot <= 11; ++slot) {
        expected += "Adapter 0: Created VD " + std::to_string(slot - 4) + "\n";
        expected += "Configured physical device at Encl-252:Slot-" + std::to_string(slot) + ".\n";
    }
    expected += "\n6 physical devices are Configured on adapter 0.\n";
    EXPECT_EQ(expected, printed);
    // The run returned 11, yet the six drives made before that stop must remain in the state.
    std::vector<VdRow> made = newVds();
    ASSERT_EQ(6u, made.size());
    for (const VdRow& vd : made) {
        EXPECT_EQ(0u, vd.level) << vd;
        EXPECT_EQ(1u, vd.spans.size()) << vd;
    }
}

// Of the SATA drives the two smallest make the drive (largest first), the two largest become global spares.
TEST_F(CreationCpTest, AllFreeDrivesKeepTheLargestAsSpares) {
    start();
    // The level is the first number after the token; the last 1 and the 2 behind it are span count
    // and hot-spare count, in the order the refusal cases below use.
    std::unique_ptr<CfgAutoParsedObject> parsed(new CfgAutoParsedObject(
        TOKEN_ADPCFGALLFREEDRV, 1, 255, 255, 255, 255, 0xFFFF, 1, 1, 2, 0, 0, 1, 0, 25, 0, 0, 0));
    CfgAllFreeDrvCp cp;
    std::string printed;
    EXPECT_EQ(0, run(cp, parsed.get(), &printed));
    EXPECT_EQ("Adapter 0: Created VD 2\n" + kConfigured, printed);
    Json arrays = member("arrays");
    ASSERT_EQ(3u, arrays.size());
    // The order inside the array matters: 19 comes before 18, the larger drive first.
    EXPECT_EQ(Json::parse("[19, 18]"), arrays[2]["drives"]);
    Json spares = member("spares");
    // One spare from the fixture plus the two new ones, 14 and 15, which follow it.
    ASSERT_EQ(3u, spares.size());
    EXPECT_EQ(14, spares[1]["deviceId"]);
    EXPECT_EQ(15, spares[2]["deviceId"]);
    EXPECT_FALSE(spares[1].contains("arrays"));
}

TEST_F(CreationCpTest, AllFreeDrivesRefusals) {
    struct Case {
        const char* what;
        // Six spares would use up the free drives and leave none for a virtual drive. Level 10
        // needs at least two spans, so a span count of 1 is refused with 30.
        u8 level, spanCount, hspCount;
        int result;
        std::string printed;
    } cases[] = {
        {"as many spares as free drives", 1, 1, 6, -1, kFailed},
        {"a spanned level on one span", 10, 1, 0, 30,
         "\nAt least two arrays must be specified to configure spanned VD.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        std::unique_ptr<CfgAutoParsedObject> parsed(new CfgAutoParsedObject(
            TOKEN_ADPCFGALLFREEDRV, c.level, 255, 255, 255, 255, 0xFFFF, 0, c.spanCount, c.hspCount, 0, 0, 1, 0, 25,
            0, 0, 0));
        CfgAllFreeDrvCp cp;
        // Empties the trace after start(), so that the count below covers this command alone.
        clearTrace();
        std::string printed;
        EXPECT_EQ(c.result, run(cp, parsed.get(), &printed));
        EXPECT_EQ(c.printed, printed);
        // Both refusals must come before a configuration write is sent, not as an answer to one.
        EXPECT_EQ(0, count(kOpConfigWrite));
    }
}

} // namespace
