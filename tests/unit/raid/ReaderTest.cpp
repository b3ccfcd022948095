// The firmware record reader: two-step reads, kept copies and refusal of blocks whose counts are wrong.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "fwdata/ZedData.h"
#include "raid/PhysicalDevice.h"
#include "raid/RmCfg.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/ConfigData.h"

using testsupport::SimMachine;
using testsupport::drives;
using testsupport::enclosure;

namespace {

// Builds the inside of a JSON list, with separators only between entries: spares(16, 2) gives
// entries for ids 16 and 17. A count of 0 gives an empty text, which leaves a valid empty list at
// the caller.
std::string spares(int first, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i ? ", " : "") + std::string("{\"deviceId\": ") + std::to_string(first + i) + "}";
    }
    return text;
}

// Builds a fault that overwrites width bytes at the given offset in the replies to one opcode.
// Repeat is -1 here, where the faults meant to hit a single reply use 1.
std::string patch(u32 opcode, unsigned offset, unsigned long long value, unsigned width) {
    return "{\"opcode\": " + std::to_string(opcode) +
           ", \"repeat\": -1, \"patch\": [{\"offset\": " + std::to_string(offset) +
           ", \"value\": " + std::to_string(value) + ", \"width\": " + std::to_string(width) + "}]}";
}

} // namespace

// One machine layout and the configuration reads it should cause.
struct ReadCase {
    const char* name;
    int arrays;
    int lds;
    int spareCount;
    // Expected request lengths in bytes, in order. A single entry means the first read already had
    // the computed length and no second one follows.
    std::vector<unsigned> lengths;
};

// GoogleTest finds this by argument type and prints the case name in messages instead of a dump of
// the object's bytes.
inline void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ConfigReads, SecondReadHasTheComputedLength) {
    const ReadCase& c = GetParam();
    std::string arrays;
    std::string vds;
    // Array a takes drives 8 + 2a and 9 + 2a, so array 1 holds 10 and 11. Spares start at 16,
    // which keeps them clear of the arrays as long as there are at most four.
    for (int a = 0; a < c.arrays; ++a) {
        arrays += (a ? ", " : "") + std::string("{\"ref\": ") + std::to_string(a) + ", \"drives\": [" +
                  std::to_string(8 + 2 * a) + ", " + std::to_string(9 + 2 * a) + "]}";
    }
    // LDs are spread over the arrays in turn and start 100 blocks apart, so LDs 0 and 2 share
    // array 0 without overlapping. The inner choice of 1 keeps the remainder from dividing by zero
    // when a case has LDs but no arrays.
    for (int v = 0; v < c.lds; ++v) {
        vds += (v ? ", " : "") + std::string("{\"raidLevel\": 1, \"spans\": [{\"array\": ") +
               std::to_string(v % (c.arrays ? c.arrays : 1)) + ", \"start\": " + std::to_string(v * 100) +
               ", \"blocks\": 100}]}";
    }
    SimMachine sim(enclosure() + ", \"drives\": [" + drives(8, 12) + "], \"arrays\": [" + arrays +
                  "], \"vds\": [" + vds + "], \"spares\": [" + spares(16, c.spareCount) + "]");
    ZedData* data = ZedData::getInstance(sim.controller());
    ASSERT_NE(data, nullptr);
    u8* config = nullptr;
    ASSERT_EQ(data->readConfig(&config, 0), 0);
    EXPECT_EQ(sim.lengths(kOpConfigRead), c.lengths);
    ASSERT_EQ(data->readConfig(&config, 0), 0); // served from the copy
    // An unchanged number of reads proves that the second call sent no command to the firmware.
    EXPECT_EQ(sim.lengths(kOpConfigRead).size(), c.lengths.size());
    auto* header = reinterpret_cast<ConfigHead*>(config);
    EXPECT_EQ(header->ldCount, c.lds);
    EXPECT_EQ(header->spareCount, c.spareCount);
    // The record entry is kept per controller, so it is given back while the simulated controller
    // still exists.
    ZedData::release(sim.controller());
}

