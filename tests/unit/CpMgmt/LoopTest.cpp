// The controller command loop over adapters and controllers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpControllerMgmt.h"
#include "CpMgmt/CpFactory.h"
#include "CpMgmt/CpSubFactory.h"
#include "CpMgmt/ObCliRootCp.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/Scanner.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/KarvoManager.h"
#include "core/json/Output.h"
#include "parsers/PlainParsedObject.h"
#include "support/SimHarness.h"

namespace {

// Token ids no processor of the system serves.
const u16 kRecordId = 248;
// This id belongs to the sub-command registry that object syntax uses, while the one above is a
// command id of the legacy registry.
const u16 kObjectSubId = 49;

PLAIN_PARSED_OBJECT(TestParsedObject);

// Which adapters the test processor ran for, the result it gives per adapter, and the adapters where it
// refuses its change and goes on.
std::vector<int> ran;
// Adapters without an entry succeed with 0.
std::map<int, int> failures;
std::set<int> refusals;

// The factory creates the processors, so a test has no access to an instance. What ran and what
// should happen is therefore kept in the globals above.
class RecordingCp : public CommandProcessor {
public:
    int process(CpController* unit, ParsedObject* parsed) override {
        // A unit without controller is recorded as ADAPTER_NONE, so a test can tell it from a run
        // on a real adapter.
        int adapter = unit->getController() ? parsed->getAdapter() : ADAPTER_NONE;
        ran.push_back(adapter);
        // Noting a refusal does not touch the result, which is chosen separately below. An adapter
        // can thus refuse its change and still return 0.
        if (refusals.count(adapter)) {
            noteRefusedChange();
        }
        // Looking with count first keeps the map from gaining an entry for each adapter that ran.
        return failures.count(adapter) ? failures[adapter] : 0;
    }
    static CommandProcessor* create(unsigned short) { return new RecordingCp(); }
};

// Delegating to the legacy recorder puts runs of both syntaxes into the same globals, so the tests
// compare them the same way.
class RecordingSubCp : public ObCliRootCp {
public:
    explicit RecordingSubCp(unsigned short id) : ObCliRootCp(id) {}
    static CommandProcessor* create(unsigned short id) { return new RecordingSubCp(id); }
    int process(CpController* unit, ParsedObject* parsed) override {
        return RecordingCp().process(unit, parsed);
    }
};

// A processor that needs a second pass; the passes count its runs.
const u16 kTwoPassId = 245;
int passes = 0;

class TwoPassCp : public CommandProcessor {
public:
    // The first two runs return 0. A third would return 3 - 2 = 1, so a loop that ran once too
    // often would show in the result.
    int process(CpController*, ParsedObject*) override { return ++passes == 1 ? 0 : passes - 2; }
    bool isDone() override { return passes >= 2; }
    static CommandProcessor* create(unsigned short) { return new TwoPassCp(); }
};

class LoopTest : public testsupport::SimTest {
protected:
    // The registries are singletons that outlive a test, so one registration serves the whole
    // suite.
    static void SetUpTestSuite() {
        CpFactory::getInstance()->registerCreator(kRecordId,
                                                  makeFunctor((CpCreator*)nullptr, &RecordingCp::create));
        CpFactory::getInstance()->registerCreator(kTwoPassId,
                                                  makeFunctor((CpCreator*)nullptr, &TwoPassCp::create));
        CpSubFactory::getInstance()->registerCreator(
            kObjectSubId, makeFunctor((CpCreator*)nullptr, &RecordingSubCp::create));
    }
    void SetUp() override {
        initWriters();
        ran.clear();
        failures.clear();
        refusals.clear();
        // Called for its effect: taking the note removes it, so a refusal left by an earlier test
        // cannot show up in this one.
        takeRefusedChange();
        objectSyntaxMode = 0;
        setOutputMode(OUTPUT_MODE_TEXT);
    }
    void TearDown() override {
        objectSyntaxMode = 0;
        setOutputMode(OUTPUT_MODE_TEXT);
        testsupport::SimTest::TearDown();
    }
    // Runs legacy parsed objects of the test command for the given adapters.
    int runLegacy(std::initializer_list<int> adapters, std::string* out) {
        // The list and its objects are handed to execute and not used here again.
        ArrayList<ParsedObject*>* list = new ArrayList<ParsedObject*>(4);
        for (int a : adapters) {
            list->add(new TestParsedObject(kRecordId, u8(a)));
        }
        testing::internal::CaptureStdout();
        int result = CpControllerMgmt::getInstance()->execute(list);
        *out = testing::internal::GetCapturedStdout();
        return result;
    }
    // The local command is a template: each controller in the list gets its own command made from
    // it. The object-syntax mode stays on after the call, so a test that needs both syntaxes runs
    // the legacy line first.
    int runObject(std::initializer_list<int> controllers, std::string* out) {
        objectSyntaxMode = 1;
        CmdObject command;
        command.setCommandId(TOKEN_SHOW);
        command.setSubCommandId(kObjectSubId);
        command.setObjectSyntax(1);
        ArrayList<ParsedObject*>* list = new ArrayList<ParsedObject*>(4);
        for (int c : controllers) {
            list->add(new CmdObject(&command, u8(c)));
        }
        testing::internal::CaptureStdout();
        int result = CpControllerMgmt::getInstance()->execute(list);
        *out = testing::internal::GetCapturedStdout();
        return result;
    }
};

} // namespace

