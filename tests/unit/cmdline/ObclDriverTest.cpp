// The object grammar behind the parse driver: fall-back to the help line and its recording.
#include "ObclTestSupport.h"

#include "cmdline/Tokenizer.h"

using namespace obtest;

namespace {

struct DriverRun {
    bool listed;
    u32 fellBack;
    std::string printed; // during the parse
    std::string held;    // released after it
};

DriverRun tokenize(const std::string& line, CmdObject& command) {
    resetParseState();
    Tokenizer tokenizer;
    const u32 before = command.getObjectList()->size();
    testing::internal::CaptureStdout();
    ArrayList<Token*>* list = tokenizer.tokenize(line, &command);
    TestEntries::take(command, before);
    std::fflush(stdout);
    std::string printed = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    tokenizer.releaseHeldText(stdout);
    std::fflush(stdout);
    return {list != nullptr, tokenizer.fellBackToHelp(), printed, testing::internal::GetCapturedStdout()};
}

TEST(ObclDriver, ObjectLineIsAcceptedAfterTheLegacyRefusal) {
    CmdObject command;
    DriverRun r = tokenize("/ c0 show ", command);
    EXPECT_TRUE(r.listed);
    EXPECT_EQ(0u, r.fellBack);
    EXPECT_EQ(1, objectSyntaxMode);
    EXPECT_EQ(131, command.getCommandId());
    EXPECT_EQ(12, command.getSubCommandId());
    EXPECT_EQ("474=0", describe(command));
}

TEST(ObclDriver, RefusedObjectLinePrintsThenFallsBackToHelp) {
    CmdObject command;
    DriverRun r = tokenize("/ c0 show J page ", command);
    EXPECT_TRUE(r.listed);
    EXPECT_EQ(1u, r.fellBack);
    // The message waits until the line's output stream is known.
    EXPECT_EQ("", r.printed);
    EXPECT_EQ("\nsyntax error, unexpected TOKEN_PAGE, expecting $end\n\n", r.held);
    // The help line records after what the refused line left.
    EXPECT_EQ("474=0|617=617|614=616", describe(command));
    EXPECT_EQ(135, command.getCommandId());
    EXPECT_EQ(1, command.getSubCommandId());
    EXPECT_EQ(1u, command.getOutputMode());
}

TEST(ObclDriver, LegacySwitchesOutOfOrderFallBackToHelp) {
    CmdObject command;
    DriverRun r = tokenize("-LDInfo -L0 -a0 -NoLog -Silent ", command);
    EXPECT_TRUE(r.listed);
    EXPECT_EQ(1u, r.fellBack);
    EXPECT_EQ(135, command.getCommandId());
    EXPECT_EQ(1, command.getSubCommandId());
    EXPECT_NE(std::string::npos, describe(command).find("617=617|614=616"));
}

TEST(ObclDriver, LoneHelpWordIsTheObjectHelp) {
    CmdObject command;
    DriverRun r = tokenize("h ", command);
    EXPECT_TRUE(r.listed);
    EXPECT_EQ(0u, r.fellBack);
    EXPECT_EQ("", r.printed + r.held);
    EXPECT_EQ(135, command.getCommandId());
    EXPECT_EQ("614=616", describe(command));
}

TEST(ObclDriver, EmptyLineHelpRecording) {
    CmdObject command;
    DriverRun r = tokenize("pleh ? ", command);
    EXPECT_TRUE(r.listed);
    EXPECT_EQ(135, command.getCommandId());
    EXPECT_EQ(1, command.getSubCommandId());
    EXPECT_EQ("617=617|614=616", describe(command));
}

} // namespace
