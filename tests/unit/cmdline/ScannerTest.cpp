// The scanner: tokens of example lines, states and echoes.
#include <gtest/gtest.h>

#include "ScanHelpers.h"
#include "cmdline/TokenCodes.h"

using cmdtest::ListedToken;
using cmdtest::scanAll;
using cmdtest::Scanned;

namespace {

std::string show(const std::vector<Scanned>& v) {
    std::string s;
    for (const Scanned& x : v)
        s += std::to_string(x.code) + "'" + x.text + "' ";
    return s;
}

std::string show(const std::vector<ListedToken>& v) {
    std::string s;
    for (const ListedToken& x : v)
        s += std::to_string(x.code) + (x.isInt ? "#" : "'") + x.text + "' ";
    return s;
}

struct DumpCase {
    const char* line;
    bool objectMode;
    const char* codes;  // what the grammar sees: code'text' ...
    const char* tokens; // the token list: code'text' (string) or code#text' (integer)
};

const DumpCase dumpCases[] = {
    {"-AdpAllInfo -aALL ", false, "2'AdpAllInfo' 329'aALL' 0'' ", "2'AdpAllInfo' 329'aALL' "},
    {"-LDInfo -L0,1 -a0 ", false, "23'LDInfo' 309'L' 330'0' 330'1' 328'a' 330'0' 0'' ",
     "23'LDInfo' 309'L' 330#0' 330#1' 328'a' 330#0' "},
    {"-PDInfo -PhysDrv[252:1,252:2] -aALL ", false, "33'PDInfo' 247'PhysDrv' 331'252:1,252:2' 329'aALL' 0'' ",
     "33'PDInfo' 247'PhysDrv' 331'252:1,252:2' 329'aALL' "},
    {"-PDInfo [?:3] [ 1 , 2 ] ", false, "33'PDInfo' 331'?:3' 388'1 , 2' 0'' ",
     "33'PDInfo' 331'?:3' 388'1 , 2' "},
    {"-PDInfo 1.2345 -5 1-2-3 10-20 ", false,
     "33'PDInfo' 332'1.234' 330'5' 650'-5' 534'1-2' 650'-3' 534'10-20' 0'' ",
     "33'PDInfo' 332'1.234' 330#5' 650'-5' 534'1-2' 650'-3' 534'10-20' "},
    // Only the first word may hold digits.
    {"-PDInfo abc123 ", false, "33'PDInfo' 473'abc' 330'123' 0'' ", "33'PDInfo' 330#123' "},
    {"/ c 0/ v 2 show ", true, "651'/' 474'c' 330'0' 651'/' 545'v' 330'2' 131'show' 0'' ",
     "651'/' 474'c' 330#0' 651'/' 545'v' 330#2' 131'show' "},
    {"nosuchword -aALL ", false, "473'nosuchword' 329'aALL' 0'' ", "329'aALL' "},
    {"-AdpAllInfo -page ", false, "2'AdpAllInfo' 320'page' 0'' ", "2'AdpAllInfo' 320'page' "},
    {"/ c 0 show page ", true, "651'/' 474'c' 330'0' 131'show' 306'page' 0'' ",
     "651'/' 474'c' 330#0' 131'show' 306'page' "},
    // After the key word the value is looked up: object-only words and command words become 319,
    // a help word stays a keyword.
    {"-CreateSecurityKey -SecurityKey ctrl -a0 ", false,
     "85'CreateSecurityKey' 375'SecurityKey' 319'ctrl' 328'a' 330'0' 0'' ",
     "85'CreateSecurityKey' 375'SecurityKey' 319'ctrl' 328'a' 330#0' "},
    {"-CreateSecurityKey -SecurityKey Sec#12 -a0 ", false,
     "85'CreateSecurityKey' 375'SecurityKey' 319'Sec#12' 328'a' 330'0' 0'' ",
     "85'CreateSecurityKey' 375'SecurityKey' 319'Sec#12' 328'a' 330#0' "},
    {"-CreateSecurityKey -SecurityKey -h -a0 ", false,
     "85'CreateSecurityKey' 375'SecurityKey' 149'-h' 328'a' 330'0' 0'' ",
     "85'CreateSecurityKey' 375'SecurityKey' 149'-h' 328'a' 330#0' "},
    // A word after LEGACY arrives as a value, even an adapter option.
    {"help legacy -aALL ", false, "134'help' 168'legacy' 319'-aALL' 0'' ",
     "134'help' 168'legacy' 319'-aALL' "},
    {"? legacy pdinfo -a0 ", false, "254'?' 168'legacy' 319'pdinfo' 328'a' 330'0' 0'' ",
     "254'?' 168'legacy' 319'pdinfo' 328'a' 330#0' "},
    {"-AdpCfgSave -f my file.cfg -a0 ", false,
     "48'AdpCfgSave' 256'f' 319'my' 473'file' 473'cfg' 328'a' 330'0' 0'' ", ""},
    {"-AdpAllInfo -aALL -LogFile x.log -NoLog ", false,
     "2'AdpAllInfo' 329'aALL' 323'LogFile' 319'x.log' 325'NoLog' 0'' ",
     "2'AdpAllInfo' 329'aALL' 323'LogFile' 319'x.log' 325'NoLog' "},
    {"-LDSetProp -Name \"my vd\" -L0 -a0 ", false,
     "30'LDSetProp' 344'Name' 319'\"my' 473'vd' 309'L' 330'0' 328'a' 330'0' 0'' ", ""},
    {"-LDSetProp -Name abc -L0 -a0 ", false,
     "30'LDSetProp' 344'Name' 319'abc' 309'L' 330'0' 328'a' 330'0' 0'' ", ""},
    {"-AdpAllInfo \"a b\" \"\" -aALL ", false, "2'AdpAllInfo' 319'a b' 329'aALL' 0'' ",
     "2'AdpAllInfo' 319'a b' 329'aALL' "},
    // file=, name= and src= take the whole value.
    {"/ c 0 set file=/x/y.bin ", true, "651'/' 474'c' 330'0' 142'set' 565'file' 472'=' 319'/x/y.bin' 0'' ",
     ""},
    {"/ c 0/ v 1 set name=a,b ", true,
     "651'/' 474'c' 330'0' 651'/' 545'v' 330'1' 142'set' 344'name' 472'=' 319'a,b' 0'' ", ""},
    {"/ c 0 download src=/a/b ", true, "651'/' 474'c' 330'0' 148'download' 660'src' 472'=' 319'/a/b' 0'' ",
     ""},
    {"", false, "0'' ", ""},
    {"V ", true, "1'V' 0'' ", "1'V' "},
    {"/ V ", true, "651'/' 545'V' 0'' ", "651'/' 545'V' "},
};

TEST(ScannerDump, Examples) {
    for (const DumpCase& c : dumpCases) {
        std::vector<ListedToken> tokens;
        std::vector<Scanned> codes = scanAll(c.line, c.objectMode, &tokens);
        EXPECT_EQ(c.codes, show(codes)) << c.line;
        if (c.tokens[0] || codes.size() == 1) {
            EXPECT_EQ(c.tokens, show(tokens)) << c.line;
        }
    }
    cmdtest::resetMode(false);
}

TEST(ScannerDump, ObjectModePunctuationAndSeparators) {
    std::vector<ListedToken> tokens;
    std::vector<Scanned> codes = scanAll("/ c 0 , ;; show ", true, &tokens);
    EXPECT_EQ("651'/' 474'c' 330'0' 481',' 473';;' 131'show' 0'' ", show(codes));
    EXPECT_EQ("651'/' 474'c' 330#0' 481',' 650';;' 131'show' ", show(tokens));
    cmdtest::resetMode(false);
}

// A number token carries a signed 32-bit value; digits beyond that range are marked, so that a field
// wider than the value can refuse them instead of taking another number.
TEST(ScannerDump, NumbersBeyondTheSignedRangeAreMarked) {
    struct Case {
        const char* digits;
        bool exact;
    };
    const Case cases[] = {{"0", true},           {"2147483647", true},  {"2147483648", false},
                          {"4294967295", false}, {"4294967296", false}, {"100000000000000000000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        std::vector<ListedToken> tokens;
        scanAll(std::string("-AdpAEC -start -NumEvents ") + c.digits + " -a0 ", false, &tokens);
        ASSERT_EQ(tokens.size(), 6u);
        EXPECT_EQ(tokens[3].code, TOKEN_NUMBER);
        EXPECT_TRUE(tokens[3].isInt);
        EXPECT_EQ(tokens[3].exact, c.exact);
        if (c.exact) {
            EXPECT_EQ(tokens[3].text, c.digits);
        }
        EXPECT_TRUE(tokens[5].exact);
    }
}

TEST(ScannerDump, LegacyFirstSlashIsUnknown) {
    std::vector<Scanned> codes = scanAll("/ c 0 show ", false);
    EXPECT_EQ(TOKEN_UNKNOWN, codes[0].code);
    EXPECT_EQ(-1, cmdtest::legacyParse("/ c 0 show "));
    codes = scanAll("-AdpAllInfo / \\\\ -aALL ", false);
    EXPECT_EQ("2'AdpAllInfo' 329'aALL' 0'' ", show(codes));
    cmdtest::resetMode(false);
}

// The lookup context and the value flags carry over from one attempt of a line to the next.
TEST(ScannerDump, StateSurvivesAttempts) {
    cmdtest::resetMode(false);
    ScanSession line;
    scanAll("-AdpAllInfo ", false, nullptr, &line);
    std::vector<Scanned> codes = scanAll("-AdpAllInfo -aALL ", false, nullptr, &line);
    EXPECT_EQ("473'AdpAllInfo' 329'aALL' 0'' ", show(codes));
    objectSyntaxMode = 1;
    codes = scanAll("pleh ? ", true, nullptr, &line);
    EXPECT_EQ("617'pleh' 254'?' 0'' ", show(codes));

    cmdtest::resetMode(false);
    ScanSession other;
    scanAll("-LDSetProp ", false, nullptr, &other); // leaves the keyword check pending
    codes = scanAll("-CfgSave -f -h -a0 ", false, nullptr, &other);
    EXPECT_EQ(TOKEN_HELP_SHT, codes[2].code);
    codes = scanAll("-CfgSave -f -h -a0 ", false);
    EXPECT_EQ(TOKEN_ALPHANUM_CONSTANT, codes[2].code);
    cmdtest::resetMode(false);
}

// Nothing of a line survives into the next one: a new session starts at the first word, with no
// flag set, no echo held and the echo of unmatched bytes on.
TEST(ScannerDump, NewLineStartsFresh) {
    cmdtest::resetMode(false);
    ScanSession session;
    scanAll("-LDSetProp -SecurityKey |x ", false, nullptr, &session);
    session.reset();
    std::vector<Scanned> codes = scanAll("-AdpAllInfo |-aALL ", false, nullptr, &session);
    EXPECT_EQ("2'AdpAllInfo' 329'aALL' 0'' ", show(codes));
    testing::internal::CaptureStdout();
    session.releaseHeld(stdout);
    EXPECT_EQ("|", testing::internal::GetCapturedStdout());
    cmdtest::resetMode(false);
}

TEST(ScannerDump, PipeIsEchoedAndIgnored) {
    cmdtest::resetMode(false);
    ScanSession session;
    testing::internal::CaptureStdout();
    std::vector<Scanned> codes = scanAll("-AdpAllInfo |-aALL ", false, nullptr, &session);
    // The echo waits until the line's output stream is known.
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    testing::internal::CaptureStdout();
    session.releaseHeld(stdout);
    session.releaseHeld(stdout);
    EXPECT_EQ("|", testing::internal::GetCapturedStdout());
    EXPECT_EQ("2'AdpAllInfo' 329'aALL' 0'' ", show(codes));
    cmdtest::resetMode(false);
}

// A key written "key=" with a blank after the sign has no value: the next word is scanned as a word
// of its own (a quoted text there is no free text), so the grammar refuses the line.
TEST(ScannerDump, AssignmentBeforeABlankHasNoValue) {
    struct Case {
        const char* line;
        const char* codes;
    } cases[] = {
        {"/ c 0/ v 0 set name= J ", "651'/' 474'c' 330'0' 651'/' 545'v' 330'0' 142'set' 344'name' 472'=' 493'J' 0'' "},
        {"/ c 0/ v 0 set name=J ", "651'/' 474'c' 330'0' 651'/' 545'v' 330'0' 142'set' 344'name' 472'=' 319'J' 0'' "},
        {"/ c 0/ v 0 set name= ", "651'/' 474'c' 330'0' 651'/' 545'v' 330'0' 142'set' 344'name' 472'=' 0'' "},
        {"/ c 0/ v 0 set name= \"a b\" ",
         "651'/' 474'c' 330'0' 651'/' 545'v' 330'0' 142'set' 344'name' 472'=' 473'a b' 0'' "},
        {"/ c 0 set securitykey= J ", "651'/' 474'c' 330'0' 142'set' 375'securitykey' 472'=' 493'J' 0'' "},
        {"/ c 0 set securitykey= Abc#1234 ",
         "651'/' 474'c' 330'0' 142'set' 375'securitykey' 472'=' 473'Abc' 473'#' 330'1234' 0'' "},
        {"/ c 0 set passphrase= Abc ", "651'/' 474'c' 330'0' 142'set' 374'passphrase' 472'=' 473'Abc' 0'' "},
        {"/ c 0 download src= /x ", "651'/' 474'c' 330'0' 148'download' 660'src' 472'=' 651'/' 473'x' 0'' "},
        {"/ c 0 download src=/x ", "651'/' 474'c' 330'0' 148'download' 660'src' 472'=' 319'/x' 0'' "},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        std::vector<Scanned> codes = scanAll(c.line, true);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.codes, show(codes)) << c.line;
    }
    cmdtest::resetMode(false);
}

TEST(ScannerDump, KeywordTextKeepsDashInObjectMode) {
    std::vector<ListedToken> tokens;
    scanAll("/ c 0 show -J ", true, &tokens);
    // "-J" is no row of the object table, so nothing is appended for it.
    EXPECT_EQ("651'/' 474'c' 330#0' 131'show' ", show(tokens));
    std::vector<Scanned> codes = scanAll("-AdpAllInfo -aALL ", false, &tokens);
    EXPECT_EQ("aALL", tokens[1].text);
    cmdtest::resetMode(false);
}

TEST(ScannerDump, HostileInputNeverOverruns) {
    std::string big;
    for (int i = 0; i < 5000; ++i)
        big += "-a" + std::to_string(i) + " [1:2] \"x\" = : ";
    std::vector<Scanned> codes = scanAll("-AdpAllInfo " + big, false);
    EXPECT_EQ(0, codes.back().code);
    std::string junk;
    for (int c = 1; c < 256; ++c)
        junk += (char)c;
    testing::internal::CaptureStdout();
    codes = scanAll(junk + junk, true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, codes.back().code);
    cmdtest::resetMode(false);
}

} // namespace