// With explicitly listed adapters a failing one does not stop the rest, and the first failure in
// the order of the list becomes the result.
TEST_F(LoopTest, ALegacyLineForSeveralAdaptersFailsAsItsFirstFailingAdapter) {
    useFixture("three-controllers.json");
    failures[0] = 7;
    std::string out;
    // A later success does not hide the failure; every listed adapter still runs.
    EXPECT_EQ(runLegacy({0, 1}, &out), 7);
    EXPECT_EQ(ran, std::vector<int>({0, 1}));
    failures[1] = 9;
    ran.clear();
    EXPECT_EQ(runLegacy({0, 1}, &out), 7);
    EXPECT_EQ(ran, std::vector<int>({0, 1}));
    ran.clear();
    // Adapter 1 is listed first, so its 9 wins over the 7 of adapter 0. The order given counts,
    // not the adapter number.
    EXPECT_EQ(runLegacy({1, 0}, &out), 9);
    // Now adapter 0 succeeds again, so the result comes from the middle of the list, and adapter 2
    // after it still runs.
    failures.erase(0);
    ran.clear();
    EXPECT_EQ(runLegacy({0, 1, 2}, &out), 9);
    EXPECT_EQ(ran, std::vector<int>({0, 1, 2}));
    // A missing adapter after a failure stops the line; the failure stays its result.
    ran.clear();
    EXPECT_EQ(runLegacy({1, 7, 0}, &out), 9);
    EXPECT_EQ(ran, std::vector<int>({1}));
}

// Adapter 7 does not exist. Adapter 0 has already run by then, adapter 1 never does, and the line
// ends with -1. A missing adapter is thus harder than a failing one, after which the list
// continues.
TEST_F(LoopTest, MissingAdapterStopsALegacyLine) {
    useFixture("framework-two-controllers.json");
    std::string out;
    EXPECT_EQ(runLegacy({0, 7, 1}, &out), -1);
    EXPECT_EQ(ran, std::vector<int>({0}));
    EXPECT_EQ(out, "User specified controller is not present.\nFailed to get CpController object.\n");
    ran.clear();
    EXPECT_EQ(runLegacy({5}, &out), -1);
    EXPECT_EQ(out, "User specified controller is not present.\nFailed to get CpController object.\n");
}

