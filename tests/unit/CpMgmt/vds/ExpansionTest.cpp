// Expansion of virtual drives in both syntaxes on the default machine: which firmware requests go out and
// in what order (the array write before the request), the percentage the request carries, the refusals
// that send nothing; the room arithmetic where other drives share the array, and freeOwnedList.
#include "CpMgmt/ObjectSyntaxMachine.h"

#include <functional>
#include <limits>
#include <vector>

#include "CpMgmt/CmdPro/vds/ExpandVdCp.h"
#include "CpMgmt/CmdPro/vds/ExpansionRoom.h"
#include "CpMgmt/CmdPro/vds/LdExpansionCp.h"
#include "core/ExitStatus.h"
#include "parsers/vds/LdExpansionParser.h"
#include "raid/RaidElement.h"
#include "raid/VirtualDisk.h"
#include "wire/FwOpcodes.h"

namespace cpmgmttest {
namespace {

using testsupport::Json;

// Runs the object and legacy expansion commands on the default machine and compares the requests
// in the trace, the percentage the simulator recorded and the refused change noted. Each case
// loads the fixture, edits it if needed, refreshes the manager and clears the trace, in that
// order, and only then runs its command. The later tests call the room arithmetic directly with
// block counts, and check that the list helper deletes what it is given. Sizes are in blocks of
// 512 bytes, as kGiB shows: 2097152 of them make one GiB.
const u64 kDriveBlocks = 1952448512;
const u64 kSystemBlocks = 419430400; // VD 0, RAID 1 on two drives
const u64 kSystemFree = kDriveBlocks - kSystemBlocks;
const u64 kGiB = 2097152; // blocks

class Expansion : public ObjectSyntaxMachineTest {
public:
    // Array 1 smaller than its drives, VD 1 short of it.
    void smallArray() {
        // Leaves 100000000 blocks free inside the array, and more on the drives beyond its end,
        // which takes an array write to use. The 10 GiB request fits the first kind of room, the
        // 200 GiB one does not.
        edit([](Json& ctrl) {
            ctrl["arrays"][1]["size"] = 900000000;
            ctrl["vds"][1]["spans"][0]["blocks"] = 800000000;
        });
    }
    void edit(const std::function<void(Json& ctrl)>& change) {
        Json doc = readState();
        change(doc["controllers"][0]);
        writeState(doc);
    }
    void fresh() {
        // The refresh makes the manager read the edited state; its own packets are then cleared
        // from the trace.
        ASSERT_EQ(manager->refresh(), 0);
        clearTrace();
    }
    // The opcodes of the array write and the request, in the order sent.
    std::vector<u32> sent() {
        std::vector<u32> out;
        for (const testsupport::TraceLine& line : trace()) {
            const u32 op = u32(std::strtoul(line.at("op").c_str(), nullptr, 16));
            // Other packets are left out, so a change in how often a command reads does not break
            // the cases.
            if (op == kOpArrayRecordWrite || op == kOpLdReconstructStart) {
                out.push_back(op);
            }
        }
        return out;
    }
    Json recordedPercent(u8 target) {
        const Json state = readState();
        const Json& vd = state["controllers"][0]["vds"][target];
        return vd.contains("reconstruction") ? vd["reconstruction"]["percent"] : Json();
    }
    // allVds: the objects follow "vall".
    int runObject(const std::vector<std::pair<u16, std::string>>& objects, bool allVds = false) {
        if (allVds) {
            addAll(TOKEN_OBJ_VD);
        }
        for (const auto& entry : objects) {
            add(entry.first, entry.second);
        }
        ExpandVdCp cp(0);
        return cp.process(unit, &command);
    }
    int runLegacy(u8 percentage, u8 dontExpandArray, std::vector<u8> lds) {
        // Declared before the parsed object, which gets its address: locals are destroyed in
        // reverse order, so the list outlives it.
        SelectionList list(4);
        for (u8 ld : lds) {
            list.add(ld);
        }
        LdExpansionParsedObject po(TOKEN_LDEXPANSION, percentage, dontExpandArray, &list, 0);
        LdExpansionCp cp;
        return cp.process(unit, &po);
    }
    // Gives null if the list cannot be had. After a refresh the drive has to be looked up anew, as
    // the growth test does when it changes the level.
    VirtualDisk* vd(u8 target) {
        List<VirtualDisk*>* list = nullptr;
        return manager->getVdList(&list) == 0 ? findVdByTarget(list, target) : nullptr;
    }
};

struct RunCase {
    const char* what;
    bool smallArray;
    std::function<int(Expansion&)> run;
    int status;
    std::vector<u32> sent;
    u8 target;
    Json percent; // null: no reconstruction recorded
    int refused = 0; // the refused change noted
};

TEST_F(Expansion, RequestsSentAndTheirPercentage) {
    auto sizeOf = [](u64 blocks) { return std::to_string(blocks); };
    // The percentage is the share of the free room, rounded up so that the drive gets no less than
    // was asked: 209715200 of 1533018112 blocks is 13.7 %, sent as 14, and a third becomes 34.
    const std::vector<RunCase> cases = {
        {"100 GB of 731 GB, taken up to 14 %",
         false,
         [&](Expansion& t) {
             return t.runObject({{TOKEN_OBJ_VD, "0"}, {TOKEN_SIZE, sizeOf(100 * kGiB)}});
         },
         0,
         {kOpLdReconstructStart},
         0,
         14},
        {"a third of the free space: 34 %",
         false,
         [&](Expansion& t) {
             return t.runObject({{TOKEN_OBJ_VD, "0"}, {TOKEN_SIZE, sizeOf(kSystemFree / 3)}});
         },
         0,
         {kOpLdReconstructStart},
         0,
         34},
        {"all of the free space: 100 %",
         false,
         [&](Expansion& t) {
             return t.runObject({{TOKEN_OBJ_VD, "0"}, {TOKEN_SIZE, sizeOf(kSystemFree)}});
         },
         0,
         {kOpLdReconstructStart},
         0,
         100},
        {"expandarray: the array write first, the share of the whole room",
         true,
         [&](Expansion& t) {
             return t.runObject(
                 {{TOKEN_OBJ_VD, "1"}, {TOKEN_SIZE, sizeOf(200 * kGiB)}, {TOKEN_EXPANDARRAY, "612"}});
         },
         0,
         {kOpArrayRecordWrite, kOpLdReconstructStart},
         1,
         19},
        {"expandarray on a request the free extent holds: the array is still written",
         true,
         [&](Expansion& t) {
             return t.runObject(
                 {{TOKEN_OBJ_VD, "1"}, {TOKEN_SIZE, sizeOf(10 * kGiB)}, {TOKEN_EXPANDARRAY, "612"}});
         },
         0,
         {kOpArrayRecordWrite, kOpLdReconstructStart},
         1,
         1},
        {"room only after the array grows, without expandarray",
         true,
         [&](Expansion& t) {
             return t.runObject({{TOKEN_OBJ_VD, "1"}, {TOKEN_SIZE, sizeOf(200 * kGiB)}});
         },
         -1,
         {},
         1,
         Json()},
        {"v256 is not v0",
         false,
         [&](Expansion& t) {
             return t.runObject({{TOKEN_OBJ_VD, "256"}, {TOKEN_SIZE, sizeOf(kGiB)}});
         },
         -1,
         {},
         0,
         Json()},
        {"the report sends nothing",
         true,
         [&](Expansion& t) {
             return t.runObject({{TOKEN_SHOW, "131"}}, true);
         },
         0,
         {},
         1,
         Json()},
        {"legacy: the array write, then the request",
         true,
         [](Expansion& t) { return t.runLegacy(30, 0, {1}); },
         0,
         {kOpArrayRecordWrite, kOpLdReconstructStart},
         1,
         30},
        {"legacy -dontExpandArray: no array write",
         true,
         [](Expansion& t) { return t.runLegacy(30, 1, {1}); },
         0,
         {kOpLdReconstructStart},
         1,
         30},
        {"legacy above 100: nothing, a refused change",
         false,
         [](Expansion& t) { return t.runLegacy(255, 0, {0}); },
         0,
         {},
         0,
         Json(),
         -1},
        {"legacy: a drive that is not there beside one that grows, a refused change",
         true,
         [](Expansion& t) { return t.runLegacy(30, 1, {7, 1}); },
         0,
         {kOpLdReconstructStart},
         1,
         30,
         -1},
    };
    // The v256 case guards against a target cut to one byte, which would be 0 and grow the system
    // drive.
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A run that succeeds records a reconstruction and may write the array, so each case
        // starts from the fixture again.
        useFixture("default-machine.json");
        if (c.smallArray) {
            smallArray();
        }
        fresh();
        for (KeyValue* entry : entries) {
            delete entry;
        }
        entries.clear();
        command.getObjectList()->clear();
        EXPECT_EQ(c.run(*this), c.status);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(recordedPercent(c.target), c.percent);
        // The legacy command can return 0 and still have refused a change, as with 255 % or the
        // absent drive 7; the note taken here shows it.
        EXPECT_EQ(takeRefusedChange(), c.refused);
    }
}

// Other drives on the array, or a level without a rule: no wrapped room.
TEST_F(Expansion, GrowthOnDrivesNeverWraps) {
    struct Case {
        const char* what;
        u64 minDrive;
        u64 taken;
        int status;
        u64 growth;
    };
    // The room is the smallest drive less the blocks that the virtual drive and others take, never
    // below 0. With a drive of 209715200 blocks against 419430400 used, plain unsigned subtraction
    // would wrap to a huge room.
    const Case cases[] = {
        {"whole drives", kDriveBlocks, 0, 0, kDriveBlocks - kSystemBlocks},
        {"less the first extent", kDriveBlocks, kGiB, 0, kDriveBlocks - kSystemBlocks - kGiB},
        {"drives smaller than the drive", kSystemBlocks / 2, 0, 0, 0},
        {"the rest taken", kDriveBlocks, kDriveBlocks - kSystemBlocks, 0, 0},
        {"more than all taken", kDriveBlocks, std::numeric_limits<u64>::max(), 0, 0},
    };
    VirtualDisk* system = vd(0);
    ASSERT_NE(system, nullptr);
    for (const Case& c : cases) {
        // A start value that no case expects shows that the function writes its answer, also when
        // that is 0.
        u64 growth = 12345;
        EXPECT_EQ(expansion::growthOnDrives(system, c.minDrive, c.taken, &growth), c.status) << c.what;
        EXPECT_EQ(growth, c.growth) << c.what;
    }
    edit([](Json& ctrl) { ctrl["vds"][0]["raidLevel"] = 3; });
    fresh();
    u64 growth = 0;
    // Looked up again in the refreshed manager, since the level was changed in the state after
    // system was fetched. Level 3 has no rule and gives -1.
    EXPECT_EQ(expansion::growthOnDrives(vd(0), kDriveBlocks, 0, &growth), -1);
}

// Free space lies after a span that starts the array, or when an extent starts at or after its end.
TEST_F(Expansion, RoomAfterSpan) {
    ArrayList<ArraySpaceInfo*> before(2);
    ArraySpaceInfo head(0, 100, nullptr);
    before.add(&head);
    ArrayList<ArraySpaceInfo*> after(2);
    ArraySpaceInfo tail(300, 100, nullptr);
    after.add(&tail);
    EXPECT_FALSE(expansion::roomAfterSpan(nullptr, 0, 100));
    // The extent at 0 is not past the span's end at 100, yet it counts because the span starts the
    // array; for the span from 100 the same extent does not.
    EXPECT_TRUE(expansion::roomAfterSpan(&before, 0, 100));
    EXPECT_FALSE(expansion::roomAfterSpan(&before, 100, 200));
    // The span ends at 100 + 200 = 300, just where the extent starts; with one block more the
    // answer turns.
    EXPECT_TRUE(expansion::roomAfterSpan(&after, 100, 200));
    EXPECT_FALSE(expansion::roomAfterSpan(&after, 100, 201));
}

// Every entry goes with the list, however long (a one-byte count would stop at 255).
TEST(FreeOwnedList, DeletesEveryEntryAndTheList) {
    // Static because the methods of a local struct cannot use an automatic variable of the test.
    static int alive = 0;
    struct Counted : ArraySpaceInfo {
        Counted() : ArraySpaceInfo(0, 0, nullptr) { ++alive; }
        ~Counted() override { --alive; }
    };
    EXPECT_EQ(ObCliRootCp::freeOwnedList<ArraySpaceInfo>(nullptr), 0);
    ArrayList<ArraySpaceInfo*>* list = new ArrayList<ArraySpaceInfo*>(4);
    for (int i = 0; i < 300; ++i) {
        list->add(new Counted());
    }
    // A null entry must do no harm; it never raised the count, so 300 objects stand against 301
    // entries.
    list->add(nullptr);
    EXPECT_EQ(alive, 300);
    EXPECT_EQ(ObCliRootCp::freeOwnedList(list), 0);
    EXPECT_EQ(alive, 0);
}

} // namespace
} // namespace cpmgmttest
