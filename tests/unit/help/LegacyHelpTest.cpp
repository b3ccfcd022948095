// The legacy usage text and help pages: the keyword table, topic normalisation and dispatch, the OEM
// wording and the version text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "help/LegacyHelp.h"
#include "help/Version.h"
#include "support/SourceRows.h"

namespace {

// substr stops at the end of the text, so a text shorter than the prefix comes back whole and the
// comparison fails instead of throwing.
std::string prefixOf(const std::string& text, const std::string& prefix) {
    return text.substr(0, prefix.size());
}

// Takes a plain function pointer, so printTopic and printUsage share one signature. Only one
// stdout capture can be open at a time: the capture is closed before returning, which lets two
// captured texts stand in a single EXPECT_EQ.
std::string captured(void (*print)(const std::string&, u8), const std::string& topic, u8 oemMode) {
    testing::internal::CaptureStdout();
    print(topic, oemMode);
    return testing::internal::GetCapturedStdout();
}

void printTopic(const std::string& topic, u8 oemMode) {
    printLegacyHelpTopic(topic, legacyCommandName(oemMode), oemMode);
}

// The topic is ignored and stays unnamed; the parameter is there so that the function fits the
// pointer type that captured takes.
void printUsage(const std::string&, u8 oemMode) {
    printLegacyUsage(legacyCommandName(oemMode), oemMode);
}

std::string topicText(const std::string& topic, u8 oemMode = 1) {
    return captured(printTopic, topic, oemMode);
}

std::string usageText(u8 oemMode = 1) {
    return captured(printUsage, "", oemMode);
}

// Drops blanks and tabs and raises only the ASCII letters, so an indented title can be compared
// with a keyword: "        \tPDList" becomes "PDLIST". Other bytes pass through unchanged,
// whatever the locale.
std::string upperLetters(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t') {
            out += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    return out;
}

// The line of the text from a position to its newline.
std::string lineAt(const std::string& text, size_t* pos) {
    // Each call moves the position past the newline, so repeated calls walk the text line by line.
    // A last line without a newline leaves the position at the end of the text, where a further
    // call returns an empty line.
    size_t end = text.find('\n', *pos);
    std::string line = text.substr(*pos, end == std::string::npos ? std::string::npos : end - *pos);
    *pos = end == std::string::npos ? text.size() : end + 1;
    return line;
}

} // namespace