// ADAPTER_ALL in legacy syntax ends at the failing adapter 1, unlike a list of explicit numbers.
// Object syntax visits all three and returns 0, even though the same failure is still set.
TEST_F(LoopTest, AllAdaptersStopAtAFailureInLegacyButNotInObjectSyntax) {
    useFixture("three-controllers.json");
    failures[1] = 4;
    std::string out;
    EXPECT_EQ(runLegacy({ADAPTER_ALL}, &out), 4);
    EXPECT_EQ(ran, std::vector<int>({0, 1}));
    ran.clear();
    EXPECT_EQ(runObject({ADAPTER_ALL}, &out), 0);
    EXPECT_EQ(ran, std::vector<int>({0, 1, 2}));
}

TEST_F(LoopTest, ARefusedChangeLetsTheOtherAdaptersRunAndIsKeptForTheExit) {
    useFixture("three-controllers.json");
    refusals = {0};
    std::string out;
    EXPECT_EQ(runLegacy({ADAPTER_ALL}, &out), 0);
    EXPECT_EQ(ran, std::vector<int>({0, 1, 2}));
    // The loop's result stays 0 and the refusal waits in the note, here as -1, the value noted
    // when none is given.
    EXPECT_EQ(takeRefusedChange(), -1);
    // A note left from before the line is not the line's own.
    refusals.clear();
    ran.clear();
    // The 5 is noted before the line starts. Reading 0 afterwards shows that execute discards an
    // old note at its beginning.
    noteRefusedChange(5);
    EXPECT_EQ(runLegacy({0, 1}, &out), 0);
    EXPECT_EQ(ran, std::vector<int>({0, 1}));
    EXPECT_EQ(takeRefusedChange(), 0);
}

// The second of three controllers is unusable and gets no number. The usable ones are 0 and 1, so
// adapter 1 is the third entry of the machine and ADAPTER_ALL runs twice.
TEST_F(LoopTest, ControllersAreNumberedInDiscoveryOrderSkippingUnusableOnes) {
    useFixture("three-controllers-second-invalid.json");
    std::string out;
    EXPECT_EQ(runLegacy({1}, &out), 0);
    EXPECT_EQ(ran, std::vector<int>({1}));
    ran.clear();
    EXPECT_EQ(runLegacy({ADAPTER_ALL}, &out), 0);
    EXPECT_EQ(ran, std::vector<int>({0, 1}));
}

// Asking for a numbered adapter reports what is missing. ADAPTER_ALL returns the same -1 but
// prints nothing, so a caller learns of it from the result alone.
TEST_F(LoopTest, NoControllerInTheMachine) {
    useFixture("no-controllers.json");
    std::string out;
    EXPECT_EQ(runLegacy({0}, &out), -1);
    EXPECT_EQ(out, "ERROR:Could not detect controller.\nFailed to get ControllerId List.\n"
                   "Failed to get CpController object.\n");
    EXPECT_EQ(runLegacy({ADAPTER_ALL}, &out), -1);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(ran.empty());
}

// Version and help run without their controller: no missing-controller report, whatever processor
// serves them.
TEST_F(LoopTest, NoControllerCommandsRunWithoutTheirController) {
    struct Case {
        const char* state;
        u8 adapter;
    };
    // The two ways to lack a controller: a machine that has none, and a machine that does not have
    // number 5.
    const Case cases[] = {{"no-controllers.json", 0}, {"default-machine.json", 5}};
    for (const Case& c : cases) {
        for (u16 id : {u16(TOKEN_APPVERSION), u16(TOKEN_HELP), u16(TOKEN_HELP_SHT), u16(TOKEN_Q_MARK)}) {
            useFixture(c.state);
            ArrayList<ParsedObject*>* list = new ArrayList<ParsedObject*>(1);
            list->add(new TestParsedObject(id, c.adapter));
            testing::internal::CaptureStdout();
            // The result is ignored on purpose, because it depends on the processor behind the id.
            // The test is about the missing-controller messages staying away.
            CpControllerMgmt::getInstance()->execute(list);
            std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(out.find("Could not detect controller"), std::string::npos) << c.state << " " << id;
            EXPECT_EQ(out.find("Failed to get"), std::string::npos) << c.state << " " << id;
            EXPECT_EQ(out.find("controller is not present"), std::string::npos) << c.state << " " << id;
        }
    }
}

