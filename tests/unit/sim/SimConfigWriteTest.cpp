// The simulator's configuration write, hot-spare write and spin-up request on the default machine
// (drives 14-19 free: 14, 15 SATA disks; 16, 17 SAS solid state; 18, 19 SATA solid state): what a good
// write adds, and every refusal with its status and the state unchanged.
#include "support/SimHarness.h"

#include <functional>

#include "wire/FwOpcodes.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/CtrlInfoBlock.h"

namespace testsupport {
namespace {

// The largest array size these two drives take; one block more is refused with 0x0D.
constexpr uint64_t kFreeDiskBlocks = 3906994176ULL; // drives 14 and 15
// The size of array 0 in the default state. A write that lists array 0 again repeats it together
// with drives 8 and 9.
constexpr uint64_t kArray0Blocks = 1952448512ULL;
// The first block of array 0 behind virtual drive 0. A span starting here is taken, while one
// starting a block earlier overlaps and gets 0x0B.
constexpr uint64_t kVd0Blocks = 419430400ULL;

// A configuration write: the records after the header.
struct Config {
    // The three lists go out in this order. Nothing checks the records against each other, which
    // lets a test break one value and leave the rest sound.
    std::vector<ArrayRecord> arrays;
    std::vector<LdRecord> lds;
    std::vector<SpareRecord> spares;

