// SAS phys, connector information and the configuration-page requests against the simulator.
#include <cstring>
#include <string>
#include <vector>

#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "wire/blocks/CfgPageRequest.h"
#include "support/SimHarness.h"

using testsupport::Json;
using testsupport::SimMachine;
using testsupport::statusFault;

namespace {

// Phy p: SAS address 0x5000000000000A00 + p, counters 100 p + 3 ... 100 p + 6.
std::string phys(unsigned n, const std::string& extra = "") {
    std::string s = "\"phys\": [";
    for (unsigned p = 0; p < n; ++p) {
        s += (p ? ", " : "") + std::string("{\"sasAddress\": ") + std::to_string(0x5000000000000A00ull + p) +
             ", \"invalidDwordCount\": " + std::to_string(100 * p + 3) +
             ", \"runningDisparityErrorCount\": " + std::to_string(100 * p + 4) +
             ", \"lossDwordSynchCount\": " + std::to_string(100 * p + 5) +
             ", \"phyResetProblemCount\": " + std::to_string(100 * p + 6) + (p == 2 ? extra : "") + "}";
    }
    return s + "]";
}

std::vector<u32> counters(unsigned phy) {
    // The page head: length 28, page 1, type 0x0F; extended type 0x13.
    return {0x0F011C00u, 0x00130000u, 0, 100 * phy + 3, 100 * phy + 4, 100 * phy + 5, 100 * phy + 6};
}

} // namespace

TEST(AdapterPhys, TableEntriesWithinTheRoom) {
    // Seventeen phys: the table counts them all but holds sixteen; phy 2 is disabled at 6 Gb/s.
    SimMachine sim(phys(17, ", \"disabled\": true, \"linkRate\": 4"));
    AdapterDataZed data(sim.controller());
    u32 count = 0;
    ASSERT_EQ(data.getPhyCount(&count), 0);
    EXPECT_EQ(count, 17u);
    struct Case {
        u32 phy;
        int status;
        u8 disabled;
        u64 address;
        u32 speed;
    } cases[] = {
        {0, 0, 0, 0x5000000000000A00ull, 0},
        {2, 0, 1, 0x5000000000000A02ull, 4},
        {15, 0, 0, 0x5000000000000A0Full, 0},
        {16, -1, 9, 9, 9}, // listed, but beyond the table's room
        {300, -1, 9, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phy);
        u8 disabled = 9;
        u64 address = 9;
        u32 speed = 9;
        EXPECT_EQ(data.isPhyDisabled(c.phy, &disabled), c.status);
        EXPECT_EQ(data.getPhySasAddress(c.phy, &address), c.status);
        EXPECT_EQ(data.getPhyLinkSpeed(c.phy, &speed), c.status);
        EXPECT_EQ(disabled, c.disabled);
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(speed, c.speed);
        u8 entry[16];
        std::memset(entry, 0xEE, sizeof entry);
        EXPECT_EQ(data.getPhyInfo(entry, u8(c.phy)), c.status);
        if (c.status == 0) {
            u64 entryAddress = 0;
            std::memcpy(&entryAddress, entry, sizeof entryAddress);
            EXPECT_EQ(entryAddress, c.address);
            EXPECT_EQ(entry[11], c.disabled ? 255 : 0);
            EXPECT_EQ(entry[14], c.speed << 2);
        }
    }
    EXPECT_EQ(sim.count(kOpPhyTableRead), 1) << "the table is read once";
}

