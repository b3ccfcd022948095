// The shared row builders, status texts and endings of the object-syntax operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpSubFactory.h"
#include "CpMgmt/ObCliRootCp.h"
#include "CpMgmt/ObjectSyntaxMachine.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/json/Output.h"
#include "parsers/PlainParsedObject.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "support/JsonProbe.h"
#include "support/SimHarness.h"
#include "support/TestSupport.h"

namespace {

const u16 kSkeletonId = 52;
const u32 kNoText = 91; // a firmware status without a short text
const u32 kInvalid = 2; // "command invalid "

// "name=value|..." in member order (writers show a negative integer v as 1000 - v).
std::string flat(const json::Object& row) {
    std::string out;
    for (json::Object::iterator it = row.Begin(); it != row.End(); ++it) {
        out += (out.empty() ? "" : "|") + it->name + "=" + probe::text(it->element);
    }
    return out;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A sub-processor whose run is the test's body, with the shared parts open to it.
class SkeletonCp : public ObCliRootCp {
public:
    explicit SkeletonCp(unsigned short id = 0) : ObCliRootCp(id) {}
    static CommandProcessor* create(unsigned short id) { return new SkeletonCp(id); }
    int process(CpController*, ParsedObject*) override { return body(*this); }

    using ObCliRootCp::DriveOutcome;
    using ObCliRootCp::driveRowName;
    using ObCliRootCp::endWithOperation;
    using ObCliRootCp::endWithRows;
    using ObCliRootCp::openRun;
    using ObCliRootCp::runOnDrives;
    using ObCliRootCp::RunOpening;
    using ObCliRootCp::RunStart;
    json::Object& data() { return *responseData; }

    static std::function<int(SkeletonCp&)> body;
};
std::function<int(SkeletonCp&)> SkeletonCp::body;

json::Object failedRow(const char* name) {
    json::Object row;
    ObCliRootCp::fillCtrlStatusRow(0, 3, name, row);
    return row;
}

// The endings as the dispatcher writes them, for a unit without a controller.
class EndingTest : public testing::Test {
protected:
    void SetUp() override {
        initWriters();
        CpSubFactory::getInstance()->registerCreator(kSkeletonId,
                                                     makeFunctor((CpCreator*)nullptr, &SkeletonCp::create));
        ObCliRootCp::operationName.clear();
        ObCliRootCp::statusCode = 0;
        ObCliRootCp::statusText.clear();
    }
    void TearDown() override {
        setOutputMode(OUTPUT_MODE_TEXT);
        ObCliRootCp::operationName.clear();
    }
    std::string dispatch(std::function<int(SkeletonCp&)> body) {
        SkeletonCp::body = body;
        setOutputMode(OUTPUT_MODE_JSON);
        CmdObject* command = new CmdObject();
        command->setSubCommandId(kSkeletonId);
        CpController unit(nullptr, command);
        ObCliRootCp root;
        testing::internal::CaptureStdout();
        root.process(&unit, command);
        closeJsonFrame();
        return testing::internal::GetCapturedStdout();
    }
    testsupport::ScopedTempDir dir;
};

} // namespace

TEST(RowBuilderTest, SuccessAndFailureColumns) {
    using R = ObCliRootCp;
    struct Case {
        const char* builder;
        std::function<void(json::Object&)> fill;
        const char* row;
    } cases[] = {
        {"vd ok", [](json::Object& r) { R::fillVdRow(4, 0, "unused", r); },
         "VD=4|Status=Success|ErrCd=0|ErrMsg=-"},
        {"vd failed", [](json::Object& r) { R::fillVdRow(4, 12, "bad", r); },
         "VD=4|Status=Failed|ErrCd=12|ErrMsg=bad"},
        {"ctrl ok", [](json::Object& r) { R::fillCtrlStatusRow(1, 0, "unused", r); },
         "Ctrl=1|Status=Success|ErrCd=0|ErrMsg=-"},
        {"ctrl refused", [](json::Object& r) { R::fillCtrlStatusRow(1, u32(-1), "no", r); },
         "Ctrl=1|Status=Failed|ErrCd=1001|ErrMsg=no"},
        {"encl ok", [](json::Object& r) { R::fillEnclStatusRow(2, 252, 0, "unused", r); },
         "Ctrl=2|EID=252|Status=Success|ErrCd=0|ErrMsg=-"},
        {"encl failed", [](json::Object& r) { R::fillEnclStatusRow(2, 252, 7, "gone", r); },
         "Ctrl=2|EID=252|Status=Failed|ErrCd=7|ErrMsg=gone"},
        {"ctrl vd ok", [](json::Object& r) { R::fillCtrlVdStatusRow(0, 9, 0, "unused", r); },
         "Ctrl=0|VD=9|Status=Success|ErrCd=0|ErrMsg=-"},
        {"ctrl vd failed", [](json::Object& r) { R::fillCtrlVdStatusRow(0, 9, 46, "busy", r); },
         "Ctrl=0|VD=9|Status=Failed|ErrCd=46|ErrMsg=busy"},
        {"method ok", [](json::Object& r) { R::fillMethodRow(3, 0, "Start PR", "Success", r); },
         "Ctrl=3|Method=Start PR|Result=Success"},
        {"method failed", [](json::Object& r) { R::fillMethodRow(3, 5, "Start PR", "not now", r); },
         "Ctrl=3|Method=Start PR|Result=-|ErrMsg=not now|ErrCd=5"},
        {"oper ok", [](json::Object& r) { R::fillCtrlOperRow(0, 0, "Flush", r); }, ""},
        {"oper failed", [](json::Object& r) { R::fillCtrlOperRow(0, 1, "Flush", r); },
         "Ctrl=0|Status=Failed|Ctrl_Oper=Flush|ErrCd=1"},
        {"property ok", [](json::Object& r) { R::fillPropertyRow(0, 0, "Alarm", "On", r); },
         "Ctrl_Prop=Alarm|Value=On"},
        {"property failed", [](json::Object& r) { R::fillPropertyRow(6, 4, "Alarm", "unreadable", r); },
         "Ctrl=6|Status=Failed|Ctrl_Prop=Alarm|Value=-|ErrMsg=unreadable|ErrCd=4"},
    };
    for (const Case& c : cases) {
        json::Object row;
        c.fill(row);
        EXPECT_EQ(flat(row), c.row) << c.builder;
    }
}

TEST(RowBuilderTest, PropertyRowOverwritesInPlace) {
    json::Object row;
    ObCliRootCp::fillPropertyRow(0, 0, "Alarm", "On", row);
    ObCliRootCp::fillPropertyRow(0, 0, "Rate", "30%", row);
    EXPECT_EQ(flat(row), "Ctrl_Prop=Rate|Value=30%");
}

TEST(CommandStatusTest, TextPairs) {
    using R = ObCliRootCp;
    struct Case {
        R::CommandStatusKind kind;
        u32 earlierCode;
        const char* earlierText;
        int status;
        const char* text;
        const char* recorded;
    } cases[] = {
        {R::STATUS_TEXTS_FOREIGN, 0, "", 0, "", "Operation on foreign configuration Succeeded"},
        {R::STATUS_TEXTS_FOREIGN, 0, "", kNoText, "", "Operation on foreign configuration failed"},
        {R::STATUS_TEXTS_ADD_VD, 0, "", 0, "", "Add VD Succeeded"},
        {R::STATUS_TEXTS_ADD_VD, 0, "", kNoText, "", "Add VD Failed"},
        {R::STATUS_TEXTS_DELETE_VD, 0, "", 0, "", "Delete VD succeeded"},
        {R::STATUS_TEXTS_DELETE_VD, 0, "", kNoText, "", "Delete VD failed"},
        {R::STATUS_TEXTS_FREE_SPACE, 0, "", 0, "", "Show Freespace Succeeded"},
        {R::STATUS_TEXTS_FREE_SPACE, 0, "", kNoText, "", "Show Freespace Failed"},
        {R::STATUS_TEXTS_DISK_GROUP, 0, "", 0, "", "Show Diskgroup Succeeded"},
        {R::STATUS_TEXTS_DISK_GROUP, 0, "", kNoText, "", "Show Diskgroup Failed"},
        {R::STATUS_TEXTS_EXPANSION, 0, "", 0, "", "expansion operation succeeded"},
        {R::STATUS_TEXTS_EXPANSION, 0, "", kNoText, "", "expansion operation failed"},
        // A success keeps its text; a failure's text gives way to the firmware text.
        {R::STATUS_TEXTS_FOREIGN, 0, "", 0, "Imported", "Imported"},
        {R::STATUS_TEXTS_FOREIGN, 0, "", kInvalid, "", "command invalid "},
        {R::STATUS_TEXTS_FOREIGN, 0, "", kInvalid, "given", "command invalid "},
        {R::STATUS_TEXTS_FOREIGN, 0, "", kNoText, "given", "given"},
        {R::STATUS_TEXTS_ADD_VD, 0, "", kInvalid, "given", "command invalid , given"},
        {R::STATUS_TEXTS_ADD_VD, 0, "", -1, "given", "given"},
        // An earlier recorded failure's text wins over the firmware and failure texts.
        {R::STATUS_TEXTS_FOREIGN, 5, "earlier", kInvalid, "", "earlier"},
        {R::STATUS_TEXTS_FOREIGN, 5, "", kInvalid, "", "command invalid "},
        {R::STATUS_TEXTS_FOREIGN, 0, "earlier", kNoText, "", "Operation on foreign configuration failed"},
    };
    SkeletonCp cp;
    for (const Case& c : cases) {
        cp.setStatus(c.earlierCode, c.earlierText);
        EXPECT_EQ(cp.setCommandStatus(c.status, c.text, R::commandStatusTexts(c.kind)), c.status)
            << c.recorded;
        EXPECT_EQ(ObCliRootCp::statusText, c.recorded);
        EXPECT_EQ(ObCliRootCp::statusCode, u32(c.status)) << c.recorded;
    }
    cp.setStatus(0, "");
}

TEST_F(EndingTest, RowsEnding) {
    std::string failed = dispatch([](SkeletonCp& cp) {
        json::Array failures;
        json::Array successes;
        failures.Insert(failedRow("broken"));
        json::Object ok;
        ObCliRootCp::fillPropertyRow(0, 0, "Alarm", "On", ok);
        successes.Insert(ok);
        return cp.endWithRows(failures, successes, "Controller Properties");
    });
    EXPECT_TRUE(has(failed, "\"Status\" : \"Failure\"")) << failed;
    EXPECT_TRUE(has(failed, "\"Description\" : \"None\"")) << failed;
    EXPECT_TRUE(has(failed, "\"ErrMsg\" : \"broken\"")) << failed;
    EXPECT_TRUE(has(failed, "\"Controller Properties\"")) << failed;

    std::string ok = dispatch([](SkeletonCp& cp) {
        ObCliRootCp::operationName = "Set Alarm";
        json::Array failures;
        json::Array successes;
        return cp.endWithRows(failures, successes, "Controller Properties");
    });
    EXPECT_TRUE(has(ok, "\"Status\" : \"Success\"")) << ok;
    EXPECT_TRUE(has(ok, "\"Description\" : \"Set Alarm Succeeded.\"")) << ok;
    EXPECT_FALSE(has(ok, "Controller Properties")) << ok;
    EXPECT_FALSE(has(ok, "Response Data")) << ok;
}

TEST_F(EndingTest, OperationEnding) {
    std::string failed = dispatch([](SkeletonCp& cp) {
        json::Array rows;
        return cp.endWithOperation(16, "Cache Flush", "Cache Flush Succeeded", rows);
    });
    EXPECT_TRUE(has(failed, "\"Status\" : \"Failure\"")) << failed;
    EXPECT_TRUE(has(failed, "\"Description\" : \"None\"")) << failed;
    EXPECT_TRUE(has(failed, "\"Ctrl_Oper\" : \"Cache Flush\"")) << failed;
    EXPECT_TRUE(has(failed, "\"ErrCd\" : 16")) << failed;

    // Rows of a success show only when the command asks for them.
    for (u8 shown : {0, 1}) {
        std::string ok = dispatch([=](SkeletonCp& cp) {
            ObCliRootCp::showDetailedAlways = shown;
            json::Array rows;
            rows.Insert(failedRow("noted"));
            return cp.endWithOperation(0, "Cache Flush", "Cache Flush Succeeded", rows);
        });
        EXPECT_TRUE(has(ok, "\"Status\" : \"Success\"")) << ok;
        EXPECT_TRUE(has(ok, "\"Description\" : \"Cache Flush Succeeded\"")) << ok;
        EXPECT_EQ(has(ok, "Detailed Status"), shown != 0) << ok;
        EXPECT_FALSE(has(ok, "Ctrl_Oper")) << ok;
    }
}

TEST_F(EndingTest, StatusSetterEnding) {
    std::string failed = dispatch([](SkeletonCp& cp) {
        cp.data()["Total foreign drive groups"] = json::Integer(0);
        return cp.setCommandStatus(kNoText, "",
                                   ObCliRootCp::commandStatusTexts(ObCliRootCp::STATUS_TEXTS_FOREIGN));
    });
    EXPECT_TRUE(has(failed, "\"Status\" : \"Failure\"")) << failed;
    EXPECT_TRUE(has(failed, "\"Description\" : \"Operation on foreign configuration failed\"")) << failed;
    EXPECT_TRUE(has(failed, "\"Total foreign drive groups\" : 0")) << failed;
}

TEST_F(EndingTest, OpeningWithoutCommandOrManager) {
    SkeletonCp cp;
    SkeletonCp::RunStart start;
    SkeletonCp::RunOpening opening{"Failed to get RM instance", "Failed to communicate with the adapter.",
                                   true, true};
    ObCliRootCp::statusText = "stale";
    EXPECT_EQ(cp.openRun(nullptr, nullptr, opening, &start), -1);
    EXPECT_EQ(ObCliRootCp::statusCode, u32(-1));
    EXPECT_EQ(ObCliRootCp::statusText, "");

    CmdObject command;
    EXPECT_EQ(cp.openRun(nullptr, &command, opening, &start), -1);
    EXPECT_EQ(ObCliRootCp::statusText, "Failed to get RM instance");
    EXPECT_EQ(start.manager, nullptr);

    // Without a manager step, the missing manager fails the adapter step.
    opening.noManagerText = nullptr;
    EXPECT_EQ(cp.openRun(nullptr, &command, opening, &start), -1);
    EXPECT_EQ(ObCliRootCp::statusText, "Failed to communicate with the adapter.");

    // No step asked: nothing to fail.
    opening.noAdapterText = nullptr;
    EXPECT_EQ(cp.openRun(nullptr, &command, opening, &start), 0);
    ObCliRootCp::statusCode = 0;
    ObCliRootCp::statusText.clear();
}

namespace {

// The drive-addressed run on controller 0 of the default machine.
class DriveRunTest : public cpmgmttest::ObjectSyntaxMachineTest {
protected:
    // Runs the step on the addressed drives; returns the run's status and the envelope written after it.
    int run(std::function<SkeletonCp::DriveOutcome(PhysicalDevice*)> step, std::string* printed) {
        testing::internal::CaptureStdout();
        int status = cp.runOnDrives(unit, &command, step);
        cp.writeResult(u32(status), ObCliRootCp::statusText);
        closeJsonFrame();
        *printed = testing::internal::GetCapturedStdout();
        return status;
    }
    static u8 slotOf(PhysicalDevice* drive) {
        u8 slot = 0;
        drive->getSlotNumber(&slot);
        return slot;
    }

