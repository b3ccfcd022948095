// RAID-level limits, strip sizes, creation policies and manufacturing defaults against the simulator.
#include <string>
#include <vector>

#include "fwdata/controller/AdapterDataZed.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::SimMachine;
using testsupport::statusFault;

namespace {

// Copies a list handed out by a getter into a vector and deletes it, so the caller must not touch
// the list again. A null list gives an empty vector, just as an empty list does: the loop
// condition tests the pointer first, and deleting null does nothing. The codes are widened to int
// so that a failed comparison prints numbers instead of characters.
std::vector<int> items(ArrayList<unsigned char>* list) {
    std::vector<int> out;
    for (u32 i = 0; list && i < list->size(); ++i) {
        out.push_back(list->get(i));
    }
    delete list;
    return out;
}

// The cases pin which bit of the first level byte yields which code. 0x06 has bits 1 and 2 and
// gives 1 and 5; 0xF7 adds bit 0 for code 0 and bit 4 for code 6. 0xE8 holds bits 3, 5, 6 and 7
// and gives nothing, even with spanning on. The spanning bit adds 32, 33 and 34 for the supported
// 1, 5 and 6, after the unspanned codes.
TEST(AdapterRaidLevels, SupportedLevelsInOrder) {
    struct Case {
        unsigned levels;     // bytes 1500, 1501
        unsigned adapterOps; // byte 1505 is its second byte (bit 0 spanning)
        std::vector<int> want;
    } cases[] = {
        {0x06, 0x0100, {1, 5, 32, 33}},
        {0x06, 0x0000, {1, 5}},
        {0xF7, 0x0100, {0, 1, 5, 6, 32, 33, 34}},
        {0xE8, 0x0100, {}}, // RAID 1E and the spanned bits themselves are not consulted
    };
    for (const Case& c : cases) {
        SimMachine sim("\"info\": {\"raidLevels\": " + std::to_string(c.levels) +
                          ", \"adapterOps\": " + std::to_string(c.adapterOps) + "}");
        AdapterDataZed data(sim.controller());
        // Starts as null in each round because items() has deleted the list of the round before.
        ArrayList<unsigned char>* list = nullptr;
        ASSERT_EQ(data.getSupportedRaidLevels(&list), 0);
        EXPECT_EQ(items(list), c.want) << c.levels;
    }
}

// 0x8414 has bits 2, 4, 10 and 15 set. Bit 2 answers for RAID 5 and bit 4 for RAID 6, while bit 10
// is bit 2 of the second byte. The variables start at 9, so a getter that returned 0 without
// writing its result would show.
TEST(AdapterRaidLevels, LevelBits) {
    SimMachine sim("\"info\": {\"raidLevels\": " + std::to_string(0x8414) + "}");
    AdapterDataZed data(sim.controller());
    u8 r5 = 9, r6 = 9, prl11 = 9, bit15 = 9, srl3 = 9;
    ASSERT_EQ(data.isRaid5Supported(&r5), 0);
    ASSERT_EQ(data.isRaid6Supported(&r6), 0);
    ASSERT_EQ(data.isPrl11Supported(&prl11), 0);
    ASSERT_EQ(data.isRaidLevelsBit15Set(&bit15), 0);
    ASSERT_EQ(data.isSrl3Supported(&srl3), 0);
    EXPECT_EQ(r5, 1);
    EXPECT_EQ(r6, 1);
    EXPECT_EQ(prl11, 1) << "bit 1501.2";
    EXPECT_EQ(bit15, 1);
    EXPECT_EQ(srl3, 0);
    // Five getters cost a single read: the data object keeps the information block after the first
    // one has fetched it.
    EXPECT_EQ(sim.count(kOpCtrlInfoRead), 1);

    // 0x0800 is bit 11, bit 3 of the second byte, and here it stands without bit 10: either of the
    // two is enough for PRL 11. A second machine and data object are needed because the first
    // object answers from the block it already holds.
    SimMachine spannedOnly("\"info\": {\"raidLevels\": " + std::to_string(0x0800) + "}");
    AdapterDataZed other(spannedOnly.controller());
    ASSERT_EQ(other.isPrl11Supported(&prl11), 0);
    EXPECT_EQ(prl11, 1) << "bit 1501.3";
}

// Drive-count words: RAID 0, 1, 5, -, 6, 10, 50, 60, PRL 11, PRL 11 spanned.
const char* const kLimits = "\"raidDriveLimits\": [[1, 32], [2, 2], [3, 32], 0, [3, 32], [4, 240], [6, 240], "
                            "[6, 240], [2, 16], [4, 128]]";

// Checks how the limit pairs turn into drives per span. The maximum of a spanned level is divided
// by the controller's span limit, so RAID 10 gives 240 / 4 = 60. The minimum is not: 6 / 4 would
// not give the 3 expected for RAID 50. With 0x0417 the PRL 11 bit is on, and RAID 1 and RAID 10
// take their maximum from the PRL 11 pairs instead: 16, and 128 / 4 = 32. OEM mode 2 raises the
// minimum of RAID 6 and 60 from 3 to 4 and leaves the maximum alone.
TEST(AdapterRaidLevels, DriveCounts) {
    struct Case {
        const char* name;
        std::string extra; // controller members besides the information block
        unsigned levels;
        unsigned spans;
        u8 level;
        int minStatus, min, maxStatus, max;
    } cases[] = {
        {"RAID 0", "", 0x17, 4, 0, 0, 1, 0, 32},
        {"RAID 1", "", 0x17, 4, 1, 0, 2, 0, 2},
        {"RAID 1 with PRL 11", "", 0x0417, 4, 1, 0, 2, 0, 16},
        {"RAID 5", "", 0x17, 4, 5, 0, 3, 0, 32},
        {"RAID 6", "", 0x17, 4, 6, 0, 3, 0, 32},
        {"RAID 6 in OEM mode 2", "\"oem\": {\"mode\": 2}", 0x17, 4, 6, 0, 4, 0, 32},
        {"RAID 10 per span", "", 0x17, 4, 32, 0, 2, 0, 60},
        {"RAID 10 with PRL 11", "", 0x0417, 4, 32, 0, 2, 0, 32},
        {"RAID 50", "", 0x17, 4, 33, 0, 3, 0, 60},
        {"RAID 60", "", 0x17, 4, 34, 0, 3, 0, 60},
        {"RAID 60 in OEM mode 2", "\"oem\": {\"mode\": 2}", 0x17, 4, 34, 0, 4, 0, 60},
        {"PRL 11", "", 0x17, 4, 35, 0, 2, 0, 16},
        {"no spans", "", 0x17, 0, 32, 0, 2, -1, 99},
        {"no spans, RAID 5", "", 0x17, 0, 5, 0, 3, 0, 32},
        {"unknown level", "", 0x17, 4, 7, -1, 99, -1, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra members stand beside the information block, not inside it. The comma is added
        // only when there are some, since a trailing one would not be valid JSON.
        std::string members = "\"info\": {" + std::string(kLimits) +
                              ", \"raidLevels\": " + std::to_string(c.levels) +
                              ", \"maxSpansPerVd\": " + std::to_string(c.spans) + "}";
        SimMachine sim(c.extra.empty() ? members : members + ", " + c.extra);
        AdapterDataZed data(sim.controller());
        // 99 marks an output that was not written. With a span limit of 0 the RAID 10 maximum
        // cannot be divided, so that getter returns -1 and leaves the 99, while the minimum of 2
        // is still given. RAID 5 needs no span limit and is unaffected.
        u8 min = 99, max = 99;
        EXPECT_EQ(data.getMinDrivesForRaidLevel(&min, c.level), c.minStatus);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(data.getMaxDrivesForRaidLevel(&max, c.level), c.maxStatus);
        EXPECT_EQ(max, c.max);
    }
}

// The limit word is wider than the u8 result. 300 comes back as 44 with status 0, so the cut is
// not reported to the caller.
TEST(AdapterRaidLevels, MaximumKeepsTheLowByte) {
    SimMachine sim("\"info\": {\"raidDriveLimits\": [[1, 300]]}");
    AdapterDataZed data(sim.controller());
    u8 max = 0;
    ASSERT_EQ(data.getMaxDrivesForRaidLevel(&max, 0), 0);
    EXPECT_EQ(max, 300 & 0xFF);
}

// Only the codes 32 to 34 count as spanned; 35 lies just past them and is treated like RAID 1.
// Spanned levels take at least 2 spans and at most the controller's limit, here 6, and the others
// exactly 1.
TEST(AdapterRaidLevels, Spans) {
    SimMachine sim("\"info\": {\"maxSpansPerVd\": 6}");
    AdapterDataZed data(sim.controller());
    for (u8 level : {0, 1, 5, 6, 32, 33, 34, 35}) {
        const bool spanned = level >= 32 && level <= 34;
        EXPECT_EQ(data.isSpannedRaidLevel(level), spanned ? 1 : 0) << int(level);
        u8 min = 0, max = 0;
        ASSERT_EQ(data.getMinSpansForRaidLevel(&min, level), 0);
        ASSERT_EQ(data.getMaxSpansForRaidLevel(&max, level), 0);
        EXPECT_EQ(min, spanned ? 2 : 1) << int(level);
        EXPECT_EQ(max, spanned ? 6 : 1) << int(level);
    }
}

// The injected status 4 has to outlast the first read, because six getters in turn expect it. This
// also shows that a failed read is not remembered as a filled block. The outputs keep their
// starting values, so a caller must look at the status before using them.
TEST(AdapterRaidLevels, FailedInformationReadIsReturned) {
    SimMachine sim("", statusFault(kOpCtrlInfoRead, 4, 1, -1));
    AdapterDataZed data(sim.controller());
    ArrayList<unsigned char>* list = nullptr;
    EXPECT_EQ(data.getSupportedRaidLevels(&list), 4);
    EXPECT_EQ(data.getSupportedStripSizes(&list), 4);
    EXPECT_EQ(list, nullptr);
    u8 v = 99;
    EXPECT_EQ(data.getMinDrivesForRaidLevel(&v, 0), 4);
    EXPECT_EQ(data.getMaxDrivesForRaidLevel(&v, 0), 4);
    EXPECT_EQ(data.getMaxSpansForRaidLevel(&v, 32), 4);
    EXPECT_EQ(data.getMinStripSize(&v), 4);
    EXPECT_EQ(v, 99);
    // The minimum follows from the level code alone, so it is answered while the information read
    // still fails.
    ASSERT_EQ(data.getMinSpansForRaidLevel(&v, 32), 0) << "no firmware needed";
    EXPECT_EQ(v, 2);
}

// The list runs from the minimum to the maximum code, both included, and a minimum above the
// maximum gives no codes but still status 0. The pair 254 and 255 guards the loop's end: an
// eight-bit counter goes from 255 back to 0, so a plain "up to and including the maximum" test
// would never stop.
TEST(AdapterStripSizes, RangeOfCodes) {
    struct Case {
        int min, max;
        std::vector<int> want;
    } cases[] = {
        {3, 8, {3, 4, 5, 6, 7, 8}},
        {7, 7, {7}},
        {8, 3, {}},
        {254, 255, {254, 255}}, // the last code ends the list
    };
    for (const Case& c : cases) {
        SimMachine sim("\"info\": {\"minStripSize\": " + std::to_string(c.min) +
                          ", \"maxStripSize\": " + std::to_string(c.max) + "}");
        AdapterDataZed data(sim.controller());
        ArrayList<unsigned char>* list = nullptr;
        ASSERT_EQ(data.getSupportedStripSizes(&list), 0);
        EXPECT_EQ(items(list), c.want) << c.min << "-" << c.max;
        u8 min = 0, max = 0;
        ASSERT_EQ(data.getMinStripSize(&min), 0);
        ASSERT_EQ(data.getMaxStripSize(&max), 0);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
    }
}

// The vectors compare in order, so the sequence of the codes is part of what is fixed here, not
// just their presence. The packet count of 0 at the end covers the creation of the data object as
// well as the four getters: these answers are the same for any controller.
TEST(AdapterPolicies, ListsWithoutFirmware) {
    SimMachine sim;
    AdapterDataZed data(sim.controller());
    ArrayList<unsigned char>* list = nullptr;
    ASSERT_EQ(data.getSupportedIoPolicies(&list), 0);
    EXPECT_EQ(items(list), (std::vector<int>{1, 0}));
    ASSERT_EQ(data.getSupportedReadPolicies(&list), 0);
    EXPECT_EQ(items(list), (std::vector<int>{2, 0, 1}));
    ASSERT_EQ(data.getSupportedWritePolicies(&list), 0);
    EXPECT_EQ(items(list), (std::vector<int>{1, 0}));
    u8 slicing = 0;
    ASSERT_EQ(data.isSlicingSpannedArraysSupported(&slicing), 0);
    EXPECT_EQ(slicing, 1);
    EXPECT_EQ(sim.packets(), 0);
}

TEST(AdapterMfcDefaults, MappedPolicies) {
    using Getter = int (AdapterDataZed::*)(u8*);
    // Each case sets one member of the defaults block and calls one getter through a member
    // pointer. Write policy maps 0, 1, 2 to 1, 0, 2 and read policy maps them to 2, 0, 1; values
    // outside the map return -1 and leave the 99. The I/O policy refuses nothing: 1 gives 0, and
    // the other values tried, 2 included, give 1. Strip size, uncertified drives and power saving
    // pass through unchanged. Join mirror is inverted: bit 4 set (0x10) means 0, and 0xEF, which
    // has the other bits but not that one, means 1.
    struct Case {
        const char* member;
        Getter get;
        int value;
        int status;
        int out;
    } cases[] = {
        {"defaultWritePolicy", &AdapterDataZed::getDefaultWritePolicy, 0, 0, 1},
        {"defaultWritePolicy", &AdapterDataZed::getDefaultWritePolicy, 1, 0, 0},
        {"defaultWritePolicy", &AdapterDataZed::getDefaultWritePolicy, 2, 0, 2},
        {"defaultWritePolicy", &AdapterDataZed::getDefaultWritePolicy, 3, -1, 99},
        {"defaultReadPolicy", &AdapterDataZed::getDefaultReadPolicy, 0, 0, 2},
        {"defaultReadPolicy", &AdapterDataZed::getDefaultReadPolicy, 1, 0, 0},
        {"defaultReadPolicy", &AdapterDataZed::getDefaultReadPolicy, 2, 0, 1},
        {"defaultReadPolicy", &AdapterDataZed::getDefaultReadPolicy, 200, -1, 99},
        {"defaultCacheWhenBbuBad", &AdapterDataZed::getDefaultCacheWhenBbuBad, 1, 0, 1},
        {"defaultCacheWhenBbuBad", &AdapterDataZed::getDefaultCacheWhenBbuBad, 2, -1, 99},
        {"defaultCachedIo", &AdapterDataZed::getDefaultIoPolicy, 1, 0, 0},
        {"defaultCachedIo", &AdapterDataZed::getDefaultIoPolicy, 0, 0, 1},
        {"defaultCachedIo", &AdapterDataZed::getDefaultIoPolicy, 2, 0, 1},
        {"defaultStripSize", &AdapterDataZed::getDefaultStripSize, 9, 0, 9},
        {"uncertifiedHdd", &AdapterDataZed::getDefaultUncertifiedHdd, 2, 0, 2},
        {"powerSavingOption", &AdapterDataZed::getMfcPowerSavingOption, 0x44, 0, 0x44},
        {"flags64", &AdapterDataZed::isJoinMirrorEnabled, 0x10, 0, 0},
        {"flags64", &AdapterDataZed::isJoinMirrorEnabled, 0xEF, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.value));
        SimMachine sim("\"mfcDefaults\": {\"" + std::string(c.member) + "\": " + std::to_string(c.value) +
                          "}");
        AdapterDataZed data(sim.controller());
        u8 out = 99;
        EXPECT_EQ((data.*c.get)(&out), c.status);
        EXPECT_EQ(out, c.out);
    }
}

// A mapped policy, the I/O policy that otherwise accepts unknown values, and a flag bit: each must
// hand back the read's status before it interprets a block that never arrived.
TEST(AdapterMfcDefaults, FailedReadIsReturned) {
    SimMachine sim("", statusFault(kOpMfcDefaultsRead, 4, 1, -1));
    AdapterDataZed data(sim.controller());
    u8 out = 99;
    EXPECT_EQ(data.getDefaultWritePolicy(&out), 4);
    EXPECT_EQ(data.getDefaultIoPolicy(&out), 4);
    EXPECT_EQ(data.isJoinMirrorEnabled(&out), 4);
    EXPECT_EQ(out, 99);
}

// Of the modes tried, 7 and 9 give policy 2 and the others give 0. The value comes from the OEM
// record and not from the defaults block, which is why the failure further down is injected into
// the record's read.
TEST(AdapterMfcDefaults, DiskCachePolicyFollowsTheOemMode) {
    struct Case {
        int mode;
        int out;
    } cases[] = {{7, 2}, {9, 2}, {2, 0}, {0, 0}};
    for (const Case& c : cases) {
        SimMachine sim("\"oem\": {\"mode\": " + std::to_string(c.mode) + "}");
        AdapterDataZed data(sim.controller());
        u8 out = 99;
        ASSERT_EQ(data.getDefaultDiskCachePolicy(&out), 0);
        EXPECT_EQ(out, c.out) << c.mode;
    }
    // An unreadable OEM record must not pass for mode 0, which would give policy 0 with success;
    // the status comes back and the output stays as it was.
    SimMachine sim("", statusFault(kOpOemRecordRead, 4));
    AdapterDataZed data(sim.controller());
    u8 out = 99;
    EXPECT_EQ(data.getDefaultDiskCachePolicy(&out), 4);
    EXPECT_EQ(out, 99);
}

} // namespace
