// Line frame, object paths, limits, stack depth and the syntax error messages.
#include "ObclTestSupport.h"

using namespace obtest;

namespace {

class FrameFormTest : public FormTest {};

TEST_P(FrameFormTest, Records) {
    checkForm(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    FrameAndPaths, FrameFormTest,
    testing::Values(FormCase{"/ c0 show", 131, 12, "474=0", 2, 0},
                    FormCase{"/ c0 show J", 131, 12, "474=0", 1, 0},
                    FormCase{"/ c0 show page", 131, 12, "474=0", 2, 25},
                    FormCase{"/ c0 show page=40", 131, 12, "474=0", 2, 40},
                    FormCase{"/ call show", 131, 12, "474=581", 2, 0},
                    FormCase{"/ CALL show", 131, 12, "474=581", 2, 0},
                    FormCase{"/ c1,3-5 show", 131, 12, "474=1|474=3|474=4|474=5", 2, 0},
                    FormCase{"/ c5-2 show", 131, 12, "474=2|474=3|474=4|474=5", 2, 0},
                    FormCase{"/ c007 show", 131, 12, "474=007", 2, 0},
                    FormCase{"/ c007-008 show", 131, 12, "474=7|474=8", 2, 0},
                    FormCase{"\\ c0 show", 131, 12, "474=0", 2, 0},
                    FormCase{"/ c0/s2 show", 131, 15, "474=0|537=2|536=65535", 2, 0},
                    FormCase{"/ c0/sall show", 131, 15, "474=0|536=65535|537=581", 2, 0},
                    FormCase{"/ c0/e252/s1,2 show", 131, 15, "474=0|536=252|537=1|537=2", 2, 0},
                    FormCase{"/ c0/e252/s9-7 show", 131, 15, "474=0|536=252|537=7|537=8|537=9", 2, 0},
                    FormCase{"/ c0/eall/sall show", 131, 15, "474=0|536=581|537=581", 2, 0},
                    FormCase{"/ c0/e1,3-4 show", 131, 23, "474=0|536=1|536=3|536=4", 2, 0},
                    FormCase{"/ c0/p0-1,5 show", 131, 48, "474=0|668=0|668=1|668=5|669=", 2, 0},
                    FormCase{"/ c0/pall show", 131, 48, "474=0|668=581|669=", 2, 0}));

TEST(ObclFrame, ControllerPathSetsObjectKindOne) {
    CmdObject command;
    ASSERT_EQ(0, parseObject("/ c0 show", command).status);
    EXPECT_EQ(1u, command.getObjectKind());
}

TEST_P(RefusalTest, Refused) {
    checkRefusal(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, RefusalTest,
    testing::Values(
        RefusalCase{"/ c0 show J page", 1, "syntax error, unexpected TOKEN_PAGE, expecting $end"},
        RefusalCase{"/ c0", 1, "syntax error, unexpected $end"},
        RefusalCase{"/ c0 qqq", 1, "syntax error, unexpected TOKEN_UNKNOWN"},
        // The codes 1 to 48 are sub-command ids to this grammar, never words.
        RefusalCase{"adpallinfo", 1, "syntax error, unexpected TOKEN_CPID_ADD_VD"},
        RefusalCase{"help help", 1, "syntax error, unexpected TOKEN_HELP, expecting $end"},
        RefusalCase{"/ c0 a", 1, "syntax error, unexpected $undefined"},
        // Default reductions close the form before the wrong word is looked at.
        RefusalCase{"/ c0 show qqq", 1, "syntax error, unexpected TOKEN_UNKNOWN, expecting $end"},
        RefusalCase{"/ c0 show page=", 1, "syntax error, unexpected $end, expecting TOKEN_NUMBER"},
        RefusalCase{"/ c0/bbu set powermode", 1, "syntax error, unexpected $end, expecting TOKEN_EQUAL"},
        RefusalCase{"/ c0/e1/s2 pause", 1,
                    "syntax error, unexpected $end, expecting TOKEN_COPYBACK or TOKEN_REBUILD"},
        RefusalCase{"/ c0/e1/s2 set bootdrive=", 1,
                    "syntax error, unexpected $end, expecting TOKEN_ON or TOKEN_OFF"},
        RefusalCase{"/ c0/v1 stop", 1,
                    "syntax error, unexpected $end, expecting TOKEN_CC or TOKEN_INIT or TOKEN_BGI"},
        RefusalCase{"/ c0-300 show", 1, "Invalid object range or count"},
        RefusalCase{"/ c0-254,300 show", 1, "Invalid object range or count "}));

TEST(ObclFrame, ControllerRangeStopsAtTheLimitAndKeepsEntries) {
    CmdObject command;
    ParseResult r = parseObject("/ c0-300 show", command);
    EXPECT_EQ(1, r.status);
    std::vector<std::string> got = entries(command);
    ASSERT_EQ(256u, got.size());
    EXPECT_EQ("474=0", got.front());
    EXPECT_EQ("474=255", got.back());
}

TEST(ObclFrame, RangeEndAtIntLimitEndsAtTheObjectLimit) {
    for (const char* line :
         {"/ c0-2147483647 show", "/ c0-99999999999999999999 show", "/ c0/e1/s0-2147483647 show",
          "/ c0/v0-2147483647 show", "/ c0 add vd type=raid0 drives=1:0-2147483647"}) {
        CmdObject command;
        ParseResult r = parseObject(line, command);
        EXPECT_EQ(1, r.status) << line;
        EXPECT_LE(entries(command).size(), 520u) << line;
    }
}

TEST(ObclFrame, SlotListTakesTheLimitCountingBeforeAppending) {
    CmdObject accepted;
    ParseResult ok = parseObject("/ c0/e1/s" + numberList(256) + " show", accepted);
    EXPECT_EQ(0, ok.status) << ok.printed;
    CmdObject refused;
    ParseResult r = parseObject("/ c0/e1/s" + numberList(257) + " show", refused);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(framed("Invalid object range or count "), r.printed);
    EXPECT_EQ(256u, ObjectListView(refused.getObjectList()).countOfType(537));
}

// Each numbered list keeps its kind at 255 entries, with the check and text its rule uses.
struct LimitCase {
    const char* line;
    u16 key;
    u32 kept;
    const char* message;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class LimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(LimitTest, RefusesPastTheLimit) {
    CmdObject command;
    ParseResult r = parseObject(GetParam().line, command);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(framed(GetParam().message), r.printed);
    EXPECT_EQ(GetParam().kept, ObjectListView(command.getObjectList()).countOfType(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(
    ObjectLimits, LimitTest,
    testing::Values(LimitCase{"/ c0/p0-300 show", 668, 256, "Invalid object range or count"},
                    LimitCase{"/ c0/e0-300 show", 536, 256, "Invalid object range or count "},
                    LimitCase{"/ c0/e1/s2 add hotsparedrive dgs=0-300", 540, 256,
                              "Invalid object range or count "},
                    LimitCase{"/ c0/d0-300 show", 568, 256, "Invalid object range or count "},
                    LimitCase{"/ c0/f0-300 show", 593, 256, "Invalid object range or count "},
                    LimitCase{"/ c0 set cc excludevd=0-300", 545, 256, "Invalid object range or count "}));

TEST(ObclFrame, SlotRangeRefusesThe256th) {
    CmdObject command;
    ParseResult r = parseObject("/ c0/e1/s0-300 show", command);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(framed("Invalid object range or count "), r.printed);
    EXPECT_EQ(256u, ObjectListView(command.getObjectList()).countOfType(537));
}

// The stack holds 200 entries; right-recursive lists take one or two per element.
struct DepthCase {
    const char* name;
    std::string accepted;
    std::string refused;
};

void PrintTo(const DepthCase& c, std::ostream* os) {
    *os << c.name;
}

class DepthTest : public testing::TestWithParam<DepthCase> {};

TEST_P(DepthTest, LastElementThatFits) {
    CmdObject ok;
    ParseResult a = parseObject(GetParam().accepted, ok);
    EXPECT_EQ(0, a.status) << a.printed;
    CmdObject deep;
    ParseResult r = parseObject(GetParam().refused, deep);
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(framed("memory exhausted"), r.printed);
}

INSTANTIATE_TEST_SUITE_P(
    StackLimits, DepthTest,
    testing::Values(
        DepthCase{"controller list", "/ c" + numberList(98) + " show", "/ c" + numberList(99) + " show"},
        DepthCase{"controller show properties", "/ c0 show " + repeated("cc", 194),
                  "/ c0 show " + repeated("cc", 195)},
        DepthCase{"vd set properties", "/ c0/v1 set " + repeated("wrcache=wt", 189),
                  "/ c0/v1 set " + repeated("wrcache=wt", 190)},
        DepthCase{"bbu set properties", "/ c0/bbu set " + repeated("bbumode=1", 192),
                  "/ c0/bbu set " + repeated("bbumode=1", 193)},
        DepthCase{"bbu show properties", "/ c0/bbu show " + repeated("all", 194),
                  "/ c0/bbu show " + repeated("all", 195)},
        DepthCase{"controller set properties", "/ c0 set " + repeated("rebuildrate=1", 192),
                  "/ c0 set " + repeated("rebuildrate=1", 193)},
        DepthCase{"vd list del", "/ c0/v" + numberList(97) + " del", "/ c0/v" + numberList(98) + " del"},
        DepthCase{"vd list expand", "/ c0/v" + numberList(97) + " expand size=1",
                  "/ c0/v" + numberList(98) + " expand size=1"},
        DepthCase{"drive group list", "/ c0/d" + numberList(97) + " show",
                  "/ c0/d" + numberList(98) + " show"},
        DepthCase{"add vd drive list", "/ c0 add vd type=raid0 drives=" + numberList(94),
                  "/ c0 add vd type=raid0 drives=" + numberList(95)},
        DepthCase{"events vd list", "/ c0 show events type=ccincon vd=" + numberList(94) + " filter=info",
                  "/ c0 show events type=ccincon vd=" + numberList(95) + " filter=info"},
        DepthCase{"cc excluded vd list", "/ c0 set cc excludevd=" + numberList(96),
                  "/ c0 set cc excludevd=" + numberList(97)}));

TEST(ObclFrame, RefusedLineKeepsWhatWasRecorded) {
    CmdObject command;
    ParseResult r = parseObject("/ c0 show cc events", command);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(131, command.getCommandId());
    EXPECT_EQ(12, command.getSubCommandId());
    EXPECT_EQ("474=0|564=", describe(command));
}

TEST(ObclFrame, LongErrorMessageUsesALargerBuffer) {
    // Longer than the parser's 128-byte message buffer.
    CmdObject command;
    ParseResult r = parseObject("/ c0 set hdl", command);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(framed("syntax error, unexpected $end, expecting TOKEN_SPINDOWNTIME or TOKEN_SPINUPENCDELAY or "
                     "TOKEN_DISABLELDPS or TOKEN_SPINUPENCDRVCNT"),
              r.printed);
}

} // namespace
