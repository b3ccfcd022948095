// The object-syntax result envelope.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpSubFactory.h"
#include "CpMgmt/ObCliRootCp.h"
#include "cmdline/ParsedObject.h"
#include "core/json/Output.h"
#include "support/TestSupport.h"

namespace {

// Runs the object-syntax dispatcher with a fake sub-processor and checks the JSON envelope written
// around its outcome. A test passes a body to dispatch, which stores it in a global; the
// dispatcher finds the creator by sub-command id, and the created fake runs the body as its
// process. What the body returns and leaves behind as status text, rows and response data shapes
// the envelope. The fake is registered under two ids that differ in the own-output flag alone.
// Operation name and output mode are global, so set-up and tear-down put them back.
const u16 kFakeId = 50;
const u16 kOwnOutputId = 51;

// What the fake sub-processor does in its process.
std::function<int(ObCliRootCp&)> behaviour;

// The dispatcher creates the instance itself, so a test cannot prepare it beforehand. The body
// gets it by reference instead, and the accessors open the base's result containers to it.
class FakeSubCp : public ObCliRootCp {
public:
    explicit FakeSubCp(unsigned short id) : ObCliRootCp(id) {}
    static CommandProcessor* create(unsigned short id) { return new FakeSubCp(id); }
    int process(CpController*, ParsedObject*) override { return behaviour(*this); }
    json::Array* rows() { return detailedStatus; }
    json::Object* data() { return responseData; }
    json::Array* array() { return responseArray; }
};

class EnvelopeTest : public testing::Test {
protected:
    void SetUp() override {
        initWriters();
        CpSubFactory::getInstance()->registerCreator(kFakeId,
                                                     makeFunctor((CpCreator*)nullptr, &FakeSubCp::create));
        // The creator is the same as above; the flag is what tells the dispatcher to leave out the
        // envelope.
        CpSubFactory::getInstance()->registerCreator(
            kOwnOutputId, makeFunctor((CpCreator*)nullptr, &FakeSubCp::create), CpSubFactory::OWN_OUTPUT);
        ObCliRootCp::operationName.clear();
        setObjectPageLength(0);
    }
    void TearDown() override {
        setOutputMode(OUTPUT_MODE_TEXT);
        ObCliRootCp::operationName.clear();
    }
    // Runs the dispatcher for a unit without controller and returns what it printed as JSON.
    std::string dispatch(u16 subId, std::function<int(ObCliRootCp&)> body) {
        // The body stays stored after the call. A body that captures locals by reference is
        // therefore valid for this one dispatch and must not run again later.
        behaviour = body;
        setOutputMode(OUTPUT_MODE_JSON);
        CmdObject* command = new CmdObject();
        command->setSubCommandId(subId);
        // There is no controller in this unit, so these tests need no simulated machine.
        CpController unit(nullptr, command);
        ObCliRootCp root;
        testing::internal::CaptureStdout();
        int result = root.process(&unit, command);
        closeJsonFrame();
        std::string out = testing::internal::GetCapturedStdout();
        // The dispatcher returns 0 even when the body returns -1. A failure of the sub-processor
        // is visible in the envelope and not in this result.
        EXPECT_EQ(result, 0);
        return out;
    }
    testsupport::ScopedTempDir dir;
};

std::string framed(const std::string& document) {
    return "{\n\"Controllers\":[\n" + document + "\n]\n}\n";
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// None of these ids has a sub-processor. The body would report success, so the Failure in the
// envelope shows that it never decided the outcome.
TEST_F(EnvelopeTest, UnsupportedSubCommandWritesAFailedEnvelope) {
    for (u16 id : {11, 13, 26, 254}) {
        std::string out = dispatch(id, [](ObCliRootCp&) { return 0; });
        EXPECT_TRUE(has(out, "\"Status\" : \"Failure\"")) << out;
        EXPECT_TRUE(has(out, "\"Description\" : \"Un-supported command\"")) << out;
        EXPECT_FALSE(has(out, "\"Controller\"")) << out;
    }
}

// A recorded text comes first, then the operation name with Succeeded or Failed added, and None
// when both are empty.
TEST_F(EnvelopeTest, DescriptionRules) {
    struct Case {
        const char* name;
        int status;
        const char* text;
        const char* operation;
        const char* description;
        const char* word;
    } cases[] = {
        {"operation succeeded", 0, "", "Start Drive Rebuild", "Start Drive Rebuild Succeeded.", "Success"},
        {"operation failed", -1, "", "Start Drive Rebuild", "Start Drive Rebuild Failed.", "Failure"},
        {"nothing", 0, "", "", "None", "Success"},
        {"text wins", 3, "Bad thing", "Op", "Bad thing", "Failure"},
    };
    for (const Case& c : cases) {
        ObCliRootCp::operationName = c.operation;
        std::string text = c.text;
        int status = c.status;
        // The number given to setStatus is 99 in all cases, yet the word follows the value the
        // body returns: 0 gives Success, and both -1 and 3 give Failure.
        std::string out = dispatch(kFakeId, [&](ObCliRootCp& cp) {
            cp.setStatus(99, text);
            return status;
        });
        EXPECT_TRUE(has(out, std::string("\"Description\" : \"") + c.description + "\"")) << c.name << out;
        EXPECT_TRUE(has(out, std::string("\"Status\" : \"") + c.word + "\"")) << c.name << out;
    }
}

TEST_F(EnvelopeTest, DetailedStatusShowsOnFailureOrWhenAskedFor) {
    // The inner lambda copies status and always, because it runs after this outer call has
    // returned and its parameters are gone.
    auto rows = [](int status, bool always) {
        return [=](ObCliRootCp& cp) {
            cp.addDriveStatusRow("/c0/e252/s1", "-", 0);
            cp.addDriveStatusRow("/c0/e252/s2", "-", 0);
            // The flag is static, so it is written in both cases; a value of 1 from an earlier
            // dispatch would otherwise show the rows again.
            ObCliRootCp::showDetailedAlways = always ? 1 : 0;
            return status;
        };
    };
    EXPECT_FALSE(has(dispatch(kFakeId, rows(0, false)), "Detailed Status"));
    std::string always = dispatch(kFakeId, rows(0, true));
    EXPECT_TRUE(has(always, "Detailed Status")) << always;
    EXPECT_TRUE(has(always, "/c0/e252/s2")) << always;
    EXPECT_TRUE(has(dispatch(kFakeId, rows(-1, false)), "Detailed Status"));
    // A failure without rows has no member.
    EXPECT_FALSE(has(dispatch(kFakeId, [](ObCliRootCp&) { return -1; }), "Detailed Status"));
}

// A row given the code -1 appears with error code 1001. The body returns 1 because rows are hidden
// on success, and a positive result counts as failure too.
TEST_F(EnvelopeTest, DriveRowsCarryTheirCodeAndText) {
    std::string out = dispatch(kFakeId, [](ObCliRootCp& cp) {
        cp.addDriveStatusRow("/c0/e252/s5", "Drive not found", u32(-1));
        return 1;
    });
    EXPECT_TRUE(has(out, "\"Drive\" : \"/c0/e252/s5\"")) << out;
    EXPECT_TRUE(has(out, "\"ErrCd\" : 1001")) << out;
    EXPECT_TRUE(has(out, "\"ErrMsg\" : \"Drive not found\"")) << out;
}

// When both containers are filled, the object is written and the array is dropped. The array is
// used if the object is empty, and with both empty the member is left out.
TEST_F(EnvelopeTest, ResponseDataIsTheObjectElseTheArray) {
    std::string object = dispatch(kFakeId, [](ObCliRootCp& cp) {
        // The cast holds because dispatch reaches this body through FakeSubCp::process alone.
        FakeSubCp& fake = static_cast<FakeSubCp&>(cp);
        (*fake.data())["Model"] = "X";
        fake.array()->Insert(json::UnknownElement("ignored"));
        return 0;
    });
    EXPECT_TRUE(has(object, "\"Response Data\" : {")) << object;
    EXPECT_FALSE(has(object, "ignored")) << object;
    std::string array = dispatch(kFakeId, [](ObCliRootCp& cp) {
        static_cast<FakeSubCp&>(cp).array()->Insert(json::UnknownElement("only"));
        return 0;
    });
    EXPECT_TRUE(has(array, "\"Response Data\" : [")) << array;
    EXPECT_FALSE(has(dispatch(kFakeId, [](ObCliRootCp&) { return 0; }), "Response Data"));
}

TEST_F(EnvelopeTest, OneEnvelopeFromTheRecordedStatusAndStateDoesNotLeakBetweenRuns) {
    std::string out = dispatch(kFakeId, [](ObCliRootCp& cp) {
        cp.addDriveStatusRow("/c0/s1", "Drive not found", u32(-1));
        cp.setStatus(1, "No drive found!");
        return -1;
    });
    // The first and the last occurrence being the same position means the status block was written
    // once.
    EXPECT_EQ(out.find("Command Status"), out.rfind("Command Status")) << out;
    EXPECT_TRUE(has(out, "No drive found!")) << out;
    // The second run adds nothing itself, so a row or text of the first would show here. None as
    // description means the recorded text is gone as well.
    std::string next = dispatch(kFakeId, [](ObCliRootCp&) { return 0; });
    EXPECT_FALSE(has(next, "/c0/s1")) << next;
    EXPECT_TRUE(has(next, "\"Description\" : \"None\"")) << next;
}

// A processor with its own output prints it alone, whatever status and data it leaves.
TEST_F(EnvelopeTest, OwnOutputProcessorGetsNoEnvelope) {
    // Both outcomes are tried because a failure would normally bring out the rows. The data and
    // the row left behind are dropped, and what the body wrote through writeOutput remains.
    for (int status : {0, -1}) {
        std::string out = dispatch(kOwnOutputId, [=](ObCliRootCp& cp) {
            FakeSubCp& fake = static_cast<FakeSubCp&>(cp);
            (*fake.data())["Model"] = "X";
            cp.addDriveStatusRow("/c0/s1", "Drive not found", u32(-1));
            json::Object own;
            own["Controller Count"] = json::Integer(2);
            cp.writeOutput(own);
            return status;
        });
        EXPECT_TRUE(has(out, "\"Controller Count\" : 2")) << out;
        EXPECT_FALSE(has(out, "Command Status")) << out;
        EXPECT_FALSE(has(out, "Model")) << out;
    }
    // The plain id still gets its envelope afterwards, so leaving it out depends on the id and
    // does not stick.
    EXPECT_TRUE(has(dispatch(kFakeId, [](ObCliRootCp&) { return 0; }), "Command Status"));
}

TEST_F(EnvelopeTest, VdRowsAndShortStatusTexts) {
    ObCliRootCp cp;
    json::Object ok;
    // Code 0 makes the row a success and the given text is not used. The empty operation and the
    // message are both shown as a dash.
    cp.fillVdStatusRow(2, "", 0, "ignored", ok);
    json::Object failed;
    cp.fillVdStatusRow(3, "CC", 16, "flash error", failed);
    json::Object document;
    document["ok"] = ok;
    document["failed"] = failed;
    setOutputMode(OUTPUT_MODE_JSON);
    testing::internal::CaptureStdout();
    writeElement(document);
    closeJsonFrame();
    std::string out = testing::internal::GetCapturedStdout();
    // Matching the whole block fixes the order of the members as well as their values. The two
    // tabs come from the row being nested in the document.
    EXPECT_TRUE(has(out, "\"VD\" : 2,\n\t\t\"Operation\" : \"-\",\n\t\t\"Status\" : \"Success\",\n"
                         "\t\t\"ErrCd\" : 0,\n\t\t\"ErrMsg\" : \"-\""))
        << out;
    EXPECT_TRUE(has(out, "\"Status\" : \"Failed\"")) << out;
    EXPECT_TRUE(has(out, "\"ErrMsg\" : \"flash error\"")) << out;

    EXPECT_EQ(cp.getFwStatusText(2), "command invalid ");
    // These codes have no text and yield an empty string, including the negative one and 0.
    for (int code : {0, 91, 255, -3}) {
        EXPECT_EQ(cp.getFwStatusText(code), "") << code;
    }
    // The formatted variant separates two kinds of missing text: 0 and 300 become a dash, while 91
    // stays empty. So 0 reads differently here than from getFwStatusText.
    struct Case {
        u32 code;
        const char* text;
    } cases[] = {{0, "-"}, {300, "-"}, {91, ""}, {16, "flash error"}, {104, "Flash image is not supported"}};
    for (const Case& c : cases) {
        char buffer[256] = {0};
        cp.formatFwStatusText(c.code, buffer);
        EXPECT_STREQ(buffer, c.text) << c.code;
    }
}

// The return value is -1 with or without a text, so callers can return it directly. Without a text
// the message is built from the controller number, here 1.
TEST_F(EnvelopeTest, ReportFailureWritesAStatusBlock) {
    ObCliRootCp cp;
    setOutputMode(OUTPUT_MODE_JSON);
    testing::internal::CaptureStdout();
    EXPECT_EQ(cp.reportFailure(3, 1, nullptr), -1);
    EXPECT_EQ(cp.reportFailure(3, 1, std::string(150, 'x').c_str()), -1);
    closeJsonFrame();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has(out, "On Controller 1, Operation failed!")) << out;
    // A long text is cut to the buffer.
    EXPECT_TRUE(has(out, "\"" + std::string(99, 'x') + "\"")) << out;
    // Of the 150 characters 99 are kept, which is a 100-byte buffer less its terminator, so a run
    // of 100 must not appear.
    EXPECT_FALSE(has(out, std::string(100, 'x'))) << out;
}

TEST_F(EnvelopeTest, OneDocumentIsFramed) {
    std::string out = dispatch(kFakeId, [](ObCliRootCp&) { return 0; });
    // The opening of the frame is exactly 18 characters long, and its end, checked next, is 5.
    EXPECT_EQ(out.substr(0, 18), "{\n\"Controllers\":[\n") << out;
    EXPECT_EQ(out.substr(out.size() - 5), "\n]\n}\n") << out;
    (void)framed;
}