TEST(AdapterPhys, FailedTableReadKeepsTheZeroedTable) {
    SimMachine sim(phys(4), statusFault(kOpPhyTableRead, 4));
    AdapterDataZed data(sim.controller());
    u32 count = 7;
    EXPECT_EQ(data.getPhyCount(&count), 4);
    EXPECT_EQ(count, 7u) << "nothing handed out on the failed read";
    u64 address = 9;
    EXPECT_EQ(data.getPhyCount(&count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(data.getPhySasAddress(0, &address), 0);
    EXPECT_EQ(address, 0u);
    EXPECT_EQ(sim.count(kOpPhyTableRead), 1) << "no second read";
    u32 words[7];
    EXPECT_EQ(data.getPhyErrorCounters(0, words), -1) << "no phys in the zeroed table";
    EXPECT_EQ(sim.count(kOpSasConfigPage), 0);
}

TEST(AdapterPhys, LinkSpeedIsSetThroughTheMailbox) {
    SimMachine sim(phys(4));
    AdapterDataZed data(sim.controller());
    EXPECT_EQ(data.setPhyLinkSpeed(3, 8), 0);
    EXPECT_EQ(sim.fields(kOpPhySpeedSet, "mbox"), std::vector<std::string>{"0308" + std::string(20, '0')});
    EXPECT_EQ(sim.fields(kOpPhySpeedSet, "len"), std::vector<std::string>{"0"});
    EXPECT_EQ(sim.readState()["controllers"][0]["phys"][3]["linkRate"], 8);
    AdapterDataZed fresh(sim.controller());
    u32 speed = 0;
    ASSERT_EQ(fresh.getPhyLinkSpeed(3, &speed), 0);
    EXPECT_EQ(speed, 8u);
    EXPECT_EQ(data.setPhyLinkSpeed(4, 2), 3) << "no phy 4: the firmware's refusal is passed on";
}

// Only the rate codes are taken; anything else is refused with the phy's rate kept.
TEST(AdapterPhys, LinkSpeedOutsideTheRateCodesIsRefused) {
    SimMachine sim(phys(4, ", \"linkRate\": 4"));
    AdapterDataZed data(sim.controller());
    for (u8 code : {3, 5, 6, 7, 9, 16, 32, 255}) {
        EXPECT_EQ(data.setPhyLinkSpeed(2, code), 3) << int(code);
    }
    EXPECT_EQ(sim.readState()["controllers"][0]["phys"][2]["linkRate"], 4);
}

// The identifier, attached-device and target bytes of a record come from the phy's members.
TEST(AdapterPhys, RecordCarriesIdentifierAndAttachedDevice) {
    SimMachine sim(
        phys(3, ", \"phyIdentifier\": 9, \"deviceBits\": 200, \"targetBits\": 2, \"linkRate\": 8"));
    AdapterDataZed data(sim.controller());
    u8 entry[16] = {};
    ASSERT_EQ(data.getPhyInfo(entry, 2), 0);
    EXPECT_EQ(entry[8], 9);
    EXPECT_EQ(entry[12], 200);
    EXPECT_EQ(entry[13], 2);
    EXPECT_EQ(entry[14], 8 << 2);
}

TEST(AdapterPhys, ErrorCountersAddressTheirPhy) {
    struct Case {
        const char* name;
        unsigned phyCount;
        u32 phy;
        bool extended;
        int status;
    } cases[] = {
        {"first group", 12, 5, false, 0},
        {"second group: address 1 of the upper eight", 12, 9, false, 0},
        {"extended: address 9", 12, 9, true, 0},
        {"last phy", 12, 11, true, 0},
        {"phy at the count", 12, 12, false, -1},
        {"no phys", 0, 0, true, -1},
        {"listed beyond the room", 17, 16, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimMachine sim(phys(c.phyCount));
        AdapterDataZed data(sim.controller());
        u32 words[7] = {};
        int status =
            c.extended ? data.getPhyErrorCountersExt(c.phy, words) : data.getPhyErrorCounters(c.phy, words);
        EXPECT_EQ(status, c.status);
        if (c.status != 0) {
            EXPECT_EQ(sim.count(kOpSasConfigPage), 0);
            continue;
        }
        EXPECT_EQ(std::vector<u32>(words, words + 7), counters(c.phy));
        EXPECT_EQ(sim.lengths(kOpSasConfigPage), std::vector<unsigned>{59});
    }
    SimMachine sim(phys(2));
    AdapterDataZed data(sim.controller());
    EXPECT_EQ(data.getPhyErrorCounters(0, nullptr), -1);
}

TEST(AdapterConnectors, IdsAndNamesWithinTheCountAndTheRoom) {
    std::string nine = "\"connectors\": [";
    for (unsigned i = 0; i < 9; ++i) {
        nine += (i ? ", " : "") + std::string("{\"id\": ") + std::to_string(0x10 + i) +
                ", \"name\": \"Port " + std::to_string(i) + "\"}";
    }
    nine += "]";
    const std::string two =
        "\"connectors\": [{\"id\": 4, \"name\": \"Port 0 - 3\"}, {\"id\": 5, \"name\": \"" +
        std::string(20, 'N') + "\"}]";
    struct Case {
        const std::string* state;
        u8 count;
        u8 index;
        int status;
        u8 id;
        const char* name; // null: no string handed out
    } cases[] = {
        {&two, 2, 0, 0, 4, "Port 0 - 3"},
        {&two, 2, 1, 0, 5, "NNNNNNNNNNNNNNN"}, // the simulator keeps a terminator in the field
        {&two, 2, 2, -1, 99, nullptr},         // the count
        {&nine, 9, 7, 0, 0x17, "Port 7"},
        {&nine, 9, 8, -1, 99, nullptr}, // listed, but beyond the block's room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.index));
        SimMachine sim(*c.state);
        AdapterDataZed data(sim.controller());
        u8 count = 0, id = 99;
        ASSERT_EQ(data.getConnectorInfoCount(&count), 0);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(data.getConnectorInfoId(c.index, &id), c.status);
        EXPECT_EQ(id, c.id);
        std::string* name = reinterpret_cast<std::string*>(1);
        EXPECT_EQ(data.getConnectorInfoName(c.index, &name), c.status);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr);
        } else {
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(*name, c.name);
        }
        delete name;
        EXPECT_EQ(sim.count(kOpConnectorTableRead), 1);
    }
}

TEST(AdapterCfgPages, GenericReadTakesTheLengthFromThePageHead) {
    SimMachine sim(phys(4));
    AdapterDataZed data(sim.controller());
    u8* page = nullptr;
    ASSERT_EQ(data.getCfgPage(kCfgPageTypeExtended, kCfgExtPageTypeSasPhy, 1, 2, 0, &page, 1), 0);
    EXPECT_EQ(sim.lengths(kOpSasConfigPage), (std::vector<unsigned>{35, 28 + 31}));
    ASSERT_NE(page, nullptr);
    std::vector<u32> words(7);
    std::memcpy(words.data(), page + kCfgPageDataOffset, 28);
    EXPECT_EQ(words, counters(2));
    delete[] page;

    u8* none = nullptr;
    EXPECT_EQ(data.getCfgPage(kCfgPageTypeExtended, kCfgExtPageTypeSasPhy, 1, 2, 0, nullptr, 1), -1);
    EXPECT_EQ(data.getCfgPage(kCfgPageTypeExtended, kCfgExtPageTypeSasPhy, 1, 2, 0, &none, 0), -1);
    EXPECT_EQ(data.getCfgPage(kCfgPageTypeExtended, kCfgExtPageTypeSasPhy, 1, 7, 0, &none, 1), 3)
        << "no phy 7: the head read's status";
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(sim.lengths(kOpSasConfigPage), (std::vector<unsigned>{35, 59, 35}));
}

TEST(AdapterCfgPages, VariableLengthPageFollowsItsEntryCount) {
    struct Case {
        unsigned entries;
        std::vector<unsigned> lengths;
        u32 pageLength;
    } cases[] = {
        {0, {79}, 48},
        {1, {79}, 48},
        {3, {79, 3 * 20 + 59}, 3 * 20 + 28},
        {12, {79, 12 * 20 + 59}, 12 * 20 + 28}, // its page length byte keeps the low 8 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        Json bytes = Json::array();
        for (unsigned i = 0; i < 28 + 20 * (c.entries < 2 ? 1 : c.entries); ++i) {
            bytes.push_back(i == 24 ? c.entries : (i * 7) & 0xFF);
        }
        Json pages = Json::array({{{"type", 0x0F}, {"number", 8}, {"address", 1}, {"data", bytes}}});
        SimMachine sim("\"cfgPages\": " + pages.dump());
        AdapterDataZed data(sim.controller());
        u8* page = nullptr;
        u32 length = 0;
        ASSERT_EQ(data.getCfgPageVarLen(0x0F, 0, 8, 1, 1, &page, &length), 0);
        EXPECT_EQ(sim.lengths(kOpSasConfigPage), c.lengths);
        EXPECT_EQ(length, c.pageLength);
        ASSERT_NE(page, nullptr);
        std::vector<u8> all = bytes.get<std::vector<u8>>();
        EXPECT_EQ(std::vector<u8>(page, page + length), std::vector<u8>(all.begin(), all.begin() + length));
        delete[] page;
    }
    SimMachine sim;
    AdapterDataZed data(sim.controller());
    u8* page = nullptr;
    u32 length = 0;
    EXPECT_EQ(data.getCfgPageVarLen(0x0F, 0, 7, 1, 1, &page, &length), -1) << "only page 8";
    EXPECT_EQ(data.getCfgPageVarLen(0x0F, 0, 8, 1, 1, nullptr, &length), -1);
    EXPECT_EQ(data.getCfgPageVarLen(0x0F, 0, 8, 1, 1, &page, nullptr), -1);
    EXPECT_EQ(sim.count(kOpSasConfigPage), 0);
    EXPECT_EQ(data.getCfgPageVarLen(0x0F, 0, 8, 1, 1, &page, &length), 3) << "no such page";
    EXPECT_EQ(page, nullptr);
}

TEST(AdapterCfgPages, WriteCarriesThePageAfterTheHead) {
    SimMachine sim;
    AdapterDataZed data(sim.controller());
    std::vector<u8> bytes = {1, 2, 3, 4, 5, 250, 7, 8, 9, 10};
    u8* in = bytes.data();
    u32 length = u32(bytes.size());
    ASSERT_EQ(data.setCfgPage(9, 0, 8, 2, 1, &in, &length), 0);
    EXPECT_EQ(sim.lengths(kOpSasConfigPage), std::vector<unsigned>{10 + 31});
    Json stored = sim.readState()["controllers"][0]["cfgPages"][0];
    EXPECT_EQ(stored["address"], 2);
    EXPECT_EQ(stored["data"].get<std::vector<u8>>(), bytes);

    u8* none = nullptr;
    EXPECT_EQ(data.setCfgPage(8, 0, 8, 2, 1, &in, &length), -1) << "only page type 9";
    EXPECT_EQ(data.setCfgPage(9, 0, 7, 2, 1, &in, &length), -1) << "only page 8";
    EXPECT_EQ(data.setCfgPage(9, 0, 8, 2, 1, &none, &length), -1);
    EXPECT_EQ(data.setCfgPage(9, 0, 8, 2, 1, nullptr, &length), -1);
    EXPECT_EQ(data.setCfgPage(9, 0, 8, 2, 1, &in, nullptr), -1);
    EXPECT_EQ(sim.count(kOpSasConfigPage), 1);
}