    // Counts and sizes in the header are worked out from the lists, so the result agrees with
    // itself. A test that wants a length to disagree has to change the bytes afterwards, as
    // LengthsMustAgree does.
    std::vector<uint8_t> bytes() const {
        ConfigHead h{};
        h.arrayCount = uint16_t(arrays.size());
        h.arraySize = kArrayRecordSize;
        h.ldCount = uint16_t(lds.size());
        h.ldSize = kLdRecordSize;
        h.spareCount = uint16_t(spares.size());
        h.spareSize = kSpareRecordSize;
        // The length of the whole write, header included, which has to match both the records that
        // follow and the data sent.
        h.size = uint32_t(sizeof h + arrays.size() * sizeof(ArrayRecord) + lds.size() * sizeof(LdRecord) +
                          spares.size() * sizeof(SpareRecord));
        // The pointers run from the header to one past it, so the output starts with exactly the
        // header's bytes.
        std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(&h), reinterpret_cast<const uint8_t*>(&h + 1));
        auto put = [&out](const void* p, size_t n) {
            out.insert(out.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
        };
        for (const auto& a : arrays) {
            put(&a, sizeof a);
        }
        for (const auto& l : lds) {
            put(&l, sizeof l);
        }
        for (const auto& s : spares) {
            put(&s, sizeof s);
        }
        return out;
    }
};

// All rows get the same sequence number. The default 1 is what the drives have on the default
// machine; after a write or a spare has taken a drive its number is 2, and 1 would be stale.
ArrayRecord array(uint16_t ref, uint64_t size, std::vector<uint16_t> drives, uint16_t seq = 1) {
    ArrayRecord a{};
    a.arrayRef = ref;
    a.size = size;
    a.numDrives = uint8_t(drives.size());
    for (size_t k = 0; k < drives.size(); ++k) {
        a.drives[k].deviceId = drives[k];
        a.drives[k].seqNum = seq;
    }
    return a;
}

// The drive count is that of one span, not the total: two spans over arrays of two drives each
// pass 2. The span depth follows from the list, so a test for a wrong depth sets it afterwards.
LdRecord ld(uint8_t target, uint8_t level, uint8_t drives, std::vector<SpanEntry> spans) {
    LdRecord l{};
    l.properties.ldRef.targetId = target;
    // Copies the three letters without a terminator; the zeroed record supplies it.
    std::memcpy(l.properties.name, "New", 3);
    l.properties.defaultCachePolicy = 0x01;
    l.properties.currentCachePolicy = 0x01;
    l.parameters.primaryRaidLevel = level;
    l.parameters.stripeSize = 7;
    l.parameters.numDrives = drives;
    l.parameters.spanDepth = uint8_t(spans.size());
    l.parameters.isConsistent = 1;
    for (size_t d = 0; d < spans.size(); ++d) {
        l.spans[d] = spans[d];
    }
    return l;
}

// The array is named by its reference, not by its place in the write, so a span may also refer to
// an array the state already holds. The start is counted within that array.
SpanEntry span(uint16_t ref, uint64_t start, uint64_t blocks) {
    SpanEntry s{};
    s.arrayRef = ref;
    s.startBlock = start;
    s.numBlocks = blocks;
    return s;
}

// Without arrays the record makes a global spare, with arrays a dedicated one. Zero is a valid
// array reference, so it is the count that tells the two apart.
SpareRecord spare(uint16_t deviceId, std::vector<uint16_t> arrays = {}, uint16_t seq = 1) {
    SpareRecord s{};
    s.deviceId = deviceId;
    s.seqNum = seq;
    s.spareType = arrays.empty() ? 0 : SPARE_DEDICATED;
    s.arrayCount = uint8_t(arrays.size());
    // The second bound keeps the copy within the record's table, while the count above still gives
    // the full length of the list.
    for (size_t k = 0; k < arrays.size() && k < kMaxSpareArrays; ++k) {
        s.arrayRefs[k] = arrays[k];
    }
    return s;
}

// A RAID 1 of drives 14 and 15 as target 2 over the whole array.
Config mirrorOfFreeDisks() {
    // The default machine already has two arrays and two virtual drives, and 2 is free as a
    // reference and as a target id. Most refusal cases start from this write, which is taken as it
    // stands, and spoil one thing in it.
    Config c;
    c.arrays.push_back(array(2, kFreeDiskBlocks, {14, 15}));
    c.lds.push_back(ld(2, 1, 2, {span(2, 0, kFreeDiskBlocks)}));
    return c;
}

// A merge patch where an object of decimal indices patches an array element by element.
void patchInto(Json& target, const Json& patch) {
    // Anything but an object replaces the target as a whole, lists included. To change one element
    // of a list, the patch has to be an object with the element's index as its key.
    if (!patch.is_object()) {
        target = patch;
        return;
    }
    // A missing or plain value becomes an object first, so that a patch can add nested members
    // that were not there.
    if (!target.is_object() && !target.is_array()) {
        target = Json::object();
    }
    for (const auto& m : patch.items()) {
        // Tested before the null case, so a null under an index is stored in that element and does
        // not remove it; the later elements keep their positions. The key has to be a decimal
        // number, as stoul throws on anything else.
        if (target.is_array()) {
            patchInto(target[std::stoul(m.key())], m.value());
        } else if (m.value().is_null()) {
            target.erase(m.key());
        } else {
            patchInto(target[m.key()], m.value());
        }
    }
}

// A test calls start, sends a write, and then reads the result through ctrl or compares the whole
// state text with a copy taken before. Calling start again within a test undoes everything the
// previous case did.
class SimConfigWrite : public SimTest {
protected:
    // The default machine with a patch on its first controller, afresh for every call.
    void start(const std::string& ctrlPatch = "{}") {
        // The first call in a test lets a configuration read create the default state and keeps a
        // copy. Later calls patch that copy, so no case sees the changes of another.
        if (pristine.is_null()) {
            ConfigHead h{};
            dcmd(0, kOpConfigRead, wire::kDirFromDevice, &h, sizeof h); // makes the default machine
            pristine = readState();
        }
        Json doc = pristine;
        // Patches name drives by position in the list: "6" is drive 14 and "7" is drive 15.
        patchInto(doc["controllers"][0], Json::parse(ctrlPatch));
        writeState(doc);
        clearTrace();
    }
    // Reads the state anew at each call and returns a copy, so it has to be called after the
    // command whose effect is checked.
    Json ctrl() { return readState()["controllers"][0]; }
    // Returns the firmware status: 0 for a write taken, otherwise the reason for the refusal.
    int write(const Config& c) {
        std::vector<uint8_t> b = c.bytes();
        return dcmd(0, kOpConfigWrite, wire::kDirToDevice, b.data(), uint32_t(b.size()));
    }
    int makeSpare(SpareRecord s) { return dcmd(0, kOpSpareMake, wire::kDirToDevice, &s, sizeof s); }