// The missing controller 5 gets an envelope with its own number, and the line still returns 0.
// Controller 0 runs as usual.
TEST_F(LoopTest, ObjectSyntaxReportsMissingControllersAndGoesOn) {
    useFixture("default-machine.json");
    setOutputMode(OUTPUT_MODE_JSON);
    std::string out;
    EXPECT_EQ(runObject({0, 5}, &out), 0);
    EXPECT_EQ(ran, std::vector<int>({0}));
    EXPECT_NE(out.find("\"Description\" : \"Controller 5 not found\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"Controller\" : 5"), std::string::npos) << out;
    // Nothing in this test closes the frame, so the ending shows that execute does it once the
    // whole list is through.
    EXPECT_EQ(out.substr(out.size() - 5), "\n]\n}\n");
}

// The machine has a controller, but the empty trace shows that it was not contacted. The processor
// runs all the same, with a unit that has no controller.
TEST_F(LoopTest, UnitWithoutAdapterNeverDiscovers) {
    useFixture("default-machine.json");
    std::string out;
    EXPECT_EQ(runLegacy({ADAPTER_NONE}, &out), 0);
    EXPECT_EQ(ran, std::vector<int>({ADAPTER_NONE}));
    EXPECT_TRUE(trace().empty());
}

// The firmware asks for version 3 and the application offers 0, so the unit refuses with -1 and
// the processor is not reached.
TEST_F(LoopTest, ForwardCompatibilityStopsBeforeTheProcessor) {
    useFixture("framework-forward-compat.json");
    std::string out;
    EXPECT_EQ(runLegacy({0}, &out), -1);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(out, "Adapter #0: Please Update Application.\nFirmware Forward Compatibility Version:3\n"
                   "Application Forward Compatibility Version:0\n");
}

// The drive wording follows the OEM mode, the first byte of the private record; a unit without
// controller leaves it as it was.
TEST_F(LoopTest, OemModeChoosesTheDriveWording) {
    struct Case {
        const char* state;
        // The wording set before the run. In the first two rows it is the opposite of the expected
        // value, so the run itself must have changed it, once in each direction.
        u8 before;
        std::initializer_list<int> adapters;
        u8 expected;
    };
    const Case cases[] = {
        {"framework-oem-drive-wording.json", 0, {0}, 1},
        {"default-machine.json", 1, {0}, 0},
        {"framework-oem-drive-wording.json", 1, {ADAPTER_NONE}, 1},
        {"default-machine.json", 0, {ADAPTER_NONE}, 0},
    };
    for (const Case& c : cases) {
        useFixture(c.state);
        driveWording = c.before;
        std::string out;
        EXPECT_EQ(runLegacy(c.adapters, &out), 0) << c.state;
        EXPECT_EQ(driveWording, c.expected) << c.state << " adapter " << *c.adapters.begin();
    }
    // The wording is global and no set-up here resets it, so later tests would otherwise inherit
    // the last value.
    driveWording = 0;
}

TEST_F(LoopTest, FlashCommandsSkipTheRefreshAndTheChecks) {
    // An ordinary command stops on this machine with the forward compatibility message. Getting a
    // different answer below is what shows that the check was passed over.
    useFixture("framework-forward-compat.json");
    std::vector<Controller*> controllers = discoverControllers();
    ASSERT_FALSE(controllers.empty());
    for (u16 id : {u16(TOKEN_ADPFWFLASH), u16(TOKEN_ADPNVRAM), u16(TOKEN_TARN)}) {
        // The unit is executed directly, without the loop, so the output comes from the unit's own
        // steps.
        CpController unit(controllers[0], new TestParsedObject(id, 0));
        testing::internal::CaptureStdout();
        int result = unit.execute();
        std::string out = testing::internal::GetCapturedStdout();
        // No processor serves these ids here: the unit reaches the registry without the forward check.
        EXPECT_EQ(result, -1) << id;
        EXPECT_EQ(out, "Un-supported command\n") << id;
    }
}