// The first request has room for a header and one record of each type: 32 + 288 + 256 + 40 = 616.
// Two arrays, three LDs and a spare need 32 + 576 + 768 + 40 = 1416. Three spares alone give 696,
// which is 32 + 288 + 256 + 120, so an absent array or LD still takes the room of one.
INSTANTIATE_TEST_SUITE_P(Lengths, ConfigReads,
                         ::testing::Values(ReadCase{"OneSpareNoLd", 0, 0, 1, {616}},
                                           ReadCase{"ThreeSparesNoLd", 0, 0, 3, {616, 696}},
                                           ReadCase{"TwoArraysThreeLdsOneSpare", 2, 3, 1, {616, 1416}}),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Corrupt counts injected into replies: the refresh refuses the block instead of walking past it.
struct CorruptCase {
    // Doubles as the suffix of the generated test name, so it has to be unique and made of
    // letters, digits or underscores.
    const char* name;
    u32 opcode;
    // Byte position in the reply, written as record start plus field position where the field is
    // inside a record: 320 + 37 is the span depth in the first LD record.
    unsigned offset;
    unsigned long long value;
    // Size of the overwritten field in bytes. It must match the real field, or the patch would
    // spill into its neighbour or leave part of the old value.
    unsigned width;
};

inline void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class CorruptCounts : public ::testing::TestWithParam<CorruptCase> {};

// The machine has one array, one LD and one spare, so each record offset patched by the cases
// below falls on a record that is really there.
TEST_P(CorruptCounts, RefreshRefusesWithoutReadingOutside) {
    const CorruptCase& c = GetParam();
    SimMachine sim(enclosure() + ", \"drives\": [" + drives(8, 4) +
                      "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}],"
                      " \"vds\": [{\"raidLevel\": 1, \"name\": \"ABCDEFGHIJKLMNOP\", \"spans\": [{\"array\": "
                      "0, \"blocks\": 100}]}],"
                      " \"spares\": [{\"deviceId\": 10, \"arrays\": [0]}]",
                  patch(c.opcode, c.offset, c.value, c.width));
    RaidManager* rm = sim.rm();
    EXPECT_EQ(rm->refresh(), -1);
    List<VirtualDisk*>* vds = nullptr;
    // A refused refresh must also leave no disk list to hand out, so callers cannot go on with
    // half-read data.
    EXPECT_EQ(rm->getVdList(&vds), -1);
}

// Configuration data: header at 0, array record at 32, LD record at 320, spare record at 576.
INSTANTIATE_TEST_SUITE_P(Blocks, CorruptCounts,
                         ::testing::Values(CorruptCase{"ArrayRecordSize", kOpConfigRead, 6, 300, 2},
                                           CorruptCase{"LdRecordSize", kOpConfigRead, 10, 512, 2},
                                           CorruptCase{"SpareRecordSize", kOpConfigRead, 14, 8, 2},
                                           CorruptCase{"TooManyLds", kOpConfigRead, 8, 65, 2},
                                           CorruptCase{"ArrayCountBeyondRecord", kOpConfigRead, 4, 3000, 2},
                                           CorruptCase{"DrivesPerArray", kOpConfigRead, 32 + 8, 33, 1},
                                           CorruptCase{"SpanDepth", kOpConfigRead, 320 + 37, 9, 1},
                                           CorruptCase{"SpareArrays", kOpConfigRead, 576 + 7, 17, 1},
                                           CorruptCase{"DriveListCount", kOpPdListRead, 4, 0x10000000, 4}),
                         [](const ::testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

// Another run changed the configuration between the two reads: both are made again.
TEST(Reader, SecondReadWithOtherCountsIsReadAgain) {
    // Only the second read (nth 2) reports another LD count.
    std::string fault =
        "{\"opcode\": " + std::to_string(kOpConfigRead) +
        ", \"nth\": 2, \"repeat\": 1, \"patch\": [{\"offset\": 8, \"value\": 2, \"width\": 2}]}";
    // The true configuration has one array, one LD and no spare. Its computed length is 32 + 288 +
    // 256 = 576, shorter than the first request, and a second read is made all the same.
    SimMachine sim(enclosure() + ", \"drives\": [" + drives(8, 2) +
                      "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}],"
                      " \"vds\": [{\"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 100}]}]",
                  fault);
    ZedData* data = ZedData::getInstance(sim.controller());
    u8* config = nullptr;
    ASSERT_EQ(data->readConfig(&config, 0), 0);
    // The second reply claims two LDs where the first said one, so the pair is thrown away and
    // repeated. The fault strikes once, so the second pair agrees.
    EXPECT_EQ(sim.lengths(kOpConfigRead), (std::vector<unsigned>{616, 576, 616, 576}));
    EXPECT_EQ(reinterpret_cast<ConfigHead*>(config)->ldCount, 1);
    ZedData::release(sim.controller());
}

TEST(Reader, SecondReadWithOtherCountsOfTheSameLengthIsReadAgain) {
    // Nine arrays and one LD (2880 bytes); the second read says one array and ten LDs (2880 bytes too).
    std::string arrays;
    // The arrays all name drive 8, because only their number matters here.
    for (int a = 0; a < 9; ++a) {
        arrays += (a ? ", " : "") + std::string("{\"ref\": ") + std::to_string(a) + ", \"drives\": [8]}";
    }
    // Both layouts come to the same size: 32 + 9 * 288 + 256 and 32 + 288 + 10 * 256 are each
    // 2880. Comparing lengths alone would accept the second reply, so the counts themselves have
    // to be compared.
    std::string fault = "{\"opcode\": " + std::to_string(kOpConfigRead) +
                        ", \"nth\": 2, \"repeat\": 1, \"patch\": [{\"offset\": 4, \"value\": 1, "
                        "\"width\": 2}, {\"offset\": 8, \"value\": 10, \"width\": 2}]}";
    SimMachine sim(enclosure() + ", \"drives\": [" + drives(8, 1) + "], \"arrays\": [" + arrays +
                      "], \"vds\": [{\"raidLevel\": 0, \"spans\": [{\"array\": 0, \"blocks\": 100}]}]",
                  fault);
    ZedData* data = ZedData::getInstance(sim.controller());
    u8* config = nullptr;
    ASSERT_EQ(data->readConfig(&config, 0), 0);
    EXPECT_EQ(sim.lengths(kOpConfigRead), (std::vector<unsigned>{616, 2880, 616, 2880}));
    // The kept block is the one from the repeated pair, with the counts the machine really has.
    EXPECT_EQ(reinterpret_cast<ConfigHead*>(config)->arrayCount, 9);
    EXPECT_EQ(reinterpret_cast<ConfigHead*>(config)->ldCount, 1);
    ZedData::release(sim.controller());
}

TEST(Reader, VdListAndEnclosureCountsAreChecked) {
    {
        // The value 65 fits the u8 result, so the refusal comes from a check of the count and not
        // from a failed conversion. It is also the LD count refused in the configuration block.
        SimMachine sim(enclosure() + ", \"vds\": []", patch(kOpVdListRead, 0, 65, 4));
        u8 count = 0;
        EXPECT_EQ(sim.rm()->getVdCount(&count), -1);
    }
    {
        // The enclosure list has a bound of its own: a count of 33 is refused.
        SimMachine sim(enclosure(), patch(kOpEnclListRead, 0, 33, 4));
        u32 count = 0;
        EXPECT_EQ(sim.rm()->getEnclCount(&count), -1);
    }
}

// The name given has 19 characters and the field holds 16, so it is filled to the end with no
// terminating zero.
TEST(Reader, UnterminatedNameStaysInsideItsField) {
    SimMachine sim(enclosure() + ", \"drives\": [" + drives(8, 2) +
                  "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}],"
                  " \"vds\": [{\"raidLevel\": 1, \"name\": \"ABCDEFGHIJKLMNOPQRS\", \"spans\": [{\"array\": "
                  "0, \"blocks\": 100}]}]");
    ASSERT_EQ(sim.rm()->refresh(), 0);
    List<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(sim.rm()->getVdList(&vds), 0);
    char* name = nullptr;
    ASSERT_EQ(vds->get(0)->getName(&name), 0);
    // The length must be bounded by the field size; a plain conversion to a string would read on
    // into whatever follows the name.
    EXPECT_EQ(std::string(name, strnlen(name, 16)), "ABCDEFGHIJKLMNOP");
}

TEST(Reader, TargetIdsAndDriveLookups) {
    SimMachine sim(
        enclosure() + ", \"info\": {\"maxVdCount\": 3}, \"drives\": [" + drives(8, 3) +
        "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}],"
        " \"vds\": [{\"targetId\": 0, \"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 10}]},"
        " {\"targetId\": 1, \"raidLevel\": 1, \"spans\": [{\"array\": 0, \"start\": 10, \"blocks\": 10}]}]");
    ZedData* data = ZedData::getInstance(sim.controller());
    u8* config = nullptr;
    u8* pds = nullptr;
    // Both blocks are read before the look-ups, which take no block as an argument and answer from
    // what the reader holds.
    ASSERT_EQ(data->readConfig(&config, 0), 0);
    ASSERT_EQ(data->readPdList(&pds), 0);
    // Starts at a value that cannot be the right answer, so a call that returns 0 without writing
    // the result would be noticed.
    u8 free = 0xEE;
    ASSERT_EQ(data->getFreeTargetId(&free), 0);
    // Targets 0 and 1 are taken and the controller allows three disks, which leaves 2.
    EXPECT_EQ(free, 2);
    // Drives are looked up by enclosure and slot: slot 1 of enclosure 252 holds drive 9, and slot
    // 7 is empty.
    EXPECT_EQ(data->findPdDeviceId(252, 1), 9);
    EXPECT_EQ(data->findPdDeviceId(252, 7), -1);
    // Drive 9 sits in the array with reference 0 and yields 1, while drive 10 sits in none and
    // yields 0. A result of 0 must therefore not be taken for array 0.
    EXPECT_EQ(data->findPdArray(252, 1), 1);
    EXPECT_EQ(data->findPdArray(252, 2), 0);
    u64 mask = 0;
    data->getStripAlignMask(7, &mask);
    // The argument is a power of two: 7 clears the low seven bits, so masking rounds a block
    // number down to a multiple of 128.
    EXPECT_EQ(mask, ~0ull << 7);
    EXPECT_EQ(sim.rm()->isVdInConfig(1, 1), 1);
    EXPECT_EQ(sim.rm()->isVdInConfig(2, 0), 0);
    ZedData::release(sim.controller());
}

// The disk objects built by the refresh must stay readable after the configuration has been read
// again. If the new read freed or overwrote the block they refer to, the name and size checked
// below would be lost.
TEST(Reader, ReReadKeepsTheSnapshotValid) {
    SimMachine sim(
        enclosure() + ", \"drives\": [" + drives(8, 2) +
        "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}],"
        " \"vds\": [{\"raidLevel\": 1, \"name\": \"Keep\", \"spans\": [{\"array\": 0, \"blocks\": 100}]}]");
    RaidManager* rm = sim.rm();
    ASSERT_EQ(rm->refresh(), 0);
    EXPECT_EQ(rm->isVdInConfig(0, 1), 1); // re-reads the configuration
    List<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(rm->getVdList(&vds), 0);
    char* name = nullptr;
    ASSERT_EQ(vds->get(0)->getName(&name), 0);
    EXPECT_EQ(std::string(name, strnlen(name, 16)), "Keep");
    u64 size = 0;
    ASSERT_EQ(vds->get(0)->getSize(&size), 0);
    // A mirror offers the blocks of one drive, so a span of 100 blocks gives 100 and not 200.
    EXPECT_EQ(size, 100u);
}
