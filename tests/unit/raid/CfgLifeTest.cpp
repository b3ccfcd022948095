// Deleting virtual drives, clearing the configuration, importing and clearing foreign configurations and
// rewriting the association list, through the configuration manager against the simulator.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "wire/FwOpcodes.h"
#include "fwdata/config/RmDataZed.h"
#include "wire/blocks/ConfigData.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RmCfg.h"
#include "support/SimHarness.h"

using testsupport::Json;
using testsupport::SimMachine;
using testsupport::drives;
using testsupport::enclosure;

namespace {

// Drives 8..15; VD 0 over array 0 (8, 9), VD 2 (seq 5) over array 1 (10, 11) with a dedicated spare 12;
// a global spare 13; an SSD-cache VD 4 over array 2 (14) associated with VD 0.
std::string configured(bool cacheAssociated) {
    return enclosure() + ", \"info\": {\"adapterOps\": \"0x00400000\"}, \"drives\": [" + drives(8, 8) +
           "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}, {\"ref\": 1, \"drives\": [10, 11]},"
           " {\"ref\": 2, \"drives\": [14]}],"
           " \"vds\": [{\"targetId\": 0, \"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 100}],"
           " \"associations\": [4]},"
           " {\"targetId\": 2, \"seq\": 5, \"raidLevel\": 1, \"spans\": [{\"array\": 1, \"blocks\": 100}]},"
           " {\"targetId\": 4, \"ssdCache\": true, \"raidLevel\": 0, \"spans\": [{\"array\": 2, \"blocks\": 50}],"
           " \"associations\": " +
           std::string(cacheAssociated ? "[0]" : "[]") +
           "}],"
           " \"spares\": [{\"deviceId\": 12, \"arrays\": [1]}, {\"deviceId\": 13}]";
}

const Json& ctrlOf(const Json& state) {
    return state["controllers"][0];
}

const Json* driveOf(const Json& state, int deviceId) {
    for (const Json& d : ctrlOf(state)["drives"]) {
        if (d["deviceId"] == deviceId) {
            return &d;
        }
    }
    return nullptr;
}

std::vector<int> idsOf(const Json& items, const char* key) {
    std::vector<int> out;
    for (const Json& e : items) {
        out.push_back(e[key].get<int>());
    }
    return out;
}

// The state apart from the fault entries (which count their packets).
Json withoutFaults(const std::string& text) {
    Json state = Json::parse(text);
    state.erase("faults");
    return state;
}

// A drive that left the configuration: no explicit state, sequence number advanced from 1.
void expectReleased(const Json& state, std::initializer_list<int> ids) {
    for (int id : ids) {
        const Json* d = driveOf(state, id);
        ASSERT_NE(d, nullptr) << id;
        EXPECT_FALSE(d->contains("state")) << id;
        EXPECT_EQ(d->value("seq", 1), 2) << id;
    }
}

} // namespace

TEST(VdDelete, SendsTheListEntryReferenceAndTakesTheUnusedArrayAndItsSpare) {
    SimMachine sim(configured(false));
    VdIdZed id(0, 2, 0xFFFF);
    ASSERT_EQ(sim.rm()->deleteVd(&id, 0, 1), 0);
    // target id 2, reserved 0, sequence 5; byte 4 = the option
    EXPECT_EQ(sim.fields(kOpLdDelete, "mbox"), std::vector<std::string>{"020005000100000000000000"});
    Json state = sim.readState();
    EXPECT_EQ(idsOf(ctrlOf(state)["vds"], "targetId"), (std::vector<int>{0, 4}));
    EXPECT_EQ(idsOf(ctrlOf(state)["arrays"], "ref"), (std::vector<int>{0, 2}));
    EXPECT_EQ(idsOf(ctrlOf(state)["spares"], "deviceId"), (std::vector<int>{13}));
    expectReleased(state, {10, 11, 12});
    EXPECT_EQ(driveOf(state, 8)->value("seq", 1), 1);
}

