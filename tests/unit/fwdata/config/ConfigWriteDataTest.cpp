// The configuration writes of the data layer against the simulator: a built configuration sent through
// the manager, the drive spin-up with its busy answers, the spin-up of a new configuration's drives
// and the hot-spare record.
#include <cstring>

#include "raid/Array.h"
#include "raid/PhysicalDevice.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/ConfigData.h"

using testsupport::Json;
using testsupport::SimMachine;
using testsupport::patchFault;
using testsupport::statusFault;

namespace {

constexpr uint64_t kFreeDiskBlocks = 3906994176ULL; // drives 14 and 15 of the default machine

// The default machine, its first controller changed by edit, discovered afresh.
struct Machine : SimMachine {
    // The base class first builds the default machine, then its state is read, edited and written
    // back whole. Clearing the trace comes last, so the counts and lengths a test checks do not
    // include packets from this setup.
    template <class F> explicit Machine(F edit, const std::string& faults = "") : SimMachine(DefaultMachine{}, faults) {
        Json doc = readState();
        edit(doc["controllers"][0]);
        writeState(doc);
        clearTrace();
    }
    // Returns a fresh copy of the state at the time of the call. A copy taken before an operation
    // does not show its effect, so the tests call this again afterwards.
    Json ctrl() { return readState()["controllers"][0]; }
};

void spinUpCaps(Json& c) {
    c["info"]["powerCaps"] = 0x0A;
}

// A RAID 1 of drives 14 and 15 as target 2, in a new buffer the write takes.
u8* mirrorConfig(uint16_t seq) {
    // One array and one LD follow the header and no spare, although the spare's record size is
    // still filled in. The write gets only a pointer, so the header's size field is what tells it
    // how much to send; it must equal this length. The trailing parentheses zero the buffer.
    const uint32_t length = kConfigHeaderSize + kArrayRecordSize + kLdRecordSize;
    u8* data = new u8[length]();
    ConfigHead h{};
    h.size = length;
    h.arrayCount = 1;
    h.arraySize = kArrayRecordSize;
    h.ldCount = 1;
    h.ldSize = kLdRecordSize;
    h.spareSize = kSpareRecordSize;
    std::memcpy(data, &h, sizeof h);
    ArrayRecord a{};
    a.size = kFreeDiskBlocks;
    a.arrayRef = 2;
    a.numDrives = 2;
    // Each drive is named by its device id together with a sequence number. The firmware compares
    // the number with its own: 1 is current on the default machine, and 2 makes it refuse the
    // configuration.
    a.drives[0] = {14, seq, 0, 0};
    a.drives[1] = {15, seq, 0, 0};
    std::memcpy(data + kConfigHeaderSize, &a, sizeof a);
    LdRecord l{};
    l.properties.ldRef.targetId = 2;
    l.parameters.primaryRaidLevel = 1;
    l.parameters.stripeSize = 7;
    l.parameters.numDrives = 2;
    l.parameters.spanDepth = 1;
    // The span starts at block 0, covers the whole array and names it by the reference 2 set
    // above, not by its position 0 in this buffer.
    l.spans[0] = {0, kFreeDiskBlocks, 2, {}};
    std::memcpy(data + kConfigHeaderSize + kArrayRecordSize, &l, sizeof l);
    return data;
}

// The default machine has two virtual drives, so an accepted write leaves three and a refused one
// leaves two. The length sent must be exactly the header, array and LD records that were built.
TEST(ConfigWriteData, WriteConfigSendsTheBuiltLengthAndGivesTheFirmwareStatus) {
    struct Case {
        const char* name;
        uint16_t seq;
        int status;
        size_t vds;
    } cases[] = {
        {"accepted", 1, 0, 3},
        {"stale sequence numbers", 2, kFwStatusSeqNumMismatch, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m([](Json&) {});
        // The stale case provokes a refusal on purpose, which the harness would otherwise object
        // to. The buffer is not deleted here in either case, because the write takes it whatever
        // the status.
        m.checkRefusals = false;
        EXPECT_EQ(m.rm()->writeConfig(mirrorConfig(c.seq)), c.status);
        EXPECT_EQ(m.lengths(kOpConfigWrite), std::vector<unsigned>{kConfigHeaderSize + kArrayRecordSize + kLdRecordSize});
        EXPECT_EQ(m.ctrl()["vds"].size(), c.vds);
    }
}

// Index 6 in the simulator's drive list is device id 14, the drive the tests fetch with getPd(14);
// index 7 is device id 15.
void spunDown(Json& c) {
    spinUpCaps(c);
    c["drives"][6]["powerState"] = 1;
}

// Busy answers and the rows' spin-up wait five seconds each: only the paths that do not wait are run.
TEST(ConfigWriteData, DriveSpinUp) {
    // Status 0 alone does not mean that a drive was spun up: a controller without the capability
    // and a drive already spinning both return 0 with no request sent, and in the first case the
    // drive stays down. The capability is looked up first, so an unreadable information block
    // returns its status before a request goes out.
    struct Case {
        const char* name;
        void (*edit)(Json&);
        std::string faults;
        int requests;
        int status;
        unsigned power;
    } cases[] = {
        {"controller without the capability", [](Json& c) { c["drives"][6]["powerState"] = 1; }, "", 0, 0, 1},
        {"drive already spinning", spinUpCaps, "", 0, 0, 0},
        {"spun-down drive", spunDown, "", 1, 0, 0},
        {"refused", spunDown, statusFault(kOpPdSpinUpRequest, 12), 1, 12, 1},
        {"controller information unreadable", spunDown, statusFault(kOpCtrlInfoRead, 12, 1, -1), 0, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.edit);
        PhysicalDevice* pd = m.rm()->getPd(14);
        ASSERT_NE(pd, nullptr);
        // The fault is added only after the drive object has been fetched. Injected from the
        // start, a failing information read would already hit the discovery that getPd relies on.
        if (!c.faults.empty()) {
            m.mergePatch({{"faults", Json::parse("[" + c.faults + "]")}});
        }
        EXPECT_EQ(pd->spinUp(), c.status);
        EXPECT_EQ(m.count(kOpPdSpinUpRequest), c.requests);
        if (c.requests > 0) {
            EXPECT_EQ(m.lengths(kOpPdSpinUpRequest).back(), 12u);
        }
        // A spinning drive may have no power state member in the simulator's state, so a missing
        // one counts as 0.
        EXPECT_EQ(m.ctrl()["drives"][6].value("powerState", 0u), c.power);
    }
}

// In the first case the second drive of the row is down, yet without the capability it is left
// alone and the call still succeeds. The counter starts at 7 and keeps that value, so a caller has
// to initialise it before the call: it is not set to 0 when there is nothing to spin.
TEST(ConfigWriteData, SpinUpOfRowsWithNothingToSpinSendsNothing) {
    struct Case {
        const char* name;
        void (*edit)(Json&);
    } cases[] = {
        {"controller without the capability", [](Json& c) { c["drives"][7]["powerState"] = 1; }},
        {"every drive spinning", spinUpCaps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.edit);
        ArrayList<PhysicalDevice*> row(2);
        row.add(m.rm()->getPd(14));
        row.add(m.rm()->getPd(15));
        ArrayList<ArrayList<PhysicalDevice*>*> rows(1);
        rows.add(&row);
        u32 spun = 7;
        u32 recorded = 7;
        EXPECT_EQ(m.rm()->spinUpPds(&rows, &spun, &recorded), 0);
        EXPECT_EQ(m.count(kOpPdSpinUpRequest), 0);
        EXPECT_EQ(spun, 7u);
    }
}

// Byte 1505 bit 2 of the controller information: revertible hot spares.
std::string revertibleCaps(bool on) {
    // Rewrites the byte in the reply to the information read and leaves the simulator's own state
    // as it is. The whole byte is replaced, so both forms also clear its other bits, the spanning
    // bit among them.
    return patchFault(kOpCtrlInfoRead, {{1505, on ? "04" : "00"}});
}

// Revertible is recorded only when it is both asked for and supported; asking a controller without
// it still succeeds and makes an ordinary spare. A null array list makes the spare global, with no
// arrays in its record. The record is 40 bytes long in each case, however many arrays it names.
TEST(ConfigWriteData, HotSpareRecord) {
    struct Case {
        const char* name;
        bool dedicated;
        bool revertibleSupported;
        u8 revertible;
        size_t arrays;
        bool expectRevertible;
    } cases[] = {
        {"dedicated, revertible", true, true, 1, 2, true},
        {"revertible asked of a controller without it", true, false, 1, 2, false},
        {"global", false, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m([](Json&) {}, revertibleCaps(c.revertibleSupported));
        List<Array*>* arrays = nullptr;
        ASSERT_EQ(m.rm()->refresh(), 0);
        ASSERT_EQ(m.rm()->getArrayList(&arrays), 0);
        ArrayList<Array*> dedicated(2);
        for (u32 i = 0; i < arrays->size(); ++i) {
            dedicated.add(arrays->get(i));
        }
        PhysicalDevice* pd = m.rm()->getPd(14);
        ASSERT_NE(pd, nullptr);
        EXPECT_EQ(pd->makeHotSpare(c.dedicated ? &dedicated : nullptr, c.revertible, 1), 0);
        Json spare = m.ctrl()["spares"].back();
        EXPECT_EQ(spare["deviceId"], 14);
        // A global spare may be stored without an array list, so a missing member is read as an
        // empty one.
        EXPECT_EQ(spare.value("arrays", Json::array()).size(), c.arrays);
        EXPECT_EQ(spare["revertible"], c.expectRevertible);
        EXPECT_EQ(spare["affinity"], true);
        EXPECT_EQ(m.lengths(kOpSpareMake), std::vector<unsigned>{40});
    }
}

// The limit is checked on the length of the list, before a packet is sent: the call returns -1 and
// the spares stay as they were. The list is filled by going round the existing arrays (with two of
// them 0, 1, 0, 1 and so on), so repeated arrays count towards the limit too. The size assertion
// above the loop keeps the modulo from dividing by zero.
TEST(ConfigWriteData, HotSpareForMoreArraysThanTheRecordHoldsIsRefused) {
    Machine m([](Json&) {});
    List<Array*>* arrays = nullptr;
    ASSERT_EQ(m.rm()->refresh(), 0);
    ASSERT_EQ(m.rm()->getArrayList(&arrays), 0);
    ASSERT_GT(arrays->size(), 0u);
    const size_t sparesBefore = m.ctrl()["spares"].size();
    ArrayList<Array*> many(kMaxSpareArrays + 1);
    for (u32 i = 0; i < kMaxSpareArrays + 1u; ++i) {
        many.add(arrays->get(i % arrays->size()));
    }
    PhysicalDevice* pd = m.rm()->getPd(14);
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(pd->makeHotSpare(&many, 0, 0), -1);
    EXPECT_EQ(m.count(kOpSpareMake), 0);
    EXPECT_EQ(m.ctrl()["spares"].size(), sparesBefore);
}

} // namespace