    SkeletonCp cp;
};

} // namespace

TEST_F(DriveRunTest, EveryDriveGetsItsRow) {
    add(TOKEN_OBJ_ENCLOSURE, "252");
    add(TOKEN_OBJ_SLOT, "0");
    add(TOKEN_OBJ_SLOT, "1");
    add(TOKEN_OBJ_SLOT, "2");
    ObCliRootCp::operationName = "Start Locate";
    std::string out;
    int status = run(
        [](PhysicalDevice* drive) {
            switch (slotOf(drive)) {
            case 0:
                return SkeletonCp::DriveOutcome::refused("Operation not allowed.");
            case 1:
                return SkeletonCp::DriveOutcome::done(int(kInvalid));
            default:
                return SkeletonCp::DriveOutcome::done(0);
            }
        },
        &out);
    // The last failure decides the status; the drive after it still runs.
    EXPECT_EQ(status, int(kInvalid));
    EXPECT_TRUE(has(out, "\"Description\" : \"Start Locate Failed.\"")) << out;
    EXPECT_TRUE(has(out, "\"Drive\" : \"/c0/e252/s0\",\n\t\t\t\t\"Status\" : \"Failure\",\n"
                         "\t\t\t\t\"ErrCd\" : 1001,\n\t\t\t\t\"ErrMsg\" : \"Operation not allowed.\""))
        << out;
    EXPECT_TRUE(has(out, "\"Drive\" : \"/c0/e252/s1\",\n\t\t\t\t\"Status\" : \"Failure\",\n"
                         "\t\t\t\t\"ErrCd\" : 2,\n\t\t\t\t\"ErrMsg\" : \"command invalid \""))
        << out;
    EXPECT_TRUE(has(out, "\"Drive\" : \"/c0/e252/s2\",\n\t\t\t\t\"Status\" : \"Success\",\n"
                         "\t\t\t\t\"ErrCd\" : 0,\n\t\t\t\t\"ErrMsg\" : \"-\""))
        << out;
}

TEST_F(DriveRunTest, SuccessHidesRowsAndMissingDriveFails) {
    add(TOKEN_OBJ_ENCLOSURE, "252");
    add(TOKEN_OBJ_SLOT, "3");
    std::string out;
    auto ok = [](PhysicalDevice*) { return SkeletonCp::DriveOutcome::done(0); };
    EXPECT_EQ(run(ok, &out), 0);
    EXPECT_TRUE(has(out, "\"Description\" : \"None\"")) << out;
    EXPECT_FALSE(has(out, "Detailed Status")) << out;

    // A slot that matches nothing: its row, the others still run, and the command fails.
    add(TOKEN_OBJ_SLOT, "20");
    std::vector<u8> ran;
    EXPECT_EQ(run(
                  [&](PhysicalDevice* drive) {
                      ran.push_back(slotOf(drive));
                      return SkeletonCp::DriveOutcome::done(0);
                  },
                  &out),
              255);
    EXPECT_EQ(ran, std::vector<u8>{3});
    EXPECT_TRUE(has(out, "\"ErrMsg\" : \"Drive not found\"")) << out;
    EXPECT_TRUE(has(out, "\"Drive\" : \"/c0/e252/s3\"")) << out;
}

TEST_F(DriveRunTest, FirmwareStatusesOutsideTheTable) {
    add(TOKEN_OBJ_ENCLOSURE, "252");
    add(TOKEN_OBJ_SLOT, "4");
    struct Case {
        int firmware;
        int status;
        const char* row;
    } cases[] = {
        {300, 44, "\"ErrCd\" : 300,\n\t\t\t\t\"ErrMsg\" : \"-\""},
        // A failure whose low byte is 0 stays a failure.
        {256, 255, "\"ErrCd\" : 256,\n\t\t\t\t\"ErrMsg\" : \"-\""},
        {int(kNoText), int(kNoText), "\"ErrCd\" : 91,\n\t\t\t\t\"ErrMsg\" : \"\""},
    };
    for (const Case& c : cases) {
        sharedDetailedStatus()->Clear();
        std::string out;
        EXPECT_EQ(run([&](PhysicalDevice*) { return SkeletonCp::DriveOutcome::done(c.firmware); }, &out),
                  c.status);
        EXPECT_TRUE(has(out, c.row)) << out;
        EXPECT_TRUE(has(out, "\"Status\" : \"Failure\"")) << out;
    }
}

TEST_F(DriveRunTest, UnresolvedAddressReturnsTheResolverStatus) {
    add(TOKEN_OBJ_ENCLOSURE, "9");
    addAll(TOKEN_OBJ_SLOT);
    std::string out;
    bool ran = false;
    EXPECT_EQ(run(
                  [&](PhysicalDevice*) {
                      ran = true;
                      return SkeletonCp::DriveOutcome::done(0);
                  },
                  &out),
              -1);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(has(out, "\"Description\" : \"No drive found!\"")) << out;
}

TEST(DriveRowNameTest, WithAndWithoutEnclosure) {
    EXPECT_EQ(SkeletonCp::driveRowName(1, 252, 7), "/c1/e252/s7");
    EXPECT_EQ(SkeletonCp::driveRowName(0, 65535, 3), "/c0/s3");
    EXPECT_EQ(SkeletonCp::driveRowName(2, 0, 0), "/c2/e0/s0");
}

TEST_F(DriveRunTest, OpeningReadsManagerAndAdapter) {
    SkeletonCp::RunStart start;
    SkeletonCp::RunOpening opening{"Failed to get RM instance", "Failed to communicate with the adapter.",
                                   true, true};
    EXPECT_EQ(cp.openRun(unit, &command, opening, &start), 0);
    EXPECT_NE(start.manager, nullptr);
    EXPECT_NE(start.adapter, nullptr);
    EXPECT_EQ(ObCliRootCp::raidManager, start.manager);
    EXPECT_EQ(ObCliRootCp::cpController, unit);
}