TEST(VdDelete, DropsTheDeletedDriveFromOtherAssociations) {
    SimMachine sim(configured(true));
    VdIdZed id(0, 4, 0xFFFF);
    ASSERT_EQ(sim.rm()->deleteVd(&id, 1, 0), 0);
    Json state = sim.readState();
    EXPECT_TRUE(ctrlOf(state)["vds"][0]["associations"].empty());
    expectReleased(state, {14});
}

TEST(VdDelete, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        int targetId;
        std::string faults;
        int status;
        int sent;
    };
    const Case cases[] = {
        {"not in the list", 3, "", -1, 0},
        {"firmware refusal", 2, testsupport::statusFault(kOpLdDelete, 0x0C), 0x0C, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimMachine sim(configured(false), c.faults);
        std::string before = sim.state();
        VdIdZed id(0, u16(c.targetId), 0xFFFF);
        EXPECT_EQ(sim.rm()->deleteVd(&id, 0, 0), c.status);
        EXPECT_EQ(sim.count(kOpLdDelete), c.sent);
        EXPECT_EQ(withoutFaults(sim.state()), withoutFaults(before));
    }
    SimMachine sim(configured(false));
    EXPECT_EQ(sim.rm()->deleteVd(nullptr, 0, 0), -1);
}

TEST(VdDelete, SimulatorRefusesAStaleSequenceNumber) {
    SimMachine sim(configured(false));
    std::string before = sim.state();
    // target 2 with sequence 4 (the drive has 5)
    EXPECT_EQ(sim.dcmd(0, kOpLdDelete, 0, nullptr, 0, 0x00040002u), kFwStatusSeqNumMismatch);
    EXPECT_EQ(sim.state(), before);
}

TEST(ConfigClear, ForceDecidesWhileCachedDataIsPresent) {
    struct Case {
        bool associated;
        u8 force;
        int status;
    };
    const Case cases[] = {{true, 0, 0x66}, {true, 1, 0}, {false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "associated " << c.associated << " force " << int(c.force));
        SimMachine sim(configured(c.associated));
        std::string before = sim.state();
        EXPECT_EQ(sim.rm()->clearConfig(c.force), c.status);
        EXPECT_EQ(sim.fields(kOpConfigClear, "mbox"),
                  std::vector<std::string>{c.force ? "010000000000000000000000" : "000000000000000000000000"});
        if (c.status != 0) {
            EXPECT_EQ(sim.state(), before);
            continue;
        }
        Json state = sim.readState();
        EXPECT_TRUE(ctrlOf(state)["arrays"].empty());
        EXPECT_TRUE(ctrlOf(state)["vds"].empty());
        EXPECT_TRUE(ctrlOf(state)["spares"].empty());
        expectReleased(state, {8, 9, 10, 11, 12, 13, 14});
        EXPECT_EQ(driveOf(state, 15)->value("seq", 1), 1);
    }
}

namespace {

// Drives 8..13: VD 0 over array 0 (8, 9) of the controller; foreign configuration 0 with array 0 (10) and
// VD 0; foreign configuration 1 with array 0 (11, 12), VD 1 and a dedicated spare 13; drive 14 foreign but
// in no foreign array.
std::string withForeign(int maxVds = 64) {
    return enclosure() + ", \"info\": {\"adapterOps\": \"0x00400000\", \"maxVdCount\": " +
           std::to_string(maxVds) + "}, \"drives\": [" + drives(8, 2) + ", " +
           drives(10, 4, "\"foreign\": true") + ", " + testsupport::drive(14, 6, "\"foreign\": true, \"allowedOps\": 0") +
           "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}],"
           " \"vds\": [{\"targetId\": 0, \"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 100}]}],"
           " \"foreign\": {\"configs\": ["
           "{\"arrays\": [{\"ref\": 0, \"drives\": [10]}],"
           " \"vds\": [{\"targetId\": 0, \"raidLevel\": 0, \"spans\": [{\"array\": 0, \"blocks\": 10}]}]},"
           "{\"arrays\": [{\"ref\": 0, \"drives\": [11, 12]}],"
           " \"vds\": [{\"targetId\": 1, \"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 10}]}],"
           " \"spares\": [{\"deviceId\": 13, \"arrays\": [0]}]}]}";
}

} // namespace