    // Null until the first start; the fixture is built anew for each test, so every test begins
    // without it.
    Json pristine;
};

TEST_F(SimConfigWrite, MirrorOnFreeDisksIsApplied) {
    start();
    ASSERT_EQ(write(mirrorOfFreeDisks()), 0);
    Json c = ctrl();
    // Two arrays were there before, so the new one stands at index 2, as does the new virtual
    // drive.
    ASSERT_EQ(c["arrays"].size(), 3u);
    EXPECT_EQ(c["arrays"][2], Json::parse(R"({"ref": 2, "size": 3906994176, "drives": [14, 15]})"));
    Json vd = c["vds"][2];
    EXPECT_EQ(vd["targetId"], 2);
    EXPECT_EQ(vd["raidLevel"], 1);
    EXPECT_EQ(vd["defaultCache"], 1);
    EXPECT_EQ(vd["consistent"], true);
    EXPECT_EQ(vd["name"], "New");
    // The creation time comes from the controller's own clock, not from the record written.
    EXPECT_EQ(vd["created"], c["clock"]["time"]);
    EXPECT_EQ(vd["spans"], Json::parse(R"([{"array": 2, "start": 0, "blocks": 3906994176}])"));
    for (const Json& d : c["drives"]) {
        if (d["deviceId"] == 14 || d["deviceId"] == 15) {
            // Taking a drive into an array raises its sequence number from 1 to 2, so a record
            // prepared before the write is stale afterwards.
            EXPECT_EQ(d["seq"], 2) << d["deviceId"];
        }
    }
    // The configuration read now reports the new array and drive.
    std::vector<uint8_t> data(8192);
    // Asks through a packet as well, to show that the new records are not only in the state but
    // also reach a reader.
    ASSERT_EQ(dcmd(0, kOpConfigRead, wire::kDirFromDevice, data.data(), uint32_t(data.size())), 0);
    ConfigHead h;
    std::memcpy(&h, data.data(), sizeof h);
    EXPECT_EQ(h.arrayCount, 3);
    EXPECT_EQ(h.ldCount, 3);
}

TEST_F(SimConfigWrite, AcceptedWrites) {
    struct Case {
        const char* name;
        const char* patch;
        Config config;
    };
    Config onFreeSpace;
    // Lists array 0 again with its own drives and size, which is accepted and adds no array. The
    // new virtual drive starts right behind virtual drive 0.
    onFreeSpace.arrays.push_back(array(0, kArray0Blocks, {8, 9}));
    onFreeSpace.lds.push_back(ld(2, 1, 2, {span(0, kVd0Blocks, 100)}));
    Config mixed;
    // A SATA disk with a SAS solid-state drive. The same pairing is refused with 0x26 on the
    // default machine, so this case needs its driveMix patch.
    mixed.arrays.push_back(array(2, 1000, {14, 16}));
    mixed.lds.push_back(ld(2, 1, 2, {span(2, 0, 1000)}));
    Config withSpares = mirrorOfFreeDisks();
    withSpares.spares = {spare(16, {2}), spare(17)};
    Config spanned;
    spanned.arrays = {array(2, 1000, {14, 15}), array(3, 1000, {18, 19})};
    spanned.lds.push_back(ld(2, 1, 2, {span(2, 0, 1000), span(3, 0, 1000)}));
    // Set by hand because the helper fills in the primary level only; here two mirrors are joined
    // by two spans.
    spanned.lds[0].parameters.secondaryRaidLevel = 3;
    Config mirrorOfFour;
    mirrorOfFour.arrays.push_back(array(2, 1000, {16, 17, 18, 19}));
    // Level 17 mirrors four drives within a single span, unlike the spanned case, which spreads
    // four drives over two arrays.
    mirrorOfFour.lds.push_back(ld(2, 17, 4, {span(2, 0, 1000)}));
    const Case cases[] = {
        {"free space after virtual drive 0", "{}", onFreeSpace},
        {"classes the controller mixes", R"({"info": {"driveMix": "0x6B"}})", mixed},
        {"dedicated and global spares of the write", "{}", withSpares},
        {"two spans", R"({"info": {"driveMix": "0x6B"}})", spanned},
        {"mirror over four solid-state drives", R"({"info": {"driveMix": "0x6B"}})", mirrorOfFour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the default state again; without that, target 2 would still be in
        // use from the case before.
        start(c.patch);
        EXPECT_EQ(write(c.config), 0);
    }
}

TEST_F(SimConfigWrite, SparesOfTheWriteAreDedicatedToItsArrays) {
    start();
    Config c = mirrorOfFreeDisks();
    c.spares = {spare(16, {2}), spare(17)};
    ASSERT_EQ(write(c), 0);
    Json s = ctrl()["spares"];
    // The default machine already has a spare, drive 13, so the two of this write follow at 1 and
    // 2 in the order they were written.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1]["deviceId"], 16);
    EXPECT_EQ(s[1]["arrays"], Json::parse("[2]"));
    // A global spare has no arrays member at all, not an empty list.
    EXPECT_FALSE(s[2].contains("arrays"));
}

TEST_F(SimConfigWrite, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        const char* patch;
        Config config;
        int status;
    };
    // Gives each case its own copy of the good mirror with one edit, so that the status can be
    // traced to that edit.
    auto variant = [](auto edit) {
        Config c = mirrorOfFreeDisks();
        edit(c);
        return c;
    };
    // The statuses fall into groups: 0x0C for an id that is no drive, 0x32 for a drive already in
    // an array or a spare, 0x67 for a stale sequence number, 0x57 for a drive not spun up, 0x0D
    // for sizes that do not fit, 0x0B for overlapping blocks, 0x26 for drive classes, 0x1E for a
    // RAID level refused for these drives, and 0x1A for an array with no room for another virtual
    // drive. Other contradictions in the write get 3.
    std::vector<Case> cases = {
        {"existing array with other drives", "{}",
         variant([](Config& c) { c.arrays.push_back(array(0, kArray0Blocks, {8, 14})); }), 3},
        {"array of no rows", "{}", variant([](Config& c) { c.arrays[0].numDrives = 0; }), 3},
        {"unknown drive", "{}", variant([](Config& c) { c.arrays[0].drives[1].deviceId = 99; }), 0x0C},
        {"enclosure as a drive", "{}", variant([](Config& c) { c.arrays[0].drives[1].deviceId = 252; }), 0x0C},
        {"drive twice", "{}", variant([](Config& c) { c.arrays[0].drives[1].deviceId = 14; }), 3},
        {"array member", "{}", variant([](Config& c) { c.arrays[0].drives[1].deviceId = 8; }), 0x32},
        {"hot spare", "{}", variant([](Config& c) { c.arrays[0].drives[1].deviceId = 13; }), 0x32},
        {"stale sequence number", "{}", variant([](Config& c) { c.arrays[0].drives[1].seqNum = 2; }), 0x67},
        {"drive not spun up", R"({"drives": {"7": {"powerState": 1}}})", mirrorOfFreeDisks(), 0x57},
        {"array size 0", "{}", variant([](Config& c) { c.arrays[0].size = 0; }), 0x0D},
        {"array beyond a drive", "{}", variant([](Config& c) { c.arrays[0].size = kFreeDiskBlocks + 1; }), 0x0D},
        {"classes not mixed", "{}",
         variant([](Config& c) {
             c.arrays[0].drives[1].deviceId = 16;
             // Made small enough for both drives, so the size cannot be what the write is refused
             // for.
             c.arrays[0].size = 1000;
         }),
         0x26},
        {"target id in use", "{}", variant([](Config& c) { c.lds[0].properties.ldRef.targetId = 0; }), 3},
        {"target id beyond the maximum", R"({"info": {"maxVdCount": 2}})", mirrorOfFreeDisks(), 3},
        {"level 3", "{}", variant([](Config& c) { c.lds[0].parameters.primaryRaidLevel = 3; }), 3},
        {"strip below the range", "{}", variant([](Config& c) { c.lds[0].parameters.stripeSize = 4; }), 3},
        {"no span", "{}", variant([](Config& c) { c.lds[0].parameters.spanDepth = 0; }), 3},
        {"span of an unknown array", "{}", variant([](Config& c) { c.lds[0].spans[0].arrayRef = 9; }), 3},
        {"span array of another drive count", "{}", variant([](Config& c) { c.lds[0].parameters.numDrives = 3; }),
         3},
        {"same array twice", "{}",
         variant([](Config& c) {
             c.lds[0].parameters.spanDepth = 2;
             // Both spans now name array 2, although the depth itself agrees with the entries.
             c.lds[0].spans[1] = c.lds[0].spans[0];
         }),
         3},
        {"RAID 5 on two drives", "{}", variant([](Config& c) { c.lds[0].parameters.primaryRaidLevel = 5; }),
         0x1E},
        {"no blocks", "{}", variant([](Config& c) { c.lds[0].spans[0].numBlocks = 0; }), 0x0D},
        {"blocks beyond the array", "{}", variant([](Config& c) { c.lds[0].spans[0].startBlock = 1; }), 0x0D},
        {"array at its limit of virtual drives", R"({"info": {"maxVdPerArray": 1}})",
         [] {
             Config c;
             // Starts behind virtual drive 0, so overlap is ruled out and only the limit of one,
             // which virtual drive 0 already uses, is left to refuse it.
             c.lds.push_back(ld(2, 1, 2, {span(0, kVd0Blocks, 100)}));
             c.arrays.push_back(array(0, kArray0Blocks, {8, 9}));
             return c;
         }(),
         0x1A},
        {"overlapping virtual drive 0", "{}",
         [] {
             Config c;
             // The write has no array record; the span finds array 0 in the state. It starts at
             // block 419430399, the last one of virtual drive 0.
             c.lds.push_back(ld(2, 1, 2, {span(0, kVd0Blocks - 1, 100)}));
             return c;
         }(),
         0x0B},
        {"overlapping an earlier drive of the write", "{}",
         variant([](Config& c) { c.lds.push_back(ld(3, 1, 2, {span(2, 100, 100)})); }), 0x0B},
        {"spare already in the write's array", "{}", variant([](Config& c) { c.spares = {spare(14)}; }), 0x32},
        {"spare for an unknown array", "{}", variant([](Config& c) { c.spares = {spare(16, {9})}; }), 3},
        // Arrays of missing rows only, and drives that would overlap: refused for their count first.
        {"more arrays than a configuration holds", "{}",
         variant([](Config& c) {
             // Begins with the mirror's one array and stops at kMaxConfigArrays + 1, the first
             // count that is too many.
             for (uint16_t ref = 3; c.arrays.size() <= kMaxConfigArrays; ++ref) {
                 c.arrays.push_back(array(ref, 1000, {kNoDevice}));
             }
         }),
         3},
        {"more virtual drives than a configuration holds", R"({"info": {"maxVdCount": 255}})",
         variant([](Config& c) {
             // The patch raises maxVdCount to 255 so that the target ids are not what is refused.
             for (uint8_t target = 3; c.lds.size() <= kMaxVds; ++target) {
                 c.lds.push_back(ld(target, 1, 2, {span(2, 0, kFreeDiskBlocks)}));
             }
         }),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.patch);
        // Kept as text, so that a change to any part of the state shows, not just to the lists a
        // write touches.
        std::string before = state();
        EXPECT_EQ(write(c.config), c.status);
        EXPECT_EQ(state(), before);
    }
}

// The state's arrays and the write's new ones together within what the configuration read shows: 255,
// or info.maxArrays (default 128) when it is not 0. Arrays of one missing row fill the state up to
// the count of the case.
TEST_F(SimConfigWrite, ArraysInTotalWithinTheLimit) {
    // Each case fills the state up to a count, sends one write and checks both sides of the limit:
    // for instance, 127 arrays and one new make 128 and are taken, while 128 and one more are
    // refused.
    struct Case {
        const char* name;
        const char* patch;
        size_t before; // arrays in the state
        Config config;
        int status;
        // Not looked at when the write is refused, which is why those cases give 0.
        size_t after; // arrays in the state after a write taken
    };
    // Array 0's record again and a drive on its free space: no array is added.
    Config onArray0;
    onArray0.arrays.push_back(array(0, kArray0Blocks, {8, 9}));
    onArray0.lds.push_back(ld(2, 1, 2, {span(0, kVd0Blocks, 100)}));
    const char* const limit255 = R"({"info": {"maxArrays": 255}})";
    const char* const noLimit = R"({"info": {"maxArrays": 0}})";
    const Case cases[] = {
        {"255 and one more", limit255, 255, mirrorOfFreeDisks(), 3, 0},
        {"254 and one more", limit255, 254, mirrorOfFreeDisks(), 0, 255},
        {"the default limit: 128 and one more", "{}", 128, mirrorOfFreeDisks(), 3, 0},
        {"the default limit: 127 and one more", "{}", 127, mirrorOfFreeDisks(), 0, 128},
        {"no limit of the controller's: 255 and one more", noLimit, 255, mirrorOfFreeDisks(), 3, 0},
        {"no limit of the controller's: 254 and one more", noLimit, 254, mirrorOfFreeDisks(), 0, 255},
        {"no new array, past the limit already", "{}", 200, onArray0, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.patch);
        Json doc = readState();
        Json& arrays = doc["controllers"][0]["arrays"];
        // References start at 100 to stay clear of the state's 0 and 1 and of the write's 2. The
        // count includes the arrays already there: with two of them, 254 takes 252 more. A null
        // row stands for a missing drive, so no drive is used up.
        for (uint16_t ref = 100; arrays.size() < c.before; ++ref) {
            arrays.push_back({{"ref", ref}, {"size", 1000}, {"drives", Json::array({nullptr})}});
        }
        writeState(doc);
        const std::string before = state();
        EXPECT_EQ(write(c.config), c.status);
        if (c.status != 0) {
            EXPECT_EQ(ctrl()["arrays"].size(), c.before);
            // Compared as a condition, which keeps two very long texts out of the failure message.
            EXPECT_TRUE(state() == before) << "the state changed";
        } else {
            EXPECT_EQ(ctrl()["arrays"].size(), c.after);
        }
        // The configuration read shows every array the state holds.
        std::vector<uint8_t> data(kLargestConfigSize);
        ASSERT_EQ(dcmd(0, kOpConfigRead, wire::kDirFromDevice, data.data(), uint32_t(data.size())), 0);
        ConfigHead h;
        std::memcpy(&h, data.data(), sizeof h);
        EXPECT_EQ(h.arrayCount, ctrl()["arrays"].size());
    }
}

// An SSD cache of RAID 0 over the SAS solid-state drives 16 and 17 as target 2.
Config ssdCacheOf(uint64_t blocks, uint8_t level = 0, std::vector<uint16_t> drives = {16, 17}) {
    // The block count applies to each drive, and with RAID 0 the cache holds that much times the
    // number of drives. The sizes expected below depend on this.
    Config c;
    c.arrays.push_back(array(2, blocks, drives));
    c.lds.push_back(ld(2, level, uint8_t(drives.size()), {span(2, 0, blocks)}));
    c.lds[0].parameters.isSsdCache = 1;
    return c;
}

// Blocks of 512 bytes in one GiB: 2097152 * 512 = 1073741824.
constexpr uint64_t kGib = 2097152;
constexpr const char* kSscMachine = R"({"info": {"maxSscSize": 4096, "sscCaps": 1}})";

TEST_F(SimConfigWrite, SsdCacheIsSizedInTheInformationBlock) {
    start(kSscMachine);
    // One block over 10 GiB on each of two drives makes 20 GiB and two blocks, which the size in
    // whole GiB has to round up.
    ASSERT_EQ(write(ssdCacheOf(10 * kGib + 1)), 0);
    EXPECT_EQ(ctrl()["vds"][2]["ssdCache"], true);
    CtrlInfoBlock info{};
    ASSERT_EQ(dcmd(0, kOpCtrlInfoRead, wire::kDirFromDevice, &info, sizeof info), 0);
    EXPECT_EQ(info.currentSscSize, 21); // two drives of 10 GiB and a block, rounded up
    // A currentSscSize given in the state is reported as it is: 7, although the cache written is 2
    // GiB.
    start(R"({"info": {"maxSscSize": 4096, "currentSscSize": 7}})");
    ASSERT_EQ(write(ssdCacheOf(kGib)), 0);
    ASSERT_EQ(dcmd(0, kOpCtrlInfoRead, wire::kDirFromDevice, &info, sizeof info), 0);
    EXPECT_EQ(info.currentSscSize, 7);
}

TEST_F(SimConfigWrite, SsdCacheRefusalsChangeNothing) {
    struct Case {
        const char* name;
        const char* patch;
        Config config;
        int status;
    };
    // Each cache is 2 GiB, so either one would fit the limit of 3, but together they make 4. The
    // write has to be added up as a whole.
    Config twoCaches = ssdCacheOf(kGib);
    twoCaches.arrays.push_back(array(3, kGib, {18, 19}));
    twoCaches.lds.push_back(ld(3, 0, 2, {span(3, 0, kGib)}));
    twoCaches.lds[1].parameters.isSsdCache = 1;
    // For the largest size, 3145729 blocks on each of two drives make 6291458, two more than the
    // 6291456 of 3 GiB. Patches that widen driveMix or raidLevels leave the cache's own rule as
    // the reason for the refusal.
    const Case cases[] = {
        {"no SSD cache room", "{}", ssdCacheOf(kGib), 1},
        {"a hard disk", R"({"info": {"maxSscSize": 4096, "driveMix": "0x6B"}})", ssdCacheOf(kGib, 0, {14, 16}),
         0x26},
        {"RAID 5 without its bit", R"({"info": {"maxSscSize": 4096, "driveMix": "0x6B"}})", ssdCacheOf(kGib, 5, {16, 17, 18}), 0x1E},
        {"RAID 6", R"({"info": {"maxSscSize": 4096, "raidLevels": "0x40F7", "driveMix": "0x6B"}})",
         ssdCacheOf(kGib, 6, {16, 17, 18, 19}),
         0x1E},
        {"beyond the largest size", R"({"info": {"maxSscSize": 3}})", ssdCacheOf(kGib * 3 / 2 + 1), 3},
        {"two of the write beyond it", R"({"info": {"maxSscSize": 3}})", twoCaches, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.patch);
        std::string before = state();
        EXPECT_EQ(write(c.config), c.status);
        EXPECT_EQ(state(), before);
    }
    // The RAID 5 write refused above is taken once raidLevels has its bit, while RAID 6 stays
    // refused under this very patch.
    start(R"({"info": {"maxSscSize": 4096, "raidLevels": "0x40F7", "driveMix": "0x6B"}})");
    EXPECT_EQ(write(ssdCacheOf(kGib, 5, {16, 17, 18})), 0);
}

TEST_F(SimConfigWrite, LengthsMustAgree) {
    // Each edit breaks one agreement. Byte 0 is the low byte of the total size, byte 6 belongs to
    // the array record size behind the 16-bit array count, and cutting 40 bytes off the end leaves
    // the header promising more than is sent.
    const std::vector<std::pair<const char*, std::function<void(std::vector<uint8_t>&)>>> cases = {
        {"size word", [](std::vector<uint8_t>& b) { b[0] += 1; }},
        {"array record size", [](std::vector<uint8_t>& b) { b[6] = 0; }},
        {"data shorter than the header says", [](std::vector<uint8_t>& b) { b.resize(b.size() - 40); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        start();
        std::string before = state();
        // Built from a write that is taken as it stands, so the edit alone accounts for the status
        // 3.
        std::vector<uint8_t> b = mirrorOfFreeDisks().bytes();
        c.second(b);
        EXPECT_EQ(dcmd(0, kOpConfigWrite, wire::kDirToDevice, b.data(), uint32_t(b.size())), 3);
        EXPECT_EQ(state(), before);
    }
}

TEST_F(SimConfigWrite, HotSpareWrite) {
    struct Case {
        const char* name;
        SpareRecord rec;
        int status;
    };
    SpareRecord tooMany = spare(14, {0});
    // Only the count is raised, past the table of references; the record itself keeps its fixed
    // size.
    tooMany.arrayCount = kMaxSpareArrays + 1;
    const Case refusals[] = {
        {"unknown drive", spare(99), 0x0C},
        {"stale sequence number", spare(14, {}, 2), 0x67},
        {"array member", spare(8), 0x32},
        {"already a spare", spare(13), 0x32},
        {"unknown array", spare(14, {5}), 3},
        {"more than 16 arrays", tooMany, 3},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        start();
        std::string before = state();
        EXPECT_EQ(makeSpare(c.rec), c.status);
        EXPECT_EQ(state(), before);
    }
    start();
    SpareRecord dedicated = spare(14, {0, 1});
    // Added to the dedicated bit the helper has set, so both kinds of flag have to be read from
    // one field.
    dedicated.spareType |= SPARE_REVERTIBLE;
    ASSERT_EQ(makeSpare(dedicated), 0);
    Json c = ctrl();
    EXPECT_EQ(c["spares"][1], Json::parse(R"({"deviceId": 14, "arrays": [0, 1], "revertible": true,
                                              "affinity": false})"));
    // Position 6 is drive 14; becoming a spare raises its sequence number just as joining an array
    // does.
    EXPECT_EQ(c["drives"][6]["seq"], 2);
    // Sent with the current number 2, since the old 1 could be refused with 0x67 as stale and
    // would not show that the drive is a spare.
    EXPECT_EQ(makeSpare(spare(14, {}, 2)), 0x32) << "a spare now";
}

TEST_F(SimConfigWrite, SpinUpRequest) {
    // The layout is a 4-byte length, a 4-byte count, two bytes left zero, and the 16-bit ids from
    // offset 10. The length is passed in so that a case can give a wrong one; the right value is
    // 10 + 2 * ids, so 12 for one id and 14 for two.
    auto request = [](std::vector<uint16_t> ids, uint32_t lengthWord) {
        std::vector<uint8_t> b(10 + 2 * ids.size(), 0);
        uint32_t n = uint32_t(ids.size());
        std::memcpy(b.data(), &lengthWord, 4);
        std::memcpy(b.data() + 4, &n, 4);
        std::memcpy(b.data() + 10, ids.data(), 2 * ids.size());
        return b;
    };
    // Drives 14 and 15 in two different states other than 0, so the test shows that either is
    // brought back to 0.
    const std::string spunDown = R"({"drives": {"6": {"powerState": 1}, "7": {"powerState": 2}}})";
    struct Refusal {
        const char* name;
        std::vector<uint8_t> data;
        int status;
    };
    const Refusal refusals[] = {
        {"length word", request({14}, 14), 3},
        {"count beyond the data", [&] {
             auto b = request({14}, 12);
             // Claims two ids while the data and the length word cover one.
             b[4] = 2;
             return b;
         }(), 3},
        {"unknown drive among known ones", request({14, 99}, 14), 0x0C},
        {"more ids than there are device ids",
         request(std::vector<uint16_t>(kMaxDeviceIds + 1, 14), 10 + 2 * (kMaxDeviceIds + 1)), 3},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        start(spunDown);
        // Taken after the patch, so a refusal must also leave drive 14 spun down, even when it
        // stands before the unknown id in the request.
        std::string before = state();
        // The command runs in both directions and needs a buffer it may write, so the constant
        // case is copied.
        std::vector<uint8_t> b = r.data;
        EXPECT_EQ(dcmd(0, kOpPdSpinUpRequest, wire::kDirBoth, b.data(), uint32_t(b.size())), r.status);
        EXPECT_EQ(state(), before);
    }
    start(spunDown);
    std::vector<uint8_t> b = request({14, 15}, 14);
    ASSERT_EQ(dcmd(0, kOpPdSpinUpRequest, wire::kDirBoth, b.data(), uint32_t(b.size())), 0);
    // The count is still in the buffer after the answer has been written back.
    EXPECT_EQ(b[4], 2);
    Json c = ctrl();
    EXPECT_EQ(c["drives"][6]["powerState"], 0);
    EXPECT_EQ(c["drives"][7]["powerState"], 0);
}

} // namespace
} // namespace testsupport
