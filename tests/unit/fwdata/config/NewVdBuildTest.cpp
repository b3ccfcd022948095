// The builds of new virtual drives against the simulator, through the configuration manager: the drive
// on the rows of a template, the drive on drives named by enclosure and slot, the target-id search and
// the automatic configuration. What the simulator applied is what it received.
#include <cstring>
#include <vector>

#include "wire/FwOpcodes.h"
#include "fwdata/config/NewVdSpec.h"
#include "fwdata/config/RmDataZed.h"
#include "wire/blocks/ConfigData.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"

using testsupport::Json;
using testsupport::SimMachine;
using testsupport::statusFault;

namespace {

// Free drives of the default machine: 14, 15 SATA disks; 16, 17 SAS and 18, 19 SATA solid state.
constexpr uint64_t kDiskBlocks = 3906994176ULL;
constexpr uint64_t kSasSsdBlocks = 1562378240ULL;
constexpr uint64_t kSataSsdBlocks = 937426944ULL;
// Clears the low seven bits, which rounds a block count down to a whole strip of 128 blocks for
// the strip exponent 7 used throughout. For example 1000000 becomes 999936 and 200000 becomes
// 199936.
constexpr uint64_t kStrip7 = ~uint64_t(0) << 7;

// The default machine, its first controller changed by edit before discovery of the manager.
struct Machine : SimMachine {
    template <class F>
    explicit Machine(F edit, const std::string& faults = "") : SimMachine(DefaultMachine{}, faults) {
        Json doc = readState();
        edit(doc["controllers"][0]);
        writeState(doc);
        clearTrace();
    }
    Json ctrl() { return readState()["controllers"][0]; }
    // The cast is not checked: it holds only while the manager of the simulated machine works on
    // an RmDataZed. It gives the target-id test a method that the manager is not asked for here.
    RmDataZed* data() { return static_cast<RmDataZed*>(rm()->getRmData()); }
    // Called once the machine is up, so the status applies to the writes the test is about to
    // make.
    void failWrites(int status) {
        mergePatch({{"faults", Json::parse("[" + statusFault(kOpConfigWrite, status, 1, -1) + "]")}});
    }
};

void noEdit(Json&) {}
// Needed by the cases that put disks and solid-state drives, or SAS and SATA ones, into one
// virtual drive. The case on 14 and 15 alone does without it.
void mixing(Json& c) {
    c["info"]["driveMix"] = 0x6B;
}

// Rows of drive objects by device id, owned by the test.
struct Rows {
    Rows(RaidManager* rm, std::vector<std::vector<u16>> ids) : list(u32(ids.size())) {
        for (const auto& rowIds : ids) {
            auto* row = new ArrayList<PhysicalDevice*>(u32(rowIds.size()));
            for (u16 id : rowIds) {
                row->add(rm->getPd(id));
            }
            list.add(row);
        }
    }
    // Frees the row lists only; the drive objects came from the manager and stay with it. Tests
    // declare Rows after the machine, so it is destroyed first.
    ~Rows() {
        for (u32 i = 0; i < list.size(); ++i) {
            delete list.get(i);
        }
    }
    ArrayList<ArrayList<PhysicalDevice*>*> list;
};

std::vector<uint64_t> driveIds(const Json& array) {
    std::vector<uint64_t> ids;
    for (const Json& d : array["drives"]) {
        ids.push_back(d.get<uint64_t>());
    }
    return ids;
}

TEST(NewVdBuild, TemplateDriveOnRows) {
    // Each row becomes one array and one span. Codes 32 and 33 are recorded as levels 1 and 5,
    // with the spans telling them apart, and RAID 1 over four drives as 17. A requested size of 0
    // means the whole space, limited by the smallest drive of any row: the 14 and 15 row shrinks
    // to the SATA size of the other. Partial RAID 50 shares 4000 blocks over two spans of three
    // drives, two of them for data: 4000 / (2 * 2) = 1000, not rounded to a strip, while the
    // arrays still take the whole drives.
    struct Case {
        const char* name;
        void (*edit)(Json&);
        u8 code;
        std::vector<std::vector<u16>> rows;
        uint64_t requested, largest;
        int raidLevel; // as recorded
        std::vector<uint64_t> spanBlocks;
        uint64_t arraySize;
    } cases[] = {
        {"RAID 1 of two drives, whole", noEdit, 1, {{14, 15}}, 0, 0, 1, {kDiskBlocks}, kDiskBlocks},
        {"RAID 1 of four drives", mixing, 1, {{14, 15, 16, 17}}, 0, 0, 17, {kSasSsdBlocks}, kSasSsdBlocks},
        {"RAID 10, whole: the smallest drive",
         mixing,
         32,
         {{14, 15}, {18, 19}},
         0,
         0,
         1,
         {kSataSsdBlocks & kStrip7, kSataSsdBlocks & kStrip7},
         kSataSsdBlocks & kStrip7},
        {"RAID 50, partial: shared over the spans",
         mixing,
         33,
         {{14, 15, 16}, {17, 18, 19}},
         4000,
         8000,
         5,
         {1000, 1000},
         kSataSsdBlocks & kStrip7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.edit);
        VirtualDisk* vd = nullptr;
        // The two cache values differ so that current and default policy getting swapped would
        // show below.
        ASSERT_EQ(m.rm()->createVdTemplate(&vd, c.code, 7, 0x01, 0x05, 0), 0);
        Rows rows(m.rm(), c.rows);
        ZedNewVdSize size = {0, 0, c.requested, c.largest};
        ASSERT_EQ(m.rm()->addVdOnFreshPds(vd, &rows.list, &size), 0);
        const size_t n = c.rows.size();
        // Only the new arrays are sent, not the two that exist: 32 for the header, 288 for each
        // row and 256 for the single LD record, so 864 for two rows.
        EXPECT_EQ(m.lengths(kOpConfigWrite), std::vector<unsigned>{unsigned(32 + 288 * n + 256)});
        Json ctrl = m.ctrl();
        ASSERT_EQ(ctrl["arrays"].size(), 2 + n);
        for (size_t i = 0; i < n; ++i) {
            const Json& a = ctrl["arrays"][2 + i];
            EXPECT_EQ(a["ref"], 2 + i);
            EXPECT_EQ(a["size"], c.arraySize);
            EXPECT_EQ(driveIds(a), std::vector<uint64_t>(c.rows[i].begin(), c.rows[i].end()));
        }
        const Json& v = ctrl["vds"].back();
        EXPECT_EQ(v["targetId"], 2);
        EXPECT_EQ(v["raidLevel"], c.raidLevel);
        EXPECT_EQ(v["stripe"], 7);
        EXPECT_EQ(v["currentCache"], 0x01);
        EXPECT_EQ(v["defaultCache"], 0x05);
        ASSERT_EQ(v["spans"].size(), n);
        for (size_t s = 0; s < n; ++s) {
            EXPECT_EQ(v["spans"][s]["array"], 2 + s);
            EXPECT_EQ(v["spans"][s]["start"], 0);
            EXPECT_EQ(v["spans"][s]["blocks"], c.spanBlocks[s]);
        }
        // A successful write puts the new target id into the template object itself, which stays
        // the caller's to delete.
        EXPECT_EQ(static_cast<VdId*>(vd->getId())->getTargetId(), 2);
        delete vd;
    }
}

TEST(NewVdBuild, TemplateDriveRefusals) {
    // The first two cases must fail while the configuration is being built, so no write is
    // counted. The third is sent and comes back with the firmware's own status. In each one the
    // machine keeps its two virtual drives.
    struct Case {
        const char* name;
        u8 code;
        std::vector<std::vector<u16>> rows;
        uint64_t requested;
        int firmwareStatus; // injected into the write; 0 for none
        int status;
        int writes;
    } cases[] = {
        {"partial RAID 0 has no per-drive share", 0, {{14, 15}}, 1000, 0, -1, 0},
        {"nine rows do not fit an LD record",
         1,
         {{14}, {15}, {16}, {17}, {18}, {19}, {8}, {9}, {10}},
         0,
         0,
         -1,
         0},
        {"the firmware's refusal", 1, {{14, 15}}, 0, kFwStatusSeqNumMismatch, kFwStatusSeqNumMismatch, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(noEdit);
        if (c.firmwareStatus != 0) {
            m.failWrites(c.firmwareStatus);
        }
        VirtualDisk* vd = nullptr;
        ASSERT_EQ(m.rm()->createVdTemplate(&vd, c.code, 7, 0x01, 0x01, 0), 0);
        Rows rows(m.rm(), c.rows);
        // The largest size is twice the request, which makes a nonzero request a partial one; with
        // 0 both fields are 0 and the drive takes the whole space.
        ZedNewVdSize size = {0, 0, c.requested, 2 * c.requested};
        EXPECT_EQ(m.rm()->addVdOnFreshPds(vd, &rows.list, &size), c.status);
        EXPECT_EQ(m.count(kOpConfigWrite), c.writes);
        EXPECT_EQ(m.ctrl()["vds"].size(), 2u);
        EXPECT_EQ(static_cast<VdId*>(vd->getId())->getTargetId(), 255) << "no id without a new drive";
        delete vd;
    }
}

// A descriptor of a drive on drives at enclosure 252.
struct Spec {
    explicit Spec(u8 code, std::vector<u8> slots, uint64_t blocks, uint64_t start = 0)
        : list(u32(slots.size())) {
        // Zeroing first leaves the new id null and the fields not set below at 0. The descriptor
        // points at the list inside this same object, so a Spec must not be copied: the copy would
        // point at the other's list, and both would delete the same slots.
        std::memset(&spec, 0, sizeof spec);
        spec.raidLevel = code;
        spec.stripExponent = 7;
        spec.directIo = 1;
        spec.size = blocks;
        spec.startBlock = start;
        for (u8 s : slots) {
            list.add(new EnclSlotId(252, s));
        }
        spec.drives = &list;
    }
    ~Spec() {
        for (u32 i = 0; i < list.size(); ++i) {
            delete list.get(i);
        }
        // The successful call allocates the new id and leaves it to the caller. After a refusal it
        // is still null and the delete does nothing.
        delete spec.newVdId;
    }
    ZedNewVdSpec spec;
    ArrayList<EnclSlotId*> list;
};

// Slots 6 and 7 hold the drives 14 and 15. The array takes the whole disks while the span takes
// just the request, rounded down from 1000000 to 999936 blocks; what is left stays free in the
// array. The descriptor sets only direct I/O, so write back and read ahead in the cache value come
// from fields left at 0.
TEST(NewVdBuild, DriveOnNamedDrives) {
    Machine m(noEdit);
    Spec s(1, {6, 7}, 1000000);
    ASSERT_EQ(m.rm()->addVdByEnclSlot(&s.spec), 0);
    EXPECT_EQ(m.lengths(kOpConfigWrite), std::vector<unsigned>{32 + 288 + 256});
    Json ctrl = m.ctrl();
    EXPECT_EQ(ctrl["arrays"][2]["ref"], 2);
    EXPECT_EQ(ctrl["arrays"][2]["size"], kDiskBlocks);
    EXPECT_EQ(driveIds(ctrl["arrays"][2]), (std::vector<uint64_t>{14, 15}));
    const Json& v = ctrl["vds"].back();
    EXPECT_EQ(v["targetId"], 2);
    EXPECT_EQ(v["raidLevel"], 1);
    EXPECT_EQ(v["defaultCache"], 0x05) << "write back, read ahead, direct";
    EXPECT_EQ(v["spans"][0]["blocks"], 1000000 & kStrip7);
    ASSERT_NE(s.spec.newVdId, nullptr);
    EXPECT_EQ(s.spec.newVdId->getTargetId(), 2);
}

// Array records are named by their reference, which need not be their place in the configuration.
TEST(NewVdBuild, DriveOnAnExistingArrayNamesItsReference) {
    // The array's reference and the span that points to it change together, or the existing
    // virtual drive would name an array that is not there.
    Machine m([](Json& c) {
        c["arrays"][0]["ref"] = 5;
        c["vds"][0]["spans"][0]["array"] = 5;
    });
    // Slots 0 and 1 already belong to the first array, so the new drive goes into its free space
    // from the given start block and no array is added. A build that used the array's position
    // would write 0 where 5 is expected.
    Spec s(1, {0, 1}, 200000, 419430400);
    ASSERT_EQ(m.rm()->addVdByEnclSlot(&s.spec), 0);
    Json ctrl = m.ctrl();
    EXPECT_EQ(ctrl["arrays"].size(), 2u);
    const Json& v = ctrl["vds"].back();
    EXPECT_EQ(v["spans"][0]["array"], 5);
    EXPECT_EQ(v["spans"][0]["start"], 419430400);
    EXPECT_EQ(v["spans"][0]["blocks"], 200000 & kStrip7);
}

TEST(NewVdBuild, DriveOnNamedDrivesRefusals) {
    // The first four cases are turned down before a write is sent. RAID 5 of one drive and RAID 6
    // of two are too small, and a spanned code cannot be built because the descriptor has one flat
    // list of drives that does not say where a span ends. Whatever the reason, no new id is handed
    // out, so the caller can tell from the null pointer as well as from the status.
    struct Case {
        const char* name;
        u8 code;
        std::vector<u8> slots;
        int firmwareStatus;
        int status;
        int writes;
    } cases[] = {
        {"a slot without a drive", 1, {6, 20}, 0, -1, 0},
        {"RAID 5 of one drive", 5, {6}, 0, -1, 0},
        {"RAID 6 of two drives", 6, {6, 7}, 0, -1, 0},
        {"a spanned code", 32, {6, 7}, 0, -1, 0},
        {"the firmware's refusal", 1, {6, 7}, kFwStatusSeqNumMismatch, kFwStatusSeqNumMismatch, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(noEdit);
        if (c.firmwareStatus != 0) {
            m.failWrites(c.firmwareStatus);
        }
        Spec s(c.code, c.slots, 100000);
        EXPECT_EQ(m.rm()->addVdByEnclSlot(&s.spec), c.status);
        EXPECT_EQ(m.count(kOpConfigWrite), c.writes);
        EXPECT_EQ(s.spec.newVdId, nullptr);
        EXPECT_EQ(m.ctrl()["vds"].size(), 2u);
    }
}

// A deleted array leaves a gap: the next reference is one no array carries.
TEST(NewVdBuild, NewArraysTakeReferencesNoArrayCarries) {
    // The first array goes together with the virtual drive on it, so the state stays consistent.
    // One array is left: a reference taken from the number of arrays would be 1, while 2 is
    // expected. Target ids work differently, for the search returns to the freed 0.
    Machine m([](Json& c) {
        c["arrays"].erase(0);
        c["vds"].erase(0);
    });
    VirtualDisk* vd = nullptr;
    ASSERT_EQ(m.rm()->createVdTemplate(&vd, 1, 7, 0x01, 0x01, 0), 0);
    Rows rows(m.rm(), {{14, 15}});
    ZedNewVdSize size = {0, 0, 0, 0};
    ASSERT_EQ(m.rm()->addVdOnFreshPds(vd, &rows.list, &size), 0);
    Json ctrl = m.ctrl();
    EXPECT_EQ(ctrl["arrays"].back()["ref"], 2);
    EXPECT_EQ(ctrl["vds"].back()["targetId"], 0);
    delete vd;
}

TEST(NewVdBuild, TargetIdSearch) {
    // Byte 1507 is the top byte of this value. 0x50 has bits 6 and 4 and 0x10 only bit 4, so the
    // two values used here differ in just the snapshot bit.
    const std::string snapshots = "0x50700500"; // adapterOps with byte 1507 bit 6
    // Ids 0 and 1 are in use, so the search starts to matter at 2. Without snapshots the reserved
    // list is ignored and 2 is given although it is reserved; with them 2 and 3 are skipped and 4
    // is given. If the list cannot be read, the search returns that status rather than an id that
    // might be reserved. A target id of -1 in a case means the output is not checked.
    struct Case {
        const char* name;
        std::string adapterOps;
        std::string faults;
        std::vector<int> reserved;
        int status;
        int targetId;
    } cases[] = {
        {"the first id no drive carries", "0x10700500", "", {2}, 0, 2},
        {"reserved ids skipped with snapshots on", snapshots, "", {2, 3}, 0, 4},
        {"an unreadable reserved list fails the search",
         snapshots,
         statusFault(kOpLdIdListRead, 12, 1, -1),
         {},
         12,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(
            [&c](Json& ctrl) {
                ctrl["info"]["adapterOps"] = std::stoul(c.adapterOps, nullptr, 16);
                ctrl["reservedTargets"] = c.reserved;
            },
            c.faults);
        if (!c.faults.empty()) {
            m.mergePatch({{"faults", Json::parse("[" + c.faults + "]")}});
        }
        u8 id = 0xEE;
        EXPECT_EQ(m.data()->findFreeTargetId(&id), c.status);
        if (c.targetId >= 0) {
            EXPECT_EQ(id, c.targetId);
        }
    }
}

// Automatic configuration into a buffer of the test, then written.
struct AutoRun {
    // The header is copied out at once because the write frees the buffer, and the tests compare
    // the counts and the size after that point too.
    explicit AutoRun(Machine& m, u8 mode, u32 capacity = 8192) : buffer(new u8[capacity]) {
        status = m.rm()->buildAutoConfig(buffer, capacity, mode, 0, 0);
        std::memcpy(&header, buffer, sizeof header);
    }
    ~AutoRun() { delete[] buffer; }
    // Hands the buffer to the write, which frees it.
    int write(Machine& m) {
        u8* b = buffer;
        // Cleared before the call so that the destructor does not free the buffer a second time,
        // whatever status the write returns.
        buffer = nullptr;
        return m.rm()->writeConfig(b);
    }
    u8* buffer;
    int status;
    ConfigHead header;
};

// Drives 16 to 19 as four SAS solid-state drives of one size.
void fourEqualSsds(Json& c) {
    // Indexes 8 to 11 are the device ids 16 to 19. Drives are grouped by kind and size, so both
    // interface and size have to be made equal before the four fall into one group.
    for (int i = 8; i <= 11; ++i) {
        c["drives"][i]["interface"] = 2;
        c["drives"][i]["coercedSize"] = kSasSsdBlocks;
    }
}

TEST(NewVdBuild, AutomaticGroups) {
    // Each group becomes one array with one virtual drive on it. In mode 1 the level follows from
    // the group's size and the controller's level bits: two drives give RAID 1, and larger groups
    // RAID 6 if supported, otherwise RAID 5. Mode 0 makes RAID 0 of the same groups.
    struct Case {
        const char* name;
        void (*edit)(Json&);
        u8 mode;
        std::vector<std::vector<uint64_t>> arrays;
        std::vector<int> levels;
    } cases[] = {
        {"one group per kind and size, RAID 1 each", noEdit, 1, {{14, 15}, {16, 17}, {18, 19}}, {1, 1, 1}},
        {"mode 0: RAID 0 each", noEdit, 0, {{14, 15}, {16, 17}, {18, 19}}, {0, 0, 0}},
        {"four equal drives with RAID 6",
         [](Json& c) { fourEqualSsds(c); },
         1,
         {{14, 15}, {16, 17, 18, 19}},
         {1, 6}},
        {"four equal drives with RAID 5 only",
         [](Json& c) {
             fourEqualSsds(c);
             // 0xE7 has bit 2 for RAID 5 but not bit 4 for RAID 6, so the group of four falls back
             // to RAID 5.
             c["info"]["raidLevels"] = 0xE7;
         },
         1,
         {{14, 15}, {16, 17, 18, 19}},
         {1, 5}},
        {"without RAID 5 and 6: pairs",
         [](Json& c) {
             fourEqualSsds(c);
             // 0xE3 lacks both bit 2 and bit 4. With neither parity level to use, the four drives
             // are split into two mirrors instead of one larger array.
             c["info"]["raidLevels"] = 0xE3;
         },
         1,
         {{14, 15}, {16, 17}, {18, 19}},
         {1, 1, 1}},
        {"groups no larger than the drives per array",
         [](Json& c) {
             fourEqualSsds(c);
             // The group of four is cut to three, which is still enough for RAID 6. Drive 19 is
             // left over alone and is not used.
             c["info"]["maxArmsPerVd"] = 3;
         },
         1,
         {{14, 15}, {16, 17, 18}},
         {1, 6}},
        {"drives beyond the configuration's limit are dropped",
         [](Json& c) {
             fourEqualSsds(c);
             // 9 less the five configured and the two of the first new array leaves room for two.
             // The group of four keeps its last two drives, 18 and 19, and at that size becomes
             // RAID 1 instead of RAID 6.
             c["info"]["maxConfigPds"] = 9; // five configured already, two in the first new array
         },
         1,
         {{14, 15}, {18, 19}},
         {1, 1}},
        {"device ids above 255 are not used",
         [](Json& c) {
             // Both disks get ids that do not fit in a byte. They drop out and the other groups
             // are formed as before, so the run still succeeds with two arrays.
             c["drives"][6]["deviceId"] = 300;
             c["drives"][7]["deviceId"] = 301;
         },
         1,
         {{16, 17}, {18, 19}},
         {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.edit);
        AutoRun run(m, c.mode);
        ASSERT_EQ(run.status, 0);
        const size_t n = c.arrays.size();
        EXPECT_EQ(run.header.arrayCount, n);
        EXPECT_EQ(run.header.ldCount, n);
        // One array and one LD record for each group: three groups give 32 + 864 + 768 = 1664
        // bytes, well inside the default capacity.
        EXPECT_EQ(run.header.size, 32 + 288 * n + 256 * n);
        ASSERT_EQ(run.write(m), 0);
        Json ctrl = m.ctrl();
        ASSERT_EQ(ctrl["arrays"].size(), 2 + n);
        ASSERT_EQ(ctrl["vds"].size(), 2 + n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(driveIds(ctrl["arrays"][2 + i]), c.arrays[i]);
            // Several new drives travel in one write, so their ids must differ from each other and
            // not only from those the controller already holds. The same goes for the array
            // references that the spans name.
            EXPECT_EQ(ctrl["vds"][2 + i]["targetId"], 2 + i);
            EXPECT_EQ(ctrl["vds"][2 + i]["raidLevel"], c.levels[i]);
            EXPECT_EQ(ctrl["vds"][2 + i]["spans"][0]["array"], ctrl["arrays"][2 + i]["ref"]);
        }
    }
}

TEST(NewVdBuild, AutomaticConfigurationWithNothingToAdd) {
    // Having nothing to add is a failure with -1, not a success with an empty configuration, so a
    // caller does not go on to write one. The default machine already has two virtual drives,
    // which is the limit set in the first case. The last capacity, 320 bytes, holds the header and
    // one array record but not the 256 bytes of its LD record; a single group needs 576.
    struct Case {
        const char* name;
        void (*edit)(Json&);
        u32 capacity;
    } cases[] = {
        {"the controller holds its most virtual drives", [](Json& c) { c["info"]["maxVdCount"] = 2; }, 8192},
        {"no free drive", [](Json& c) { c["drives"] = Json::array(); }, 8192},
        {"no room in the buffer for an array", noEdit, 32 + 288},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.edit);
        m.checkRefusals = false;
        AutoRun run(m, 1, c.capacity);
        EXPECT_EQ(run.status, -1);
        EXPECT_EQ(m.count(kOpConfigWrite), 0);
    }
}

} // namespace