TEST(ForeignImport, NumbersAndMovesTheChosenConfigurations) {
    struct Case {
        u8 index;
        std::vector<int> refs;
        std::vector<int> targets;
        std::vector<int> imported;
        int left;
    };
    const Case cases[] = {
        {1, {0, 1}, {0, 1}, {11, 12, 13}, 1},
        {255, {0, 1, 2}, {0, 1, 2}, {10, 11, 12, 13}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.index));
        SimMachine sim(withForeign());
        ASSERT_EQ(sim.rm()->getRmData()->importForeignCfg(c.index), 0);
        Json state = sim.readState();
        const Json& ctrl = ctrlOf(state);
        EXPECT_EQ(idsOf(ctrl["arrays"], "ref"), c.refs);
        EXPECT_EQ(idsOf(ctrl["vds"], "targetId"), c.targets);
        EXPECT_EQ(ctrl["foreign"]["configs"].size(), size_t(c.left));
        for (int id : c.imported) {
            EXPECT_FALSE(driveOf(state, id)->contains("foreign")) << id;
            EXPECT_EQ(driveOf(state, id)->value("seq", 1), 2) << id;
        }
        // the spans and the dedicated spare follow the new array reference
        EXPECT_EQ(ctrl["vds"].back()["spans"][0]["array"], c.refs.back());
        if (c.index == 1) {
            EXPECT_EQ(ctrl["spares"][0]["arrays"], Json::array({1}));
            EXPECT_TRUE(driveOf(state, 10)->value("foreign", false));
        }
    }
}

TEST(ForeignImport, AfterImportReadShowsTheNewNumbersAndNoFreeTargetId) {
    SimMachine sim(withForeign(2));
    RmCfg* cfg = nullptr;
    ASSERT_EQ(sim.rm()->getRmData()->getForeignCfg(&cfg, 0xFF, 1), 0);
    ASSERT_NE(cfg, nullptr);
    delete cfg;
    std::vector<uint8_t> data(4096, 0);
    ASSERT_EQ(sim.dcmd(0, kOpForeignConfigAfterImportRead, 2, data.data(), u32(data.size()), 0xFF), 0);
    ConfigHead header;
    std::memcpy(&header, data.data(), sizeof header);
    ASSERT_EQ(header.ldCount, 2);
    const u32 lds = kConfigHeaderSize + header.arrayCount * kArrayRecordSize;
    EXPECT_EQ(data[lds], 1);                    // the lowest free target id
    EXPECT_EQ(data[lds + kLdRecordSize], 0xFF); // none left below maxVdCount 2
    std::string before = sim.state();
    EXPECT_EQ(sim.rm()->getRmData()->importForeignCfg(0xFF), kFwStatusInvalidArgs);
    EXPECT_EQ(sim.state(), before);
}

TEST(ForeignConfigs, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::string faults;
        bool import;
        u8 index;
        int status;
        int sent;
    };
    const Case cases[] = {
        {"import bad index", "", true, 2, 0x0C, 1},
        {"import refused", testsupport::statusFault(kOpForeignConfigImport, 0x03), true, 0, 0x03, 1},
        {"clear index at the count", "", false, 2, -1, 0},
        {"clear with a failed count", testsupport::statusFault(kOpForeignSummaryRead, 0x01), false, 0, -1, 0},
        {"clear refused", testsupport::statusFault(kOpForeignConfigClear, 0x03), false, 0, 0x03, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimMachine sim(withForeign(), c.faults);
        std::string before = sim.state();
        RmData* data = sim.rm()->getRmData();
        EXPECT_EQ(c.import ? data->importForeignCfg(c.index) : data->clearForeignConfig(c.index), c.status);
        EXPECT_EQ(sim.count(c.import ? kOpForeignConfigImport : kOpForeignConfigClear), c.sent);
        EXPECT_EQ(withoutFaults(sim.state()), withoutFaults(before));
    }
}

