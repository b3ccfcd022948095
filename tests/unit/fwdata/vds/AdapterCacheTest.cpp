// The preserved-cache map and discard and the SSD-cache association record against the simulator.
#include <cstring>
#include <string>
#include <vector>

#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "wire/blocks/DeviceLists.h"
#include "support/SimHarness.h"

using testsupport::Json;
using testsupport::SimMachine;
using testsupport::statusFault;

namespace {

// VD 0, 1 and 3; VD 2 the SSD cache of 0 and 1; VD 3 with its own (stale) list.
const char* kCacheMachine =
    "\"vds\": [{\"targetId\": 0}, {\"targetId\": 1, \"preservedCache\": true},"
    " {\"targetId\": 2, \"ssdCache\": true, \"associations\": [0, 1]},"
    " {\"targetId\": 3, \"associations\": [1]}],"
    " \"preservedCacheTargets\": [5, 40]";

std::vector<u32> idsOf(const u8* record) {
    u32 count = 0;
    std::memcpy(&count, record + 4, 4);
    std::vector<u32> ids;
    for (u32 i = 0; i < count; ++i) {
        ids.push_back(record[kTargetIdListIdsOffset + i]);
    }
    return ids;
}

// An association record as the processors build it: 12 bytes per id, 12 when empty.
std::vector<u32> recordOf(const std::vector<u8>& ids, u32 count) {
    const u32 length = ids.empty() ? 12 : u32(12 * ids.size());
    std::vector<u32> words((length + 3) / 4, 0);
    u8* bytes = reinterpret_cast<u8*>(words.data());
    words[0] = length;
    words[1] = count;
    for (size_t i = 0; i < ids.size(); ++i) {
        bytes[kTargetIdListIdsOffset + i] = ids[i];
    }
    return words;
}

TEST(AdapterSscAssociation, TheCacheDrivesListForItAndEveryDriveItNames) {
    struct Case {
        u8 target;
        std::vector<u32> ids;
        std::vector<std::string> lengths;
    } cases[] = {
        {2, {0, 1}, {"12", "24"}},
        {0, {0, 1}, {"12", "24"}},
        {3, {1}, {"12", "12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.target));
        SimMachine sim(kCacheMachine);
        AdapterDataZed data(sim.controller());
        u8* record = nullptr;
        ASSERT_EQ(data.getSscAssociation(&record, c.target), 0);
        EXPECT_EQ(idsOf(record), c.ids);
        EXPECT_EQ(sim.fields(kOpLdAssocListRead, "len"), c.lengths);
        EXPECT_EQ(sim.fields(kOpLdAssocListRead, "mbox")[0].substr(0, 2), c.target == 2 ? "02" : c.target == 0 ? "00" : "03");
        delete[] record;
    }
}

TEST(AdapterSscAssociation, EmptyListIsTheHeaderAndFailuresHandNothingOut) {
    SimMachine sim("\"vds\": [{\"targetId\": 0}, {\"targetId\": 9}]", statusFault(kOpLdAssocListRead, 4, 2));
    AdapterDataZed data(sim.controller());
    u8* record = nullptr;
    ASSERT_EQ(data.getSscAssociation(&record, 0), 0);
    EXPECT_EQ(idsOf(record), std::vector<u32>());
    EXPECT_EQ(sim.count(kOpLdAssocListRead), 1);
    delete[] record;
    record = nullptr;
    EXPECT_EQ(data.getSscAssociation(&record, 9), 4);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(data.getSscAssociation(&record, 7), kFwStatusNoDevice);
    EXPECT_EQ(data.getSscAssociation(nullptr, 0), -1);
}

TEST(AdapterSscAssociation, WriteReplacesTheCacheDrivesList) {
    SimMachine sim(kCacheMachine);
    AdapterDataZed data(sim.controller());
    std::vector<u32> record = recordOf({1, 3}, 2);
    ASSERT_EQ(data.setSscAssociation(record.data()), 0);
    EXPECT_EQ(sim.fields(kOpLdAssocListWrite, "mbox")[0].substr(0, 2), "FF");
    EXPECT_EQ(sim.fields(kOpLdAssocListWrite, "len")[0], "24");
    EXPECT_EQ(sim.readState()["controllers"][0]["vds"][2]["associations"], Json::parse("[1, 3]"));
    std::vector<u32> empty = recordOf({}, 0);
    ASSERT_EQ(data.setSscAssociation(empty.data()), 0);
    EXPECT_EQ(sim.readState()["controllers"][0]["vds"][2]["associations"], Json::array());
}

TEST(AdapterSscAssociation, RefusedWritesChangeNothing) {
    struct Case {
        const char* name;
        const char* machine;
        std::vector<u8> ids;
        u32 count;
        int status;
    } cases[] = {
        {"count beyond the record", kCacheMachine, {1}, 2, kFwStatusInvalidArgs},
        {"an id naming no drive", kCacheMachine, {1, 7}, 2, kFwStatusInvalidArgs},
        {"the cache drive itself", kCacheMachine, {2}, 1, kFwStatusInvalidArgs},
        {"no cache drive", "\"vds\": [{\"targetId\": 0}]", {0}, 1, kFwStatusNoDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimMachine sim(c.machine);
        sim.checkRefusals = false;
        AdapterDataZed data(sim.controller());
        const std::string before = sim.state();
        std::vector<u32> record = recordOf(c.ids, c.count);
        EXPECT_EQ(data.setSscAssociation(record.data()), c.status);
        EXPECT_EQ(sim.state(), before);
    }
    SimMachine sim(kCacheMachine);
    AdapterDataZed data(sim.controller());
    u32 shortRecord[3] = {8, 0, 0};
    EXPECT_EQ(data.setSscAssociation(shortRecord), -1);
    EXPECT_EQ(data.setSscAssociation(nullptr), -1);
    EXPECT_EQ(sim.count(kOpLdAssocListWrite), 0);
}

TEST(AdapterPreservedCache, MapOfDrivesAndMissingTargets) {
    SimMachine sim(kCacheMachine);
    AdapterDataZed data(sim.controller());
    u64 map = 0;
    ASSERT_EQ(data.getPreservedCacheList(&map), 0);
    EXPECT_EQ(map, (u64(1) << 1) | (u64(1) << 5) | (u64(1) << 40));
    EXPECT_EQ(data.getPreservedCacheList(nullptr), -1);
}

TEST(AdapterPreservedCache, FailedReadLeavesTheMap) {
    SimMachine sim(kCacheMachine, statusFault(kOpPreservedCacheListRead, 4));
    AdapterDataZed data(sim.controller());
    u64 map = 7;
    EXPECT_EQ(data.getPreservedCacheList(&map), 4);
    EXPECT_EQ(map, 7u);
}

TEST(AdapterPreservedCache, DiscardClearsDrivesAndMissingTargets) {
    SimMachine sim(kCacheMachine);
    AdapterDataZed data(sim.controller());
    ASSERT_EQ(data.discardPreservedCache(1), 0);
    EXPECT_EQ(sim.fields(kOpPreservedCacheDiscard, "mbox")[0].substr(0, 4), "0101");
    ASSERT_EQ(data.discardPreservedCache(40), 0);
    u64 map = 0;
    ASSERT_EQ(data.getPreservedCacheList(&map), 0);
    EXPECT_EQ(map, u64(1) << 5);
    const std::string before = sim.state();
    EXPECT_EQ(data.discardPreservedCache(1), kFwStatusNoDevice);
    EXPECT_EQ(data.discardPreservedCache(0), kFwStatusNoDevice);
    EXPECT_EQ(sim.state(), before);
}

} // namespace
