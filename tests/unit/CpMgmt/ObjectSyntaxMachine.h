// The object syntax's command state set up by hand for controller 0 of the default machine, with the
// command's object list filled by the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CpMgmt/CpController.h"
#include "CpMgmt/ObCliRootCp.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/json/Output.h"
#include "parsers/PlainParsedObject.h"
#include "raid/RaidManager.h"
#include "support/SimHarness.h"

namespace cpmgmttest {

PLAIN_PARSED_OBJECT(MachineParsedObject);

class ObjectSyntaxMachineTest : public testsupport::SimTest {
protected:
    // The dispatcher copies the shared containers, which the writer set-up creates.
    ObjectSyntaxMachineTest() : ready((initWriters(), true)) {}

    void SetUp() override {
        useFixture("default-machine.json");
        std::vector<Controller*> controllers = discoverControllers();
        ASSERT_FALSE(controllers.empty());
        controllers[0]->getControllerId()->setIndex(0);
        unit = new CpController(controllers[0], new MachineParsedObject(TOKEN_SHOW, 0));
        manager = RaidManager::getInstance(controllers[0]);
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->refresh(), 0);
        ObCliRootCp::raidManager = manager;
        ObCliRootCp::cpController = unit;
        ObCliRootCp::controllerNumber = 0;
        ObCliRootCp::noController = 0;
        ObCliRootCp::statusCode = 0;
        ObCliRootCp::statusText.clear();
        ObCliRootCp::operationName.clear();
        ObCliRootCp::showDetailedAlways = 0;
        sharedDetailedStatus()->Clear();
        sharedResponseData()->Clear();
        sharedResponseArray()->Clear();
        setOutputMode(OUTPUT_MODE_JSON);
    }
    void TearDown() override {
        for (KeyValue* entry : entries) {
            delete entry;
        }
        ObCliRootCp::raidManager = nullptr;
        ObCliRootCp::cpController = nullptr;
        ObCliRootCp::operationName.clear();
        delete unit;
        setOutputMode(OUTPUT_MODE_TEXT);
        testsupport::SimTest::TearDown();
    }
    void add(u16 key, const std::string& value, ObjectMark mark = ObjectMark::NONE) {
        entries.push_back(new KeyValue(key, value, mark));
        command.getObjectList()->push_back(entries.back());
    }
    // The grammar's entries for "all" of a kind and for a drive without enclosure.
    void addAll(u16 key) { add(key, "581", ObjectMark::ALL); }
    void addNoEnclosure() { add(TOKEN_OBJ_ENCLOSURE, "65535", ObjectMark::NO_ENCLOSURE); }

    bool ready;
    CmdObject command;
    std::vector<KeyValue*> entries;
    CpController* unit = nullptr;
    RaidManager* manager = nullptr;
};

} // namespace cpmgmttest
