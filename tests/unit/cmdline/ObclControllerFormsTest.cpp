// Patrol read control, schedules, phys, controller settings, controller show, events, terminal log,
// security key and help.
#include "ObclTestSupport.h"

using namespace obtest;

namespace {

// Adds nothing to FormTest, but gives these tables a suite name of their own. TEST_P and the
// instantiations below must all use this name to be joined.
class ControllerFormTest : public FormTest {};

TEST_P(ControllerFormTest, Records) {
    // A FormCase row holds the line, the command id, the sub-command id and the expected entries,
    // written as id=value and joined by | in the order in which they are recorded. The last two
    // numbers follow the line's ending: in these tables the first of them is 1 for a line that
    // ends in J and otherwise 2, and the second is the page length, 0 when the line has no page
    // word.
    checkForm(GetParam());
}

// Values keep the spelling of the line, so AUTO and manual stay as typed and 01 keeps its zero.
// Ranges are expanded: EXCLUDEVD=0-1,5 gives 545=0, 545=1 and 545=5. STARTTIME=2012/12/17 10
// becomes four 451 entries, whose order alone tells year, month, day and hour apart. CALL and PALL
// are recorded as 581 in place of a number. PATROLREAD=OFF is kept as 556=OFF, while =ON leaves
// 556 empty and the mode goes into 387. The 556 or 564 entry comes last, after the options.
INSTANTIATE_TEST_SUITE_P(
    PatrolReadSchedulesPhys, ControllerFormTest,
    testing::Values(
        FormCase{"/ c0 START PATROLREAD", 140, 10, "474=0|556=", 2, 0},
        FormCase{"/ c0 stop pr", 141, 8, "474=0|556=", 2, 0},
        FormCase{"/ c0 abort pr", 141, 8, "474=0|556=", 2, 0},
        FormCase{"/ c0 resume pr", 144, 6, "474=0|556=", 2, 0},
        FormCase{"/ CALL SUSPEND PR J", 136, 9, "474=581|556=", 1, 0},
        FormCase{"/ c0 SET PATROLREAD=ON MODE=AUTO", 142, 25, "474=0|387=AUTO|556=", 2, 0},
        FormCase{"/ c0 set patrolread mode=manual", 142, 25, "474=0|387=manual|556=", 2, 0},
        FormCase{"/ c0 SET PATROLREAD=OFF", 142, 25, "474=0|556=OFF", 2, 0},
        FormCase{
            "/ c0 SET PATROLREAD DELAY=24 STARTTIME=2012/12/17 10 MAXCONCURRENTPD=4 INCLUDESSDS=ONLYMIXED "
            "UNCFGAREAS=ON",
            142, 25, "474=0|566=24|451=2012|451=12|451=17|451=10|239=4|547=ONLYMIXED|551=ON|556=", 2, 0},
        FormCase{"/ c0 set pr starttime=2012/01/07 05", 142, 25,
                 "474=0|451=2012|451=01|451=07|451=05|556=", 2, 0},
        FormCase{"/ c0 SET CC=SEQ DELAY=4 EXCLUDEVD=0-1,5", 142, 25,
                 "474=0|387=SEQ|566=4|545=0|545=1|545=5|561=EXCLUDEVD|564=", 2, 0},
        FormCase{"/ c0 SET CC=OFF", 142, 25, "474=0|387=OFF|564=", 2, 0},
        FormCase{"/ c0 SET CC=SEQ=CONC", 142, 25, "474=0|387=SEQ|387=CONC|564=", 2, 0},
        FormCase{"/ c0 SET PATROLREAD DELAY=5 =ON MODE=AUTO", 142, 25, "474=0|566=5|387=AUTO|556=", 2, 0},
        FormCase{"/ c0/P0-1 SHOW", 131, 48, "474=0|668=0|668=1|669=", 2, 0},
        FormCase{"/ c0/P3 SHOW ALL", 131, 48, "474=0|668=3|276=", 2, 0},
        FormCase{"/ c0/PALL SET LINKSPEED=1.5", 142, 48, "474=0|668=581|671=1.5", 2, 0},
        FormCase{"/ c0/p2 set linkspeed=6", 142, 48, "474=0|668=2|671=6", 2, 0}));

// A setting given twice is recorded twice and in order, 169=30 and then 169=40, so code that reads
// the entries has to cope with duplicates. Values with several parts become several entries under
// one id: 20121217 10:30:05 gives four for 257, and DISABLELDPS=12:30 gives 399=12 and 399=30. HDL
// without a value records the word itself as typed, HDL or hushdial, where HDL=ON records ON. A
// sign is kept, as in 496=-1, and FORCE is an entry with an empty value.
INSTANTIATE_TEST_SUITE_P(
    ControllerSettings, ControllerFormTest,
    testing::Values(
        FormCase{"/ c0 SET REBUILDRATE=30 CCRATE=20", 142, 25, "474=0|169=30|172=20", 2, 0},
        FormCase{"/ c0 SET REBUILDRATE=30 REBUILDRATE=40", 142, 25, "474=0|169=30|169=40", 2, 0},
        FormCase{"/ c0 SET SPINDOWNHSP=DSBL", 142, 25, "474=0|501=DSBL", 2, 0},
        FormCase{"/ c0 set spindownhsp=enable", 142, 25, "474=0|501=enable", 2, 0},
        FormCase{"/ c0 SET SMARTPOLLINTERVAL=-1", 142, 25, "474=0|496=-1", 2, 0},
        FormCase{"/ c0 SET TIME=20121217 10:30:05", 142, 25, "474=0|257=20121217|257=10|257=30|257=05", 2, 0},
        FormCase{"/ c0 set time=systemtime", 142, 25, "474=0|257=systemtime", 2, 0},
        FormCase{"/ c0 SET COPYBACK=ON TYPE=SMARTSSD", 142, 25, "474=0|504=ON|478=SMARTSSD", 2, 0},
        FormCase{"/ c0 SET MEMSCRUBPATTERN=2 FORCE", 142, 25, "474=0|653=2|365=", 2, 0},
        FormCase{"/ c0 SET HDL=ON TYPE=3 DEFAULTLDPSPOLICY=MAX SPINDOWNTIME=30", 142, 25,
                 "474=0|573=ON|478=3|398=MAX|207=30", 2, 0},
        FormCase{"/ c0 SET HDL DISABLELDPS=12:30 SPINUPENCDELAY=5", 142, 25,
                 "474=0|573=HDL|399=12|399=30|402=5", 2, 0},
        FormCase{"/ c0 set hushdial spinupencdrvcnt=2", 142, 25, "474=0|573=hushdial|401=2", 2, 0},
        FormCase{"/ c0 SET HDL=OFF TYPE=1", 142, 25, "474=0|573=OFF|478=1", 2, 0},
        FormCase{"/ c0 SET HDL=ON TYPE=2 REBUILDRATE=30", 142, 25, "474=0|573=ON|478=2|169=30", 2, 0},
        FormCase{"/ c0 set hdl=on type=4 defaultldtype=maxnocache", 142, 25,
                 "474=0|573=on|478=4|398=maxnocache", 2, 0},
        FormCase{"/ CALL SET JBOD=ON", 142, 25, "474=581|505=ON", 2, 0},
        FormCase{"/ c0 SET ALARM=SILENCE", 142, 25, "474=0|662=SILENCE", 2, 0},
        FormCase{"/ c0 set ocr=On", 142, 25, "474=0|497=On", 2, 0},
        FormCase{"/ c0 set bios=on soe=off abs=on migraterate=5 prrate=6 bgirate=7", 142, 25,
                 "474=0|563=on|154=off|553=on|173=5|170=6|171=7", 2, 0},
        FormCase{"/ c0 set bootwithpinnedcache=on activityforlocate=off autoenhancedimport=on "
                 "exposeencldevice=off "
                 "perfmode=1 autorebuild=on cachebypass=off loadbalancemode=on usefdeonlyencrypt=off",
                 142, 25, "474=0|191=on|527=off|499=on|664=off|432=1|494=on|506=off|368=on|369=off", 2, 0},
        FormCase{
            "/ c0 set prcorrectunconfiguredareas=on enableeghsp=off enableeug=on enableesmarter=off ncq=on "
            "maintainpdfailhistory=off restorehotspare=on batterywarning=off abortcconerror=on",
            142, 25, "474=0|507=on|425=off|426=on|427=off|511=on|512=off|513=on|514=off|185=on", 2, 0},
        FormCase{
            "/ c0 set eccbucketsize=1 eccbucketleakrate=2 cacheflushint=3 reconrate=4 spinupdelay=5 "
            "spinupdrivecount=6 clusterenable=0 foreignautoimport=on memscrubpattern=7 smartpollinterval=9",
            142, 25, "474=0|182=1|183=2|515=3|173=4|175=5|174=6|179=0|665=on|653=7|496=9", 2, 0},
        FormCase{"/ c0 set directpdmapping=on pi=off preventpiimport=on backplane=3 coercion=1", 142, 25,
                 "474=0|75=on|577=off|428=on|663=3|526=1", 2, 0}));

// The sub-command follows from the words after show: 12 for a list of properties, 13 for config,
// 42 for all. When config and all are both given, the later one decides, so "all config" gives 13
// and "config all" gives 42, with the same 492 entry in both. A property asked for is an id with
// an empty value, except hdl and hushdial, which record their own word. A property named twice is
// recorded twice. securitykey keyid leaves the single entry 372.
INSTANTIATE_TEST_SUITE_P(
    ControllerShow, ControllerFormTest,
    testing::Values(
        FormCase{"/ call show cc patrolread", 131, 12, "474=581|564=|556=", 2, 0},
        FormCase{"/ c0 show all", 131, 42, "474=0", 2, 0},
        FormCase{"/ c0 show config", 131, 13, "474=0|492=", 2, 0},
        FormCase{"/ c0 show all config", 131, 13, "474=0|492=", 2, 0},
        FormCase{"/ c0 show config all", 131, 42, "474=0|492=", 2, 0},
        FormCase{"/ c0 show hdl", 131, 12, "474=0|573=hdl", 2, 0},
        FormCase{"/ c0 show HUSHDIAL", 131, 12, "474=0|573=HUSHDIAL", 2, 0},
        FormCase{"/ c0 show securitykey keyid", 131, 12, "474=0|372=", 2, 0},
        FormCase{"/ c0 show rebuildrate rebuildrate", 131, 12, "474=0|169=|169=", 2, 0},
        FormCase{"/ c0 show cc J", 131, 12, "474=0|564=", 1, 0},
        FormCase{"/ c0 show ocr bootwithpinnedcache activityforlocate foreignautoimport exposeencldevice "
                 "spindownhsp perfmode backplane copyback jbod autorebuild cachebypass loadbalancemode",
                 131, 12, "474=0|497=|191=|527=|665=|664=|501=|432=|663=|504=|505=|494=|506=|368=", 2, 0},
        FormCase{
            "/ c0 show usefdeonlyencrypt prcorrectunconfiguredareas enableeghsp enableeug enableesmarter "
            "smartpollinterval ncq maintainpdfailhistory restorehotspare batterywarning abortcconerror",
            131, 12, "474=0|369=|507=|425=|426=|427=|496=|511=|512=|513=|514=|185=", 2, 0},
        FormCase{
            "/ c0 show eccbucketsize eccbucketleakrate cacheflushint prrate bgirate ccrate reconrate "
            "spinupdrivecount spinupdelay coercion clusterenable rebuildrate bootdrive directpdmapping pi "
            "preventpiimport",
            131, 12,
            "474=0|182=|183=|515=|170=|171=|172=|173=|174=|175=|526=|179=|169=|558=|75=|577=|428=", 2, 0},
        FormCase{"/ c0 show alarm time bios badblocks memscrubpatterns", 131, 12,
                 "474=0|662=|257=|563=|655=|654=", 2, 0}));

// Entries need not follow the order of the words: type=latest=5 records 548=5 before 478=latest,
// and type=ccincon vd=0-2 records the three drive numbers and 477=vd before 478=ccincon. The 567
// entry closes each of the event lists. show termlog without a type records contents, exactly as
// type=contents does, so the two cannot be told apart afterwards. set securitykey keyid=kk records
// 372 alone and no 375, which is how it differs from setting a key.
INSTANTIATE_TEST_SUITE_P(
    EventsTermlogSecurity, ControllerFormTest,
    testing::Values(FormCase{"/ c0 show events", 131, 7, "474=0|567=", 2, 0},
                    FormCase{"/ c0 show events type=latest=5 filter=info", 131, 7,
                             "474=0|548=5|478=latest|409=info|567=", 2, 0},
                    FormCase{"/ c0 show events type=ccincon vd=0-2 filter=fatal", 131, 7,
                             "474=0|545=0|545=1|545=2|477=vd|478=ccincon|409=fatal|567=", 2, 0},
                    FormCase{"/ c0 show events type=sincereboot filter=warning file=ev.log", 131, 7,
                             "474=0|478=sincereboot|409=warning|565=ev.log|567=", 2, 0},
                    FormCase{"/ c0 show events filter=critical", 131, 7, "474=0|409=critical|567=", 2, 0},
                    FormCase{"/ c0 show events file=ev.log", 131, 7, "474=0|565=ev.log|567=", 2, 0},
                    FormCase{"/ c0 show eventloginfo", 131, 7, "474=0|562=", 2, 0},
                    FormCase{"/ c0 delete events", 146, 7, "474=0|567=", 2, 0},
                    FormCase{"/ c0 show termlog", 131, 37, "474=0|478=contents", 2, 0},
                    FormCase{"/ c0 show termlog type=CONFIG", 131, 37, "474=0|478=CONFIG", 2, 0},
                    FormCase{"/ c0 set termlog=offthisboot", 142, 37, "474=0|381=offthisboot", 2, 0},
                    FormCase{"/ c0 show termlog type=contents", 131, 37, "474=0|478=contents", 2, 0},
                    FormCase{"/ c0 set termlog=on", 142, 37, "474=0|381=on", 2, 0},
                    FormCase{"/ c0 set securitykey=a oldsecuritykey=b passphrase=c keyid=d", 142, 38,
                             "474=0|375=a|373=b|374=c|372=d", 2, 0},
                    FormCase{"/ c0 delete termlog", 146, 37, "474=0", 2, 0},
                    FormCase{"/ c0 set securitykey=abc passphrase=pp keyid=kk", 142, 38,
                             "474=0|375=abc|374=pp|372=kk", 2, 0},
                    FormCase{"/ c0 set securitykey=abc oldsecuritykey=old", 142, 38, "474=0|375=abc|373=old",
                             2, 0},
                    FormCase{"/ c0 set securitykey keyid=kk", 142, 38, "474=0|372=kk", 2, 0},
                    FormCase{"/ c0 delete securitykey", 146, 38, "474=0", 2, 0},
                    FormCase{"/ c0 compare securitykey=abc", 147, 38, "474=0|375=abc", 2, 0}));

// All help lines share the ids 135 and 1; the topic is in the 614 entries. Each word adds one, and
// a closing entry gives the depth, 615 for detailed or verbose and otherwise 616. So "help show
// events detailed page=20" gives 620, 567 and 615 with page length 20; page without a number gives
// 25. A path counts as one topic: "/ cx/ ex/ sx" is 634. securitykey alone is 375, but followed by
// keyid the two words become the single entry 372.
INSTANTIATE_TEST_SUITE_P(
    Help, ControllerFormTest,
    testing::Values(
        FormCase{"help", 135, 1, "614=616", 2, 0}, FormCase{"h", 135, 1, "614=616", 2, 0},
        FormCase{"?", 135, 1, "614=616", 2, 0}, FormCase{"pleh ? ", 135, 1, "617=617|614=616", 2, 0},
        FormCase{"show help", 135, 1, "614=620|614=616", 2, 0},
        FormCase{"show detailed help", 135, 1, "614=620|614=615", 2, 0},
        FormCase{"detailed help", 135, 1, "614=615", 2, 0}, FormCase{"help verbose", 135, 1, "614=615", 2, 0},
        FormCase{"help show events detailed page=20", 135, 1, "614=620|614=567|614=615", 2, 20},
        FormCase{"help page", 135, 1, "614=616", 2, 25},
        FormCase{"help securitykey keyid", 135, 1, "614=372|614=616", 2, 0},
        FormCase{"help securitykey", 135, 1, "614=375|614=616", 2, 0},
        FormCase{"help securitykey page", 135, 1, "614=375|614=616", 2, 25},
        FormCase{"show securitykey help", 135, 1, "614=620|614=375|614=616", 2, 0},
        FormCase{"/ cx/ ex/ sx show help", 135, 1, "614=634|614=620|614=616", 2, 0},
        FormCase{"/ cx/ vx set help", 135, 1, "614=635|614=621|614=616", 2, 0},
        FormCase{"/ cx/ bbu show help", 135, 1, "614=652|614=620|614=616", 2, 0},
        FormCase{"/ cx/ phy show help", 135, 1, "614=259|614=620|614=616", 2, 0},
        FormCase{"/ cx show help", 135, 1, "614=632|614=620|614=616", 2, 0},
        FormCase{"help show show", 135, 1, "614=620|614=620|614=616", 2, 0},
        FormCase{"help delete abort flushcache rebuildrate ncq", 135, 1,
                 "614=619|614=623|614=627|614=169|614=511|614=616", 2, 0},
        FormCase{"help J", 135, 1, "614=616", 1, 0}, FormCase{"help page J", 135, 1, "614=616", 1, 25}));

// Many of these lines sit one step away from an accepted row above, which shows the rule they
// break. spindowntime=30 before defaultldpspolicy=max is refused, the other order passes.
// spindownhsp takes enable but not on, and bios the reverse. cc=off passes, cc=on does not. "help
// page J" passes, "help J page" does not. Help takes the literal path "/ cx" but not "/ call".
// When a form is widened, look here for its neighbours.
TEST(ObclControllerForms, RefusedLines) {
    for (const char* line : {"/ c0 set patrolread=on",
                             "/ c0 set patrolread",
                             "/ c0 set cc",
                             "/ c0 set rebuildrate=30 patrolread=off",
                             "/ c0 set patrolread=off delay=1",
                             "/ c0/p0 set",
                             "/ c0/p3 show all all",
                             "/ c0 set cc=on",
                             "/ c0 set patrolread excludevd=1",
                             "/ c0 set cc maxconcurrentpd=2",
                             "/ c0 set hdl=on",
                             "/ c0 set hdl=off type=1 spindowntime=30",
                             "/ c0 set copyback=on",
                             "/ c0 set hdl=on type=3 defaultldpspolicy=maximumwithoutcaching",
                             "/ c0 set alarm=enable",
                             "/ c0 set spindownhsp=on",
                             "/ c0 set bios=enable",
                             "/ c0 set hdl=on type=3 spindowntime=30 defaultldpspolicy=max",
                             "/ c0 show securitykey",
                             "/ c0 show cc events",
                             "/ c0 show events type=sincereboot",
                             "/ c0 show events file=x filter=info",
                             "/ c0 show eventloginfo file=x",
                             "/ c0 set termlog=contents",
                             "/ c0 set securitykey=abc keyid=kk passphrase=pp",
                             "/ c0 set securitykey keyid",
                             "/ c0 delete securitykey keyid",
                             "/ c0 set oldsecuritykey=x",
                             "/ c0 compare securitykey=a keyid=b",
                             "help detailed show",
                             "show help cc",
                             "help help",
                             "help J page",
                             "cx show help",
                             "help securitykey show",
                             "help keyid detailed",
                             "/ call show help",
                             "help page=-3"}) {
        // A new object for each line, so that entries left by one refused line cannot reach the
        // next.
        CmdObject command;
        ParseResult r = parseObject(line, command);
        // EXPECT keeps the loop going, and the streamed line tells which of the entries failed.
        EXPECT_EQ(1, r.status) << line;
        // Position 0 means that the message opens the output, with nothing printed before it. If
        // the message is absent, find returns npos and the check fails as well.
        EXPECT_EQ(0u, r.printed.find("\nsyntax error")) << line << ": " << r.printed;
    }
}

// The refusal has to point at the right word: the first help opens a help form, and it is the
// second one that does not fit.
TEST(ObclControllerForms, HelpHelpNamesTheSecondHelpWord) {
    CmdObject command;
    ParseResult r = parseObject("help help", command);
    // Compares just the start of the output, so whatever the parser adds after the token name is
    // free to change.
    EXPECT_EQ(0u, r.printed.find("\nsyntax error, unexpected TOKEN_HELP")) << r.printed;
}

// Ids are stored while the line is being read, not once it is complete. A refused line can thus
// leave a partly filled command, and a caller has to look at the status before using it.
TEST(ObclControllerForms, EventShowRecordsItsIdsBeforeAWrongWord) {
    CmdObject command;
    // Fails because type=sincereboot needs a filter after it; the accepted row goes on with
    // filter=warning. The assertion makes sure that the ids below really come from a refused line.
    ASSERT_EQ(1, parseObject("/ c0 show events type=sincereboot", command).status);
    EXPECT_EQ(131, command.getCommandId());
    // Same ids as for the accepted "/ c0 show events" row, 131 and 7, so both were set before the
    // line broke off.
    EXPECT_EQ(7, command.getSubCommandId());
}

} // namespace