// A line that names a key, a passphrase or an old one echoes no stray byte, wherever it stands: it may
// be a piece of a key that held a blank. Other lines still echo theirs.
TEST(ScannerDump, KeyLineEchoesNothing) {
    struct Case {
        const char* line;
        bool objectMode;
        const char* echoed;
    } cases[] = {
        {"-CreateSecurityKey -SecurityKey Ab1# |cd -a0 ", false, ""},
        {"-ChangeSecurityKey -OldPassphrase Ab1# \xe9x -Passphrase Cd2$ |y -a0 ", false, ""},
        {"| -VerifySecurityKey -Passphrase Ab1# -a0 ", false, ""},
        {"-ChangeSecurityKey -OldSecurityKey Ab1# |x -a0 ", false, ""},
        {"/c0 set securitykey=Ab1# |x ", true, ""},
        {"-AdpAllInfo | -a0 ", false, "|"},
        {"-AdpAllInfo \xe9 -a0 ", false, "\xe9"},
    };
    // One session, reset for each line as the tokenizer does.
    ScanSession session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        cmdtest::resetMode(c.objectMode);
        session.reset();
        scanAll(c.line, c.objectMode, nullptr, &session);
        testing::internal::CaptureStdout();
        session.releaseHeld(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.echoed);
    }
    // The next line echoes again.
    cmdtest::resetMode(false);
    session.reset();
    scanAll("-AdpAllInfo | -a0 ", false, nullptr, &session);
    testing::internal::CaptureStdout();
    session.releaseHeld(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "|");
    cmdtest::resetMode(false);
}