// Another run changed foreign configuration 1 (one array, one virtual drive, one spare: 616 bytes)
// between the two reads of it: both are read again and the configuration is read as it is.
TEST(ForeignConfigs, ChangedBetweenTheReadsIsReadAgain) {
    struct Case {
        const char* name;
        std::string secondAnswer; // patches of the second answer's header
    };
    const Case cases[] = {
        {"one virtual drive more", "{\"offset\": 8, \"value\": 2, \"width\": 2}"},
        {"nothing foreign left", "{\"offset\": 4, \"value\": 0, \"width\": 2}, {\"offset\": 8, \"value\": 0, "
                                 "\"width\": 2}, {\"offset\": 12, \"value\": 0, \"width\": 2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimMachine sim(withForeign(), "{\"opcode\": " + std::to_string(kOpForeignConfigRead) +
                                          ", \"mbox\": {\"0\": 1}, \"nth\": 2, \"patch\": [" + c.secondAnswer +
                                          "]}");
        RmCfg* cfg = nullptr;
        ASSERT_EQ(sim.rm()->getRmData()->getForeignCfg(&cfg, 1, 0), 0);
        ASSERT_NE(cfg, nullptr);
        ASSERT_NE(cfg->getVdList(), nullptr);
        ASSERT_NE(cfg->getArrayList(), nullptr);
        EXPECT_EQ(cfg->getVdList()->size(), 1u);
        EXPECT_EQ(cfg->getArrayList()->size(), 1u);
        delete cfg;
        EXPECT_EQ(sim.lengths(kOpForeignConfigRead), (std::vector<unsigned>{616, 616, 616, 616}));
    }
}

TEST(ForeignConfigs, ClearMovesLaterConfigurationsDownAndUnmarksItsDrives) {
    SimMachine sim(withForeign());
    ASSERT_EQ(sim.rm()->clearForeignConfig(0), 0);
    Json state = sim.readState();
    const Json& configs = ctrlOf(state)["foreign"]["configs"];
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0]["arrays"][0]["drives"], Json::array({11, 12}));
    EXPECT_FALSE(driveOf(state, 10)->contains("foreign"));
    EXPECT_TRUE(driveOf(state, 11)->value("foreign", false));
    EXPECT_EQ(driveOf(state, 10)->value("seq", 1), 1);
}

TEST(ForeignConfigs, DrivesOutsideEveryForeignArray) {
    SimMachine sim(withForeign());
    ArrayList<PhysicalDevice*> list(4);
    ASSERT_EQ(sim.rm()->getForeignPds(&list), 0);
    ASSERT_EQ(list.size(), 1u);
    u16 id = 0;
    list.get(0)->getDeviceId(&id);
    EXPECT_EQ(id, 14);

    SimMachine none(configured(false));
    ArrayList<PhysicalDevice*> empty(4);
    EXPECT_EQ(none.rm()->getForeignPds(&empty), 0);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(none.rm()->getForeignPds(nullptr), -1);
}

TEST(LdAssociation, AddsAndRemovesOneIdWithOneWrite) {
    SimMachine sim(configured(true));
    RmData* data = sim.rm()->getRmData();
    ASSERT_EQ(data->setLdAssoc(2, 1), 0);
    ASSERT_EQ(data->setLdAssoc(2, 1), 0); // already there: no write
    EXPECT_EQ(sim.lengths(kOpLdAssocListWrite), std::vector<unsigned>{24});
    EXPECT_EQ(sim.fields(kOpLdAssocListWrite, "mbox"), std::vector<std::string>{"FF0000000000000000000000"});
    EXPECT_EQ(ctrlOf(sim.readState())["vds"][2]["associations"], Json::array({0, 2}));
    ASSERT_EQ(data->setLdAssoc(0, 0), 0);
    ASSERT_EQ(data->setLdAssoc(0, 0), 0);
    EXPECT_EQ(sim.lengths(kOpLdAssocListWrite), (std::vector<unsigned>{24, 12}));
    EXPECT_EQ(ctrlOf(sim.readState())["vds"][2]["associations"], Json::array({2}));
}
