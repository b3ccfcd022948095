// Virtual drives, the system form, number and drive lists, sizes, names, creation and deletion.
#include "ObclTestSupport.h"

using namespace obtest;

namespace {

// A class of its own, because googletest ties instantiations to tests by suite: the tables below
// run with the one test here and not with tests built on FormTest elsewhere.
class VdFormTest : public FormTest {};

// Besides the entries, checkForm compares command, subcommand, output mode and page length, and it
// wants empty console output, so a line that is accepted but prints something fails too.
TEST_P(VdFormTest, Records) {
    checkForm(GetParam());
}

// Entries follow the order in which the grammar records them, which is not always the typed order:
// "type=r1 option=add drives=252:3 force" gives the drive and its count before 648=add, and the
// operation 604 comes last. The set forms store a property key with the code of its value, so
// wrcache=wt becomes 480=346, and a repeated property keeps both entries instead of replacing the
// first. In name=db,,log the empty name is dropped. The show expansion rows report command 132
// with subcommand 39, the same pair as expand, and only the extra 131=131 entry tells them apart.
INSTANTIATE_TEST_SUITE_P(
    VirtualDrivesAndSystem, VdFormTest,
    testing::Values(
        FormCase{"/ c0/V1 show", 131, 24, "474=0|545=1", 2, 0},
        FormCase{"/ c0/vall show cc", 131, 24, "474=0|545=581|564=", 2, 0},
        FormCase{"/ c0/v1 show all", 131, 24, "474=0|545=1|276=", 2, 0},
        FormCase{"/ c0/v1-2 show init", 131, 24, "474=0|545=1|545=2|376=", 2, 0},
        FormCase{"/ c0/v1 show bgi", 131, 24, "474=0|545=1|603=", 2, 0},
        FormCase{"/ c0/v1 show autobgi", 131, 24, "474=0|545=1|602=", 2, 0},
        FormCase{"/ c0/v1 show migrate", 131, 24, "474=0|545=1|604=", 2, 0},
        FormCase{"/ c0/v1 show expansion", 132, 39, "474=0|545=1|131=131", 2, 0},
        FormCase{"/ c0/vall show expansion", 132, 39, "474=0|545=581|131=131", 2, 0},
        FormCase{"/ c0/V1 set wrcache=wt rdcache=ra", 142, 32, "474=0|545=1|480=346|596=349", 2, 0},
        FormCase{"/ c0/V1 set wrcache=wt wrcache=wb", 142, 32, "474=0|545=1|480=346|480=345", 2, 0},
        FormCase{"/ c0/vall set iopolicy=direct accesspolicy=rmvblkd pdcache=default hdl=maxnocache", 142, 32,
                 "474=0|545=581|597=348|598=601|576=397|573=580", 2, 0},
        FormCase{"/ c0/v1 set autobgi=on ssdcaching=off security=on bootdrive=off wrcache=awb rdcache=nora",
                 142, 32, "474=0|545=1|602=524|606=525|608=524|558=525|480=600|596=351", 2, 0},
        FormCase{"/ c0/v1 set accesspolicy=rw accesspolicy=ro accesspolicy=blocked iopolicy=cached", 142, 32,
                 "474=0|545=1|598=357|598=358|598=359|597=347", 2, 0},
        FormCase{"/ c0/v1 set hdl=default hdl=auto hdl=none hdl=max", 142, 32,
                 "474=0|545=1|573=397|573=304|573=405|573=394", 2, 0},
        FormCase{"/ c0/v1 set name=db,,log", 142, 32, "474=0|545=1|344=db|344=log", 2, 0},
        FormCase{"/ c0/V1 start cc force", 140, 33, "474=0|545=1|564=|365=", 2, 0},
        FormCase{"/ c0/v1 start init full", 140, 33, "474=0|545=1|376=|364=", 2, 0},
        FormCase{"/ c0/vall start init", 140, 33, "474=0|545=581|376=", 2, 0},
        FormCase{"/ c0/v1 start migrate type=raid5", 140, 33, "474=0|545=1|478=5|604=", 2, 0},
        FormCase{"/ c0/v1 start migrate type=r1 option=add drives=252:3 force", 140, 33,
                 "474=0|545=1|478=1|535=3|536=252|539=1|648=add|132=|365=|604=", 2, 0},
        FormCase{"/ c0/v1 start migrate type=raid0 option=REMOVE drives=1", 140, 33,
                 "474=0|545=1|478=0|535=1|536=65535|539=1|648=REMOVE|441=|604=", 2, 0},
        FormCase{"/ c0/vall stop cc", 141, 34, "474=0|545=581|564=", 2, 0},
        FormCase{"/ c0/v1 resume bgi", 144, 36, "474=0|545=1|603=", 2, 0},
        FormCase{"/ c0/v1 stop bgi", 141, 34, "474=0|545=1|603=", 2, 0},
        FormCase{"/ c0/v1 abort init", 141, 34, "474=0|545=1|376=", 2, 0},
        FormCase{"/ c0/v1 pause cc", 145, 35, "474=0|545=1|564=", 2, 0},
        FormCase{"/ c0/vall pause bgi", 145, 35, "474=0|545=581|603=", 2, 0},
        FormCase{"/ c0/v1 resume migrate", 144, 36, "474=0|545=1|604=", 2, 0},
        FormCase{"show", 131, 14, "", 2, 0}, FormCase{"show all", 131, 14, "276=", 2, 0},
        FormCase{"show ctrlcount", 131, 14, "533=", 2, 0}, FormCase{"show J", 131, 14, "", 1, 0}));

// Sizes are stored as counts of 512-byte blocks, and a number without unit is taken as megabytes:
// 1mb is 2048, 2 is 4096, 1.5 is 3072, and 2tb is 4294967296, which no longer fits 32 bits. An
// empty size and size=all leave no 380 entry. A reversed range such as 252:5-3 is recorded upwards
// as 3, 4, 5. Two drives= lists in a row close with their own 539 count, here 2 and 2 rather than
// 2 and 4. Spares use the same drive entries but close with 378, which is what separates them from
// member drives.
INSTANTIATE_TEST_SUITE_P(
    ListsSizesNames, VdFormTest,
    testing::Values(
        FormCase{"/ c0/V0,2-4 DEL", 133, 4, "474=0|545=0|545=2|545=3|545=4", 2, 0},
        FormCase{"/ c0 add vd type=raid0 drives=252:3", 132, 2, "474=0|478=0|535=3|536=252|539=1", 2, 0},
        FormCase{"/ c0 add vd type=raid0 drives=252:0-2,5", 132, 2,
                 "474=0|478=0|535=0|536=252|535=1|536=252|535=2|536=252|535=5|536=252|539=4", 2, 0},
        FormCase{"/ c0 add vd type=raid0 drives=4,5", 132, 2,
                 "474=0|478=0|535=4|536=65535|535=5|536=65535|539=2", 2, 0},
        FormCase{"/ c0 add vd type=raid0 drives=252:1,251:2,3", 132, 2,
                 "474=0|478=0|535=1|536=252|535=2|536=251|535=3|536=251|539=3", 2, 0},
        FormCase{"/ c0 add vd type=raid0 drives=d:3", 132, 2, "474=0|478=0|535=3|536=65535|539=1", 2, 0},
        FormCase{"/ c0 add vd type=raid0 drives=252:5-3", 132, 2,
                 "474=0|478=0|535=3|536=252|535=4|536=252|535=5|536=252|539=3", 2, 0},
        FormCase{"/ c0 add vd type=raid1 drives=252:0,1 drives=252:2,3", 132, 2,
                 "474=0|478=1|535=0|536=252|535=1|536=252|539=2|535=2|536=252|535=3|536=252|539=2", 2, 0},
        FormCase{"/ c0 add vd type=raid0 drives=all", 132, 2, "474=0|478=0|535=581|539=0", 2, 0},
        FormCase{"/ c0 add vd type=raid0 drives=1 spares=252:9", 132, 2,
                 "474=0|478=0|535=1|536=65535|539=1|535=9|536=252|378=1", 2, 0},
        FormCase{"/ c0 add vd type=raid0 size=1mb drives=1", 132, 2,
                 "474=0|478=0|380=2048|535=1|536=65535|539=1", 2, 0},
        FormCase{"/ c0 add vd type=raid0 size=2 drives=1", 132, 2,
                 "474=0|478=0|380=4096|535=1|536=65535|539=1", 2, 0},
        FormCase{"/ c0 add vd type=raid0 size=1.5 drives=1", 132, 2,
                 "474=0|478=0|380=3072|535=1|536=65535|539=1", 2, 0},
        FormCase{"/ c0 add vd type=raid0 size=remaining drives=1", 132, 2,
                 "474=0|478=0|380=REMAINING|535=1|536=65535|539=1", 2, 0},
        FormCase{"/ c0 add vd type=raid0 size=1gb,2gb drives=1", 132, 2,
                 "474=0|478=0|380=2097152|380=4194304|535=1|536=65535|539=1", 2, 0},
        FormCase{"/ c0 add vd type=raid0 size=1gb 2tb drives=1", 132, 2,
                 "474=0|478=0|380=2097152|380=4294967296|535=1|536=65535|539=1", 2, 0},
        FormCase{"/ c0 add vd type=raid0 size=all drives=1", 132, 2, "474=0|478=0|535=1|536=65535|539=1", 2,
                 0},
        FormCase{"/ c0 add vd type=raid0 size= drives=1", 132, 2, "474=0|478=0|535=1|536=65535|539=1", 2, 0},
        FormCase{"/ c0 add vd type=raid10 name=db,,log drives=1", 132, 2,
                 "474=0|478=10|344=db|344=log|535=1|536=65535|539=1", 2, 0},
        FormCase{"/ c0/f0 1,2 show", 131, 29, "474=0|593=0|593=1|593=2|131=show", 2, 0}));

// Plain flags are stored under their own code with the typed word, as in 346=wt, unlike the set
// forms, which give 480=346; hdl and pdcache keep the key and value codes in both. Contradicting
// flags are not resolved here: "wt wb wt" leaves three entries in typed order, so code that reads
// the list has to decide. After assignvds the drive numbers come first and the 579 entry follows
// them, so 545 entries in a creation line are not the target of the command. The each form is
// accepted without drives, which the plain form is not.
INSTANTIATE_TEST_SUITE_P(
    Creation, VdFormTest,
    testing::Values(
        FormCase{
            "/ c0 add vd type=raid5 size=1mb,2mb name=db,log drives=252:0-3 pdperarray=2 wt ra direct "
            "strip=64 aftervd=1 spares=252:5 force",
            132, 2,
            "474=0|478=5|380=2048|380=4096|344=db|344=log|535=0|536=252|535=1|536=252|535=2|536=252|"
            "535=3|536=252|539=4|578=2|346=wt|349=ra|348=direct|384=64|356=1|535=5|536=252|378=1|365=force",
            2, 0},
        FormCase{"/ c0 add vd each type=raid0 drives=252:0-1 hdl=max pdcache=off", 132, 2,
                 "474=0|570=each|478=0|535=0|536=252|535=1|536=252|539=2|573=394|576=525", 2, 0},
        FormCase{"/ c0 add vd each type=r0 name=x drives=1 force wt pi strip=8 hdl=none", 132, 2,
                 "474=0|570=each|478=0|344=x|535=1|536=65535|539=1|365=force|346=wt|577=pi|384=8|573=405", 2,
                 0},
        FormCase{"/ c0 add vd each type=raid0", 132, 2, "474=0|570=each|478=0", 2, 0},
        FormCase{
            "/ c0 add vd velotier type=raid1 drives=252:0,1 wb assignvds=0,1", 132, 2,
            "474=0|126=velotier|478=1|535=0|536=252|535=1|536=252|539=2|345=wb|545=0|545=1|579=assignvds", 2,
            0},
        FormCase{"/ c0 add vd cc type=raid1 drives=252:2,3", 132, 2,
                 "474=0|126=cc|478=1|535=2|536=252|535=3|536=252|539=2", 2, 0},
        FormCase{"/ c0 add vd type=raid1 drives=1,2 hdl=default pdcache=default", 132, 2,
                 "474=0|478=1|535=1|536=65535|535=2|536=65535|539=2|573=397|576=397", 2, 0},
        FormCase{"/ c0 add vd type=raid0 drives=1 wt wb wt", 132, 2,
                 "474=0|478=0|535=1|536=65535|539=1|346=wt|345=wb|346=wt", 2, 0},
        FormCase{"/ c0 add vd type=raid0 drives=1 spares=2 spares=3:4,5", 132, 2,
                 "474=0|478=0|535=1|536=65535|539=1|535=2|536=65535|378=1|535=4|536=3|535=5|536=3|378=2", 2,
                 0},
        FormCase{
            "/ c0 add vd type=raid0 drives=1 pi sed nora cached cachedbadbbu nocachedbadbbu secure cachevd",
            132, 2,
            "474=0|478=0|535=1|536=65535|539=1|577=pi|571=sed|351=nora|347=cached|352=cachedbadbbu|"
            "341=nocachedbadbbu|165=secure|569=cachevd",
            2, 0}));

// The position of 612 depends on the selector: it follows 545 when a drive number is given but
// precedes it for vall, so readers should look entries up by type rather than by place. Sizes
// follow the same megabyte rule, 100 giving 100 * 2048 = 204800 blocks, and 1tb gives 2147483648,
// one more than a signed 32-bit value holds. In the foreign forms the verb is stored as an entry
// behind the key or preview option, while a trailing all comes after the verb. Words keep the case
// in which they were typed, as 365=FORCE shows.
INSTANTIATE_TEST_SUITE_P(
    DeletionExpansionGroupsForeign, VdFormTest,
    testing::Values(
        FormCase{"/ c0/V0,2 DELETE FORCE", 133, 4, "474=0|545=0|545=2|365=FORCE", 2, 0},
        FormCase{"/ c0/vall del velotier", 133, 4, "474=0|545=581|126=velotier", 2, 0},
        FormCase{"/ c0/v0 del force force", 133, 4, "474=0|545=0|365=force|365=force", 2, 0},
        FormCase{"/ c0/v1 expand size=2gb expandarray", 132, 39, "474=0|545=1|612=612|380=4194304", 2, 0},
        FormCase{"/ c0/vall expand size=remaining", 132, 39, "474=0|545=581|380=REMAINING", 2, 0},
        FormCase{"/ c0/v0 expand size=100", 132, 39, "474=0|545=0|380=204800", 2, 0},
        FormCase{"/ c0/vall expand size=1tb expandarray", 132, 39, "474=0|612=612|545=581|380=2147483648", 2,
                 0},
        FormCase{"/ c0/d0-1 show all", 131, 3, "474=0|568=0|568=1|276=276", 2, 0},
        FormCase{"/ c0/dall show", 131, 3, "474=0|568=581", 2, 0},
        FormCase{"/ c0/d0 show all velotier all", 131, 3, "474=0|568=0|276=276|126=velotier|276=276", 2, 0},
        FormCase{"/ c0 show freespace", 131, 5, "474=0", 2, 0},
        FormCase{"/ call show freespace", 131, 5, "474=581", 2, 0},
        FormCase{"/ c0/fall import preview", 246, 29, "474=0|593=581|245=preview|246=import", 2, 0},
        FormCase{"/ c0/f0 1 show all", 131, 29, "474=0|593=0|593=1|131=show|276=all", 2, 0},
        FormCase{"/ c0/fall del securitykey=abc", 133, 29, "474=0|593=581|288=abc|133=del", 2, 0},
        FormCase{"/ c0/f0 show securitykey=abc", 131, 29, "474=0|593=0|288=abc|131=show", 2, 0},
        FormCase{"/ c0/fall import securitykey=k1", 246, 29, "474=0|593=581|288=k1|246=import", 2, 0},
        FormCase{"/ c0/f2 delete", 133, 29, "474=0|593=2|133=delete", 2, 0}));

// Many of these lines are one step away from an accepted one and pin the grammar's order and
// limits. A name must stand before the drives, and a second drives= may follow the first directly
// but not after a flag. Expand takes one size where creation takes a list. The velotier form
// allows a single cache word, although the plain form repeats them. Numbers separated by a blank
// work for f0 1 but not for v0 1 or d0 1. Preview is accepted after import, but no longer once a
// security key was given.
TEST(ObclVdForms, RefusedLines) {
    for (const char* line : {"/ c0/v1 set",
                             "/ c0/v1 show all cc",
                             "/ c0/v1 pause init",
                             "/ c0/v0 1 del",
                             "/ c0 add vd type=raid1",
                             "/ c0 add vd type=raid1 drives=1 name=x",
                             "/ c0 add vd size=1 type=raid1 drives=1",
                             "/ c0 add vd type=raid1 drives=1 force drives=2",
                             "/ c0 add vd each type=raid0 size=1",
                             "/ c0 add vd each type=raid0 drives=1 pdperarray=2",
                             "/ c0 add vd velotier type=raid1 drives=1 force",
                             "/ c0 add vd velotier type=raid1 drives=1 wb wt",
                             "/ c0 add vd velotier type=raid1 drives=1 assignvds=1 wb",
                             "/ c0 add vd type=raid1 drives=1 assignvds=1",
                             "/ c0 add vd type=raid1 drives=1 hdl=on",
                             "/ c0 add vd type=raid1 drives=1 hdl=automatic",
                             "/ c0/v1 expand size=1gb,2gb",
                             "/ c0/v0 del cached",
                             "/ c0/fall securitykey=x show",
                             "/ c0/fall import securitykey=x preview",
                             "/ c0/fall show all all",
                             "/ c0/d0 1 show",
                             "/ c0/v1 del preservedcache"}) {
        // A new object for each line, since a refused parse can leave the entries it had already
        // recorded in the list.
        CmdObject command;
        ParseResult r = parseObject(line, command);
        EXPECT_EQ(1, r.status) << line;
        // Finding the text at position 0 means the output starts with it; what follows in the
        // message is left open. A silent refusal fails as well, because find then returns npos.
        EXPECT_EQ(0u, r.printed.find("\nsyntax error")) << line << ": " << r.printed;
    }
}

TEST(ObclVdForms, SystemShowKeepsObjectKind) {
    CmdObject command;
    // Fatal on purpose: a new command object already has kind 0, so after a refused line the check
    // below would pass without proving anything.
    ASSERT_EQ(0, parseObject("show", command).status);
    EXPECT_EQ(0u, command.getObjectKind());
}

// The limit is 255 drives for the whole line. The range 0-255 holds 256 and breaks it alone; the
// second line has 201 and 61 drives, each list within the limit, but 262 together.
TEST(ObclVdForms, DriveListLimitCountsEveryList) {
    CmdObject command;
    ParseResult r = parseObject("/ c0 add vd type=raid0 drives=252:0-255", command);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(framed("Invalid object range or count "), r.printed);
    // The drive that exceeds the limit is recorded before the line is refused, hence 256 and not
    // 255. Callers must therefore not use the list after a status other than 0.
    EXPECT_EQ(256u, ObjectListView(command.getObjectList()).countOfType(535));

    // A separate object, because the first one still holds its 256 drive entries.
    CmdObject two;
    r = parseObject("/ c0 add vd type=raid0 drives=1:0-200 drives=2:0-60", two);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(framed("Invalid object range or count "), r.printed);
}

// The range 0-254 uses up all 255 places. The entry for all is then added as number 256 under the
// same key 535, yet the line passes, and the closing 539 still says 255. The entry count and the
// drive count therefore differ once all is involved.
TEST(ObclVdForms, DrivesAllIsNotCountedAgainstTheLimit) {
    CmdObject command;
    ParseResult r = parseObject("/ c0 add vd type=raid0 drives=1:0-254 drives=all", command);
    EXPECT_EQ(0, r.status) << r.printed;
    EXPECT_EQ(256u, ObjectListView(command.getObjectList()).countOfType(535));
    EXPECT_EQ("539=255", entries(command).back());
}

// Both sides of the boundary: 0-255 names 256 virtual drives and is refused, 0-254 names 255 and
// passes.
TEST(ObclVdForms, VirtualDriveRangeLimit) {
    CmdObject command;
    ParseResult r = parseObject("/ c0/v0-255 del", command);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(framed("Invalid object range or count "), r.printed);
    CmdObject ok;
    EXPECT_EQ(0, parseObject("/ c0/v0-254 del", ok).status);
}

} // namespace
