// -PDHSP -Set on the simulated default machine: the spare record the simulator takes (dedicated arrays,
// revertible and enclosure-affinity bits), and the refusals that send no record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/drives/PdHspCp.h"
#include "CpMgmt/CpController.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/drives/PdHspParser.h"
#include "raid/RaidManager.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

namespace {

using testsupport::Json;

class HotSpareCpTest : public testsupport::SimTest {
protected:
    // The parser registers itself in its own file; making one links that file into this test.
    HotSpareCpTest() { delete PdHspParser::create(TOKEN_PDHSP); }
    void TearDown() override {
        delete unit;
        testsupport::SimTest::TearDown();
    }
    // Runs the command line on a fresh default machine, edited first when asked: the result.
    int run(const std::string& line, std::function<void(Json& controller)> edit = nullptr) {
        delete unit;
        unit = nullptr;
        RaidManager::releaseAll();
        useFixture("default-machine.json");
        if (edit) {
            Json doc = readState();
            edit(doc["controllers"][0]);
            writeState(doc);
        }
        std::vector<Controller*> controllers = discoverControllers();
        EXPECT_FALSE(controllers.empty());
        if (controllers.empty()) {
            return -2;
        }
        controllers[0]->getControllerId()->setIndex(0);
        fwtest::ParsedLine parsed(line);
        EXPECT_NE(parsed.objects, nullptr) << line;
        if (parsed.objects == nullptr || parsed.objects->size() != 1) {
            return -2;
        }
        unit = new CpController(controllers[0], parsed.objects->get(0)->clone());
        unitRaidManager(unit)->refresh();
        clearTrace();
        PdHspCp processor;
        testing::internal::CaptureStdout();
        const int result = processor.process(unit, unit->getParsedObject());
        printed = testing::internal::GetCapturedStdout();
        return result;
    }
    // The spare entry of the drive in the state; null when it is no spare.
    Json spareOf(unsigned deviceId) {
        const Json state = readState();
        for (const Json& spare : state["controllers"][0]["spares"]) {
            if (spare["deviceId"].get<unsigned>() == deviceId) {
                return spare;
            }
        }
        return Json();
    }

    CpController* unit = nullptr;
    std::string printed;
};

TEST_F(HotSpareCpTest, RecordCarriesTheAskedRole) {
    const struct {
        const char* line;
        std::vector<unsigned> arrays; // empty: a global spare
        bool revertible, affinity;
    } cases[] = {
        {"-PDHSP -Set -PhysDrv[252:6] -a0", {}, true, false},
        {"-PDHSP -Set -Dedicated -Array1 -PhysDrv[252:6] -a0", {1}, true, false},
        {"-PDHSP -Set -Dedicated -Array1,0 -EnclAffinity -nonRevertible -PhysDrv[252:6] -a0", {1, 0}, false, true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run(c.line), 0) << c.line << printed;
        EXPECT_EQ(printed, "Adapter: 0: Set Physical Drive at EnclId-252 SlotId-6 as Hot Spare Success.\n");
        const Json spare = spareOf(14);
        ASSERT_FALSE(spare.is_null()) << c.line;
        EXPECT_EQ(spare.value("arrays", std::vector<unsigned>()), c.arrays) << c.line;
        EXPECT_EQ(spare.value("revertible", false), c.revertible) << c.line;
        EXPECT_EQ(spare.value("affinity", false), c.affinity) << c.line;
        EXPECT_EQ(count(kOpSpareMake), 1) << c.line;
    }
}

// Without revertible-spare support (information byte 1505 bit 2, operation bit 10) the bit stays clear.
TEST_F(HotSpareCpTest, RevertibleOnlyWhereSupported) {
    ASSERT_EQ(run("-PDHSP -Set -PhysDrv[252:6] -a0", [](Json& c) { c["info"]["adapterOps"] = "0x10700100"; }), 0)
        << printed;
    EXPECT_EQ(spareOf(14).value("revertible", true), false);
}

TEST_F(HotSpareCpTest, RefusalsSendNoRecord) {
    const struct {
        const char* line;
        int result;
        const char* text;
    } cases[] = {
        {"-PDHSP -Set -PhysDrv[252:0] -a0", PdHspCp::kConfiguredDrive,
         "Adapter #0: Failed to Perform PD hotspare Operation.\n"},
        {"-PDHSP -Set -Dedicated -Array2 -PhysDrv[252:6] -a0", PdHspCp::kNoSuchArray,
         "Adapter #0: Failed to Perform PD hotspare Operation.\n"},
        {"-PDHSP -Set -PhysDrv[252:12] -a0", PdHspCp::kNoDisk,
         "Adapter 0: Device at Enclosure - 252, Slot - 12 is not found.\n"},
        {"-PDHSP -Set -Dedicated -Array0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0 -PhysDrv[252:6] -a0", -1,
         "Adapter #0: Failed to Perform PD hotspare Operation.\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.line), c.result) << c.line;
        EXPECT_EQ(printed, c.text) << c.line;
        EXPECT_EQ(count(kOpSpareMake), 0) << c.line;
        EXPECT_TRUE(spareOf(14).is_null()) << c.line;
    }
}

} // namespace