TEST_F(LoopTest, OnlyTheRegisteredKindGetsAUnit) {
    useFixture("default-machine.json");
    std::vector<Controller*> controllers = discoverControllers();
    ASSERT_FALSE(controllers.empty());
    // The kinds have to be registered before create is called, since the factory finds the unit
    // class by the controller's kind.
    registerCpControllerKinds();
    CpController* unit =
        CpControllerFactory::getInstance()->create(controllers[0], new TestParsedObject(1, 0));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->kind(), 7);
    EXPECT_NE(dynamic_cast<VorSasHwrCpController*>(unit), nullptr);
    EXPECT_TRUE(unit->isDone());
    delete unit;
    // Without a controller there is no kind to look up, and the factory answers with null instead
    // of a unit.
    EXPECT_EQ(CpControllerFactory::getInstance()->create(nullptr, nullptr), nullptr);
}

// After the first pass the processor is not done, so the unit runs again, and the second pass ends
// it. Exactly two passes and a result of 0 mean that it neither stopped early nor ran a third
// time.
TEST_F(LoopTest, UnitsThatAreNotDoneRunAgain) {
    useFixture("default-machine.json");
    passes = 0;
    ArrayList<ParsedObject*>* list = new ArrayList<ParsedObject*>(1);
    list->add(new TestParsedObject(kTwoPassId, 0));
    EXPECT_EQ(CpControllerMgmt::getInstance()->execute(list), 0);
    EXPECT_EQ(passes, 2);
}

namespace {

// A controller of a kind no unit class serves.
class OtherKindController : public Controller {
public:
    // The kind is free to choose, so this class can pose both as a kind that has no unit and as
    // kind 7.
    explicit OtherKindController(u16 code) : Controller(&id), id(0), code(code) {}
    u16 kind() const override { return code; }
    const char* getDescription() const override { return "other"; }
    u8 getIndexOffset() const override { return 0; }
    const char* getName() const override { return "other"; }
    ~OtherKindController() override {}

private:
    ControllerId id;
    u16 code;
};

int replacedCreations = 0;

// Counts the call and then builds the usual unit, so the test can tell which creator ran and still
// gets a working unit.
CpController* replacementCreate(Controller* c, ParsedObject* p) {
    ++replacedCreations;
    return VorSasHwrCpController::create(c, p);
}

} // namespace

// The factory has creators by now, so null here means that none of them serves the kind, not that
// the registry is empty.
TEST(UnitFactoryTest, KindsWithoutAUnitClassGetNone) {
    registerCpControllerKinds();
    CpControllerFactory* factory = CpControllerFactory::getInstance();
    for (u16 kind : {0, 4, 11, 31, 40}) {
        OtherKindController controller(kind);
        TestParsedObject* parsed = new TestParsedObject(1, 0);
        EXPECT_EQ(factory->create(&controller, parsed), nullptr) << kind;
        // No unit was made to take the parsed object over, so it is still the test's to delete.
        delete parsed;
    }
}

TEST(UnitFactoryTest, ALaterCreatorReplacesTheEarlierOne) {
    registerCpControllerKinds();
    CpControllerFactory* factory = CpControllerFactory::getInstance();
    factory->registerCreator(7, makeFunctor((CpControllerCreator*)nullptr, &replacementCreate));
    OtherKindController controller(7);
    CpController* unit = factory->create(&controller, new TestParsedObject(1, 0));
    EXPECT_NE(unit, nullptr);
    // A count of 1 shows that the new creator took the place of the one registered for kind 7, and
    // that it was called once.
    EXPECT_EQ(replacedCreations, 1);
    delete unit;
    // The factory is a singleton, so the usual creator is put back for whatever test runs next.
    factory->registerCreator(7, makeFunctor((CpControllerCreator*)nullptr, &VorSasHwrCpController::create));
}
