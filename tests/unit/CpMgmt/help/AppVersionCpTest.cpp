// AppVersionCp without a controller: the banner for every command, then the help of the topic; and the
// command lines that reach one text through the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CpMgmt/CmdPro/help/AppVersionCp.h"
#include "CpMgmt/CpController.h"
#include "cmdline/TokenCodes.h"
#include "help/LegacyHelp.h"
#include "help/Version.h"
#include "parsers/help/AppVersionParser.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace {

// Checks the version and help command in two ways: by calling the processor without a controller,
// and by running arcocli with different spellings of a help line. The direct tests capture the
// expected text from the help's own print functions, so they check which page is chosen and that
// the banner comes first, not the wording. The program test compares the outputs of a group with
// each other. Only one capture of stdout can be open at a time, so the expected texts are
// collected before the processor runs.
std::string prefixOf(const std::string& text, const std::string& prefix) {
    return text.substr(0, prefix.size());
}

// The text is the return value, so the processor's status goes out through result. The OEM mode
// expected here is the same 1 that the tests pass to the banner and the page printers.
std::string run(u16 command, const std::string& topic, int* result) {
    CpController unit(nullptr, new AppVersionParsedObject(command, topic, 0));
    AppVersionCp processor;
    testing::internal::CaptureStdout();
    *result = processor.process(&unit, unit.getParsedObject());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(processor.getOemMode(), 1);
    return out;
}

// Takes a plain function pointer, so a lambda passed here cannot capture anything.
std::string printed(void (*print)()) {
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(AppVersionCp, NoParsedCommandPrintsNothing) {
    AppVersionCp processor;
    testing::internal::CaptureStdout();
    // Without a parsed command even the banner is left out, and the -1 tells this from a topic
    // that has no page, which returns 0.
    EXPECT_EQ(processor.process(nullptr, nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(AppVersionCp, BannerThenTheTopicOfEachHelpWord) {
    const std::string banner = versionBanner(1);
    const std::string usage = printed([] { printLegacyUsage("arcocli", 1); });
    // The help command's own page is reached only here: the scanner keeps HELP a keyword after LEGACY.
    const std::string helpPage = printed([] { printLegacyPage("printHelpHelp", "arcocli", 1); });
    // Guards the expected text: if the page were empty, the two cases that use it would pass on
    // the banner alone.
    ASSERT_EQ(prefixOf(helpPage, "\n        \thelp\n"), "\n        \thelp\n");
    // The version command ignores its topic. For help, an empty topic and "default" both mean the
    // usage, upper and lower case are alike, and an unknown topic such as "ab" leaves just the
    // banner.
    const struct {
        u16 command;
        std::string topic;
        std::string after;
    } cases[] = {
        {TOKEN_APPVERSION, "", ""},
        {TOKEN_APPVERSION, "pdlist", ""},
        {TOKEN_HELP, "", usage},
        {TOKEN_HELP_SHT, "default", usage},
        {TOKEN_Q_MARK, "help", helpPage},
        {TOKEN_HELP, "HELP", helpPage},
        {TOKEN_HELP_SHT, "ab", ""},
    };
    for (const auto& c : cases) {
        // A start value that differs from the expected 0, so a result that was never set would
        // show.
        int result = -5;
        EXPECT_EQ(run(c.command, c.topic, &result), banner + c.after) << c.command << " " << c.topic;
        EXPECT_EQ(result, 0);
    }
}

TEST(AppVersionCp, ServesTheVersionAndHelpTokens) {
    ArrayList<unsigned short>* ids = AppVersionCp::getTokens();
    ASSERT_NE(ids, nullptr);
    ASSERT_EQ(ids->size(), 4u);
    EXPECT_EQ(ids->get(0), TOKEN_APPVERSION);
    EXPECT_EQ(ids->get(1), TOKEN_HELP);
    EXPECT_EQ(ids->get(2), TOKEN_HELP_SHT);
    EXPECT_EQ(ids->get(3), TOKEN_Q_MARK);
    // The list belongs to the caller, as do the processors that create returns below.
    delete ids;
    for (unsigned short variant : {0, 3}) {
        CommandProcessor* processor = AppVersionCp::create(variant);
        EXPECT_NE(dynamic_cast<AppVersionCp*>(processor), nullptr);
        delete processor;
    }
}

// Each line of a group prints what the first one prints, through the scanner, grammar and loop.
TEST(AppVersionCp, HelpFormsOfOneText) {
    testsupport::ScopedTempDir dir;
    // Within a group the lines differ in case, in a leading dash, in the help word, in an adapter
    // argument that does not count as a topic, or in two names for one command.
    const std::vector<std::vector<std::string>> groups[] = {
        {{"-h", "legacy"}, {"-h", "-a0"}, {"-h", "-aALL"}, {"-h", "legacy", "default"}, {"-h", "legacy", "a0"},
         {"help", "legacy", "-a0"}, {"?", "legacy", "A1X"}, {"-help", "legacy"}},
        {{"-h", "legacy", "pdlist"}, {"help", "legacy", "-PDList"}, {"?", "legacy", "PDLIST"}},
        {{"-h", "legacy", "destroysecuritykey"}, {"-h", "legacy", "DeleteSecurityKey"}},
        {{"-h", "legacy", "addvd"}, {"-h", "legacy", "-AddVd"}},
    };
    const std::vector<std::string> env = {"ARDSIM_STATE=" + dir.file("state.json")};
    for (const auto& group : groups) {
        std::string first;
        for (const auto& words : group) {
            std::vector<std::string> args{testsupport::buildDir() + "/arcocli"};
            args.insert(args.end(), words.begin(), words.end());
            testsupport::ChildResult run = testsupport::runProgram(args, dir.path(), env);
            ASSERT_FALSE(run.timedOut);
            EXPECT_EQ(run.exitCode, 0) << words.back();
            // The first line of the group sets the reference. The minimum of 300 characters keeps
            // a group from passing because all its lines print the same short error.
            if (first.empty()) {
                first = run.out;
                EXPECT_GT(first.size(), 300u) << words.back();
            } else {
                EXPECT_EQ(run.out, first) << words.back();
            }
        }
    }
}