// Every keyword prints its own page: the title line names the command, a dash underline follows, the
// command name stands in the syntax and no "%s" is left.
TEST(LegacyHelpTopics, EveryKeywordPrintsItsPage) {
    // The expected keywords come from the definition file itself, so a topic added there is
    // covered without touching this test. The first capture of the pattern, the quoted keyword, is
    // column 0 of a row.
    const auto rows = testsupport::sourceRows("src/help/LegacyTopics.def", R"re(TOPIC\("([^"]+)".*)re");
    ASSERT_FALSE(rows.empty());
    // The sizes must agree before the loops run, as the first one indexes the rows and the second
    // builds a string from each keyword. One past the last keyword the answer is a null pointer.
    ASSERT_EQ(legacyTopicCount(), rows.size());
    EXPECT_EQ(legacyTopicKeyword(legacyTopicCount()), nullptr);
    for (u32 i = 0; i < rows.size(); ++i) {
        EXPECT_STREQ(legacyTopicKeyword(i), rows[i][0].c_str()) << "row " << i + 1 << " of LegacyTopics.def";
    }
    for (u32 i = 0; i < legacyTopicCount(); ++i) {
        const std::string keyword = legacyTopicKeyword(i);
        SCOPED_TRACE(keyword);
        const std::string text = topicText(keyword);
        // The usage text has no title and no underline, so this keyword is compared as a whole and
        // skips the page checks.
        if (keyword == "DEFAULT") {
            EXPECT_EQ(text, usageText());
            continue;
        }
        // A page opens with an empty line, so the title is read from position 1.
        ASSERT_EQ(prefixOf(text, "\n"), "\n");
        size_t pos = 1;
        const std::string title = upperLetters(lineAt(text, &pos));
        // In mode 1 the page for this keyword is titled DestroySecurityKey, so the other name is
        // expected here.
        const std::string named = keyword == "DELETESECURITYKEY" ? "DESTROYSECURITYKEY" : keyword;
        // The title only has to begin with the keyword: V is met by the title "Version".
        EXPECT_EQ(prefixOf(title, named), named) << title;
        const std::string underline = lineAt(text, &pos);
        EXPECT_NE(underline.find("--"), std::string::npos) << underline;
        // Blanks and tabs may indent the underline, but no other character may stand beside the
        // dashes. Its length is not compared with the title.
        EXPECT_EQ(underline.find_first_not_of(" \t-"), std::string::npos) << underline;
        EXPECT_NE(text.find("arcocli"), std::string::npos);
        EXPECT_EQ(text.find("%s"), std::string::npos);
        EXPECT_EQ(topicText(keyword, kOemModeEdition).find("arcocli"), std::string::npos);
    }
}

TEST(LegacyHelpTopics, NormalisedTopics) {
    // One leading dash is dropped, so "--pdlist" keeps its second one. The cut at 51 characters
    // counts the dropped dash: 60 letters leave 51, while a dash and 60 letters leave 50. The byte
    // \xe9 is no ASCII letter and stays as it is.
    const struct {
        std::string topic;
        std::string normalised;
    } cases[] = {
        {"pdlist", "PDLIST"},
        {"-PDList", "PDLIST"},
        {"--pdlist", "-PDLIST"},
        {"-", ""},
        {"a12", "A12"},
        {"Ab\xe9z-1_", "AB\xe9Z-1_"},
        {std::string(60, 'x'), std::string(51, 'X')},
        {"-" + std::string(60, 'y'), std::string(50, 'Y')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normaliseLegacyTopic(c.topic), c.normalised) << c.topic;
    }
}

// What follows the banner for a topic that is no keyword: the usage, nothing, or the two lines.
TEST(LegacyHelpTopics, TopicsThatNameNoCommand) {
    const std::string unmatched = "Use -help to know command name\n";
    // An "a" with one or two characters from a digit on, such as "a0" or "A1X", gives the usage,
    // but "a0123" is reported as unmatched. Short words like "ab" print nothing. The error line
    // shows the normalised topic, so 60 letters appear as 51, and "%s%n%x" must come out as text
    // and not act as a format.
    const struct {
        std::string topic;
        std::string expected; // "usage" for the usage text
    } cases[] = {
        {"", "usage"},
        {"default", "usage"},
        {"DeFault", "usage"},
        {"a0", "usage"},
        {"A1X", "usage"},
        {"-a12", "usage"},
        {"ab", ""},
        {"x", ""},
        {"-", ""},
        {"a", ""},
        {"--pdlist", "Invalid input at or near tokan     -PDLIST\n" + unmatched},
        {"pdlis", "Invalid input at or near tokan     PDLIS\n" + unmatched},
        {"pdlistx", "Invalid input at or near tokan     PDLISTX\n" + unmatched},
        {"a0123", "Invalid input at or near tokan     A0123\n" + unmatched},
        {"%s%n%x", "Invalid input at or near tokan     %S%N%X\n" + unmatched},
        {std::string(60, 'q'), "Invalid input at or near tokan     " + std::string(51, 'Q') + "\n" + unmatched},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(topicText(c.topic), c.expected == "usage" ? usageText() : c.expected) << c.topic;
    }
}

TEST(LegacyHelpTopics, KeywordsMatchWithOrWithoutDashInAnyCase) {
    const std::string page = topicText("PDLIST");
    const std::string head = "\n        \tPDList\n        \t------\n\n";
    EXPECT_EQ(prefixOf(page, head), head);
    EXPECT_NE(page.find("Syntax: arcocli -PDList -aN|-a0,1,2|-aALL\n"), std::string::npos);
    EXPECT_EQ(topicText("pdlist"), page);
    EXPECT_EQ(topicText("-PDList"), page);
    EXPECT_EQ(topicText("addvd"), topicText("-AddVd"));
    EXPECT_NE(topicText("addvd").find("Syntax: arcocli ZQ -AddVd <devList>\n"), std::string::npos);
    // A one-letter keyword still finds its page, although other single letters such as "x" print
    // nothing.
    EXPECT_EQ(topicText("v"), topicText("V"));
    EXPECT_EQ(prefixOf(topicText("v"), "\n        \tVersion \n"), "\n        \tVersion \n");
}

// Mode 2 words the security lines with the passphrase, every other mode with the security key.
TEST(LegacyHelpOemModes, SecurityWording) {
    // Both keywords lead to the same page within a mode; the mode alone decides which of the two
    // names the title carries.
    EXPECT_EQ(topicText("destroysecuritykey", kOemModePassphrase), topicText("DeleteSecurityKey", kOemModePassphrase));
    EXPECT_EQ(topicText("destroysecuritykey", 0), topicText("DeleteSecurityKey", 0));
    const std::string deleteHead = "\n\t\t\tDeleteSecurityKey\n\t\t\t------------------\n\n";
    EXPECT_EQ(prefixOf(topicText("deletesecuritykey", kOemModePassphrase), deleteHead), deleteHead);
    EXPECT_EQ(prefixOf(topicText("deletesecuritykey", 1), "\n        \tDestroySecurityKey\n"), "\n        \tDestroySecurityKey\n");

    // The casts give the braced list a single element type, without which the loop variable could
    // not be deduced. The trace converts the mode to int so that it prints as a number.
    for (u8 mode : {u8(0), u8(1), u8(kOemModeEdition)}) {
        SCOPED_TRACE(int(mode));
        for (const char* topic : {"cfgforeign", "createsecuritykey", "changesecuritykey", "verifysecuritykey"}) {
            EXPECT_NE(topicText(topic, mode).find("-SecurityKey"), std::string::npos) << topic;
            // The search includes the argument "sss" because command names such as
            // CreateSecurityKey contain the bare word in every mode.
            EXPECT_EQ(topicText(topic, kOemModePassphrase).find("SecurityKey sss"), std::string::npos) << topic;
            EXPECT_NE(topicText(topic, kOemModePassphrase).find("-Passphrase"), std::string::npos) << topic;
        }
        for (const char* topic : {"cfgldadd", "cfgallfreedrv", "cfgspanadd", "cfgeachdskraid0"}) {
            EXPECT_NE(topicText(topic, mode).find("FDE|CtrlBased"), std::string::npos) << topic;
            EXPECT_EQ(topicText(topic, kOemModePassphrase).find("FDE|CtrlBased"), std::string::npos) << topic;
            EXPECT_NE(topicText(topic, kOemModePassphrase).find("Secure"), std::string::npos) << topic;
        }
    }
    EXPECT_NE(topicText("cfgldadd", kOemModePassphrase).find("[-AfterLdX] [-Force] | Secure  [-Default|"),
              std::string::npos);
}

TEST(LegacyHelpOemModes, UsageWordingAndName) {
    const std::string standard = usageText(0);
    const std::string passphrase = usageText(kOemModePassphrase);
    const std::string edition = usageText(kOemModeEdition);
    EXPECT_NE(standard.find("arcocli -DestroySecurityKey | [-Force] -aN \n"), std::string::npos);
    EXPECT_EQ(standard.find("DeleteSecurityKey"), std::string::npos);
    EXPECT_NE(passphrase.find("arcocli -DeleteSecurityKey | [-Force] -aN \n"), std::string::npos);
    EXPECT_EQ(passphrase.find("DestroySecurityKey"), std::string::npos);
    EXPECT_EQ(passphrase.find("[FDE|CtrlBased]"), std::string::npos);
    EXPECT_EQ(edition.find("arcocli"), std::string::npos);
    std::string renamed = edition;
    // The search resumes at the replaced spot. The new name does not contain the old one, so the
    // loop ends, and the equality below then shows that the name is the only difference between
    // the two usage texts.
    for (size_t at = renamed.find("Karvo2"); at != std::string::npos; at = renamed.find("Karvo2", at)) {
        renamed.replace(at, 6, "arcocli");
    }
    EXPECT_EQ(renamed, standard);
    const std::string note = "\n    [-Silent] [-AppLogFile filename] [-NoLog] [-page[N]] \n";
    size_t first = standard.find(note);
    ASSERT_NE(first, std::string::npos);
    // Starting one character after the first match keeps that match from being found again, so the
    // note must stand in the usage at least twice.
    EXPECT_NE(standard.find(note, first + 1), std::string::npos);
}

// A row is printed as it stands: a "%" of the text is no format.
TEST(LegacyHelpPages, PercentSignsPrintedAsTheyStand) {
    const std::string text = topicText("adpsetprop");
    EXPECT_NE(text.find("|{DefaultSnapshotSpace -Val%}|{AutoSnapshotSpace -Val%} \n"), std::string::npos);
    // A doubled percent sign would mean that the row was written for a format function, while it
    // is printed as plain text.
    EXPECT_EQ(text.find("%%"), std::string::npos);
    // An unknown page name is answered with false.
    EXPECT_FALSE(printLegacyPage("printNoSuchHelp", "arcocli", 1));
}

TEST(Version, TextAndBanner) {
    // The buffer is larger than the version needs and filled with 'z'. The byte right after
    // kCliVersionSize must keep its 'z', which shows that the text and its terminator stay within
    // that size.
    char out[kCliVersionSize + 4];
    std::memset(out, 'z', sizeof out);
    getCliVersion(out);
    EXPECT_STREQ(out, "1.02.08 Dec 17, 2012");
    EXPECT_EQ(out[kCliVersionSize], 'z');
    EXPECT_EQ(versionBanner(1), "\n      Storage Command Line Tool  Ver 1.02.08 Dec 17, 2012\n\n"
                                "    Copyright (c) 2012. All rights reserved.\n");
    // The passphrase mode changes the security wording but not the banner; the edition mode has a
    // banner of its own.
    EXPECT_EQ(versionBanner(kOemModePassphrase), versionBanner(1));
    EXPECT_EQ(versionBanner(kOemModeEdition), "\n\tCorvane(R) RAID Command Line Utilities Version 2\n\t\tVer 1.02.08 Dec 17, 2012\n\n"
                                              "    Copyright (c) 2012. All rights reserved.\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(printString("a % text\n"), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a % text\n");
}
