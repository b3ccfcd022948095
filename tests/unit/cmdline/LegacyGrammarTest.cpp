// The legacy grammar and the parse driver.
#include <gtest/gtest.h>

#include "ScanHelpers.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "support/TestSupport.h"

namespace {

// Declared again here because the anonymous namespace keeps such names private to each source
// file. The values have to match what legacyParse returns.
enum Verdict { ACCEPT = 0, REFUSE = 1, NO_COMMAND = -1 };

// Needs no PrintTo: the rows are walked in one loop, which adds the line to the failure message
// itself.
struct GrammarCase {
    const char* line; // as main joins it: a blank after every word
    Verdict verdict;
};

// The long row with -Silent first and -page=30 last gives the order of the global switches. This
// is why -NoLog -Silent is refused, and also -page -Silent: -page may stand without a number, but
// nothing may follow it. -Append and -NewFile exclude each other. With -LogFile "my log" the value
// ends at the blank, so the file name is "my with its opening quote, and log" is left over as a
// word that fits nowhere. -Name "my vd" fails the same way. A lone h gives 1 and not -1, since it
// is a known first word with nothing after it.
const GrammarCase grammarCases[] = {
    // Line frame and global switches: each at most once, in the fixed order.
    {"-AdpAllInfo -aALL ", ACCEPT},
    {"-AdpAllInfo -a0,1,2 ", ACCEPT},
    {"-AdpAllInfo -a0 1 2 ", ACCEPT},
    {"-AdpAllInfo ", REFUSE},
    {"-LDInfo -L0 -a0 -Silent -NoLog ", ACCEPT},
    {"-LDInfo -L0 -a0 -NoLog -Silent ", REFUSE},
    {"-LDInfo -Lall -a0,1 ", ACCEPT},
    {"-AdpAllInfo -aALL -Silent -AppLogFile c.txt -SetDbgLevel 3 -LogFile a.log -NoLog -NewFile -page=30 ",
     ACCEPT},
    {"-AdpAllInfo -aALL -page ", ACCEPT},
    {"-AdpAllInfo -aALL -page 40 ", ACCEPT},
    {"-AdpAllInfo -aALL -page -Silent ", REFUSE},
    {"-AdpAllInfo -aALL -Append -NewFile ", REFUSE},
    {"-AdpAllInfo -aALL -SetDbgLevel ", REFUSE},
    {"-AdpAllInfo -aALL -Silent -Silent ", REFUSE},
    // A value-state word takes the next word as it is; quotes do not group there.
    {"-AdpAllInfo -aALL -LogFile \"my log\" ", REFUSE},
    // No command word, or an unknown first word.
    {"", NO_COMMAND},
    {"nosuchcommand -aALL ", NO_COMMAND},
    {"/ c 0 show ", NO_COMMAND},
    // Help forms.
    {"h ", REFUSE},
    {"h -aALL ", ACCEPT},
    {"? legacy ", ACCEPT},
    {"help legacy pdinfo ", ACCEPT},
    {"help legacy -aALL ", ACCEPT},
    {"help legacy pdinfo -a0 ", ACCEPT},
    {"pleh ? ", NO_COMMAND},
    // Command forms.
    {"-CfgLdAdd -r1 [252:1,252:2] -a0 ", ACCEPT},
    {"-CfgLdAdd -r1 [252:1,252:2] -aALL ", REFUSE},
    {"-CfgLdAdd -r5 [252:1,252:2,252:3] WB RA Direct -strpsz64 -sz100GB -a0 ", ACCEPT},
    {"-CfgLdAdd -r1 [252:1,252:2] -sz 1.5 TB -Hsp[252:4] -afterLd 2 -FDE -a0 ", ACCEPT},
    {"-CfgLdAdd -r1 [252:1,252:2] -Force -a0 ", ACCEPT},
    {"-AdpSetProp RebuildRate 30 -a0 ", ACCEPT},
    {"-AdpGetProp RebuildRate -aALL ", ACCEPT},
    {"-AdpSetProp RebuildRate -a0 ", REFUSE},
    {"-AdpSetProp PerfMode 1 MaxFlushLines 4 NumIOsToOrder 8 -a0 ", ACCEPT},
    {"-AdpSetProp AlarmSilence -a0 ", ACCEPT},
    {"-AdpSetProp DisableLdps Interval 5 Time 10 -a0 ", ACCEPT},
    {"-PDInfo -PhysDrv[252:3] -aALL ", ACCEPT},
    {"-PDInfo -aALL ", REFUSE},
    {"-PDInfo -PhysDrv [?:3] -a0 ", ACCEPT},
    {"-PDHSP -Set -Dedicated -Array0 1 -EnclAffinity -PhysDrv[252:5] -a0 ", ACCEPT},
    {"-PDHSP -Rmv -PhysDrv[252:5] -a0 ", ACCEPT},
    {"-PDRbld -Start -PhysDrv[252:5] -a0 ", ACCEPT},
    {"-PDLocate -PhysDrv[252:5] -a0 ", ACCEPT},
    {"-PDReplaceMissing -PhysDrv[252:5] -Array0 -row1 -a0 ", ACCEPT},
    {"-PdFwDownload -PhysDrv[252:5] -f fw.bin -a0 ", ACCEPT},
    {"-PdFwDownload -EncDevId[1,2] -f fw.bin -a0 ", ACCEPT},
    {"-LDSetProp WT -L0 -a0 ", ACCEPT},
    {"-LDSetProp -Name abc -L0 -a0 ", ACCEPT},
    {"-LDSetProp -Name \"my vd\" -L0 -a0 ", REFUSE},
    {"-LDGetProp -Cache -LAll -aAll ", ACCEPT},
    {"-LDInit -Start -Full -L0 -a0 ", ACCEPT},
    {"-LDCC -Start -Force -L0 -a0 ", ACCEPT},
    {"-LDBI -GetSetting -L0 -a0 ", ACCEPT},
    {"-LDRecon -Start -r5 -Add -PhysDrv[252:4] -L0 -a0 ", ACCEPT},
    {"-LDRecon -Start -r5 -L0 -aALL ", REFUSE},
    {"-CfgClr -Force -aALL ", ACCEPT},
    {"-CfgLdDel -L0 -Force -a0 ", ACCEPT},
    {"-CfgDsply -aALL ", ACCEPT},
    {"-CfgSave -f cfg.bin -a0 ", ACCEPT},
    {"-CfgRestore -f cfg.bin -a0 ", ACCEPT},
    {"-CfgForeign -Scan -aALL ", ACCEPT},
    {"-CfgForeign -Import 1 -SecurityKey abc -a0 ", ACCEPT},
    {"-CfgSpanAdd -r10 -Array0[252:1,252:2] -Array1[252:3,252:4] -a0 ", ACCEPT},
    {"-CfgSpanAdd -r10 -Array0[252:1,252:2] -a0 ", REFUSE},
    {"-CfgEachDskRaid0 WB RA -a0 ", ACCEPT},
    {"-CfgAllFreeDrv -r5 -SATAOnly -SpanCount 2 -HspCount 1 -HspType -Dedicated -a0 ", ACCEPT},
    {"-AdpEventLog -GetEvents -info -warning -f ev.txt -a0 ", ACCEPT},
    {"-AdpEventLog -GetLatest 10 -fatal -critical -f ev.txt -a0 ", ACCEPT},
    {"-AdpEventLog -Clear -aALL ", ACCEPT},
    {"-AdpBbuCmd -aALL ", ACCEPT},
    {"-AdpBbuCmd -GetBbuStatus -a0 ", ACCEPT},
    {"-AdpBbuCmd -ScheduleLearn -StartTime Mon 3 -a0 ", ACCEPT},
    {"-AdpPR -Start -aALL ", ACCEPT},
    {"-AdpPR -SetStartTime 20 10 -a0 ", ACCEPT},
    {"-AdpCcSched -ModeConc -ExcludeLD -L0 -SetStartTime 20 10 -a0 ", ACCEPT},
    {"-AdpSetTime 20240101 10:20:30 -a0 ", ACCEPT},
    {"-AdpGetTime -aALL ", ACCEPT},
    {"-AdpBootDrive -Set -L0 -a0 ", ACCEPT},
    {"-AdpBootDrive -Set -PhysDrv[252:1] -a0 ", ACCEPT},
    {"-AdpBios -Enbl -aALL ", ACCEPT},
    {"-AdpAutoRbld -Dsply -a0 ", ACCEPT},
    {"-AdpFwFlash -f fw.rom -NoSigChk -NoVerChk -a0 ", ACCEPT},
    {"-AdpFwFlash -f fw.rom -FwType 2 -aALL ", ACCEPT},
    {"-PhyInfo -phy0 -a0 ", ACCEPT},
    {"-PhySetLinkSpeed -phy0 3 -a0 ", ACCEPT},
    {"-AdpDiag -a0 ", ACCEPT},
    {"-AdpDiag 30 -a0 ", ACCEPT},
    {"-v ", ACCEPT},
    {"-v -aALL ", ACCEPT},
    {"-AdpCount ", ACCEPT},
    {"-AdpCount -Silent ", ACCEPT},
    {"-EncInfo -aALL ", ACCEPT},
    {"-FwTermLog -Dsply -aALL ", ACCEPT},
    {"-AdpNVRAM -Read -f x -StartOffset 0x10 -EndOffset 0x20 -a0 ", ACCEPT},
    {"-AdpSettings -Write -f s.txt -a0 ", ACCEPT},
    {"-AdpSetSASA 500605b0 -a0 ", ACCEPT},
    {"-AdpFwDump ", ACCEPT},
    {"-AdpFwDump -f dump.bin ", ACCEPT},
    {"-AdpM0Flash -f m0.bin ", ACCEPT},
    {"-CreateSecurityKey -SecurityKey Abc#1234 -a0 ", ACCEPT},
    {"-CreateSecurityKey -SecurityKey Abc#1234 -Passphrase Pp -KeyID k1 -a0 ", ACCEPT},
    {"-CreateSecurityKey -SecurityKey Abc#1234 -aALL ", REFUSE},
    {"-ChangeSecurityKey -OldSecurityKey a1 -SecurityKey b2 -a0 ", ACCEPT},
    {"-DestroySecurityKey -Force -a0 ", ACCEPT},
    {"-SetKeyID -KeyID k1 -a0 ", ACCEPT},
    {"-GetKeyID -PhysDrv[252:1] -a0 ", ACCEPT},
    {"-VerifySecurityKey -SecurityKey k -a0 ", ACCEPT},
    {"-LDMakeSecure -L0 -a0 ", ACCEPT},
    {"-PDInstantSecureErase -PhysDrv[252:1] -Force -a0 ", ACCEPT},
    {"-GetPreservedCacheList -aALL ", ACCEPT},
    {"-DiscardPreservedCache -L0 -Force -a0 ", ACCEPT},
    {"-AdpAlILog -aALL ", ACCEPT},
    {"-AdpGetPciInfo -aALL ", ACCEPT},
    {"-ShowSummary -aALL ", ACCEPT},
    {"-ShowSummary -f s.txt -aALL ", ACCEPT},
    {"-PerfMon -Start -Interval 10 -a0 ", ACCEPT},
    {"-LDBreakMirror -L0 -a0 ", ACCEPT},
    {"-LDJoinMirror -DataSrc 1 -Force -L0 -a0 ", ACCEPT},
    {"-LDSetPowerPolicy -Default -L0 -a0 ", ACCEPT},
    {"-SecureErase -Start -Simple -L0 -a0 ", ACCEPT},
    {"-SecureErase -Start -Normal -ErasePattern aa -ErasePattern bb -PhysDrv[252:1] -a0 ", ACCEPT},
    {"-AdpAEC -Filter 1 -Group 2 -a0 ", ACCEPT},
    {"-DpmStat -Dsply -Hist -PhysDrv[252:1] -a0 ", ACCEPT},
    {"-PDCpyBk -Start -PhysDrv[252:1,252:2] -a0 ", ACCEPT},
    {"-GetBbtEntries -L0 -a0 ", ACCEPT},
    {"-LDExpansion -p 20 -DontExpandArray -L0 -a0 ", ACCEPT},
    {"-GetLDExpansionInfo -LALL -a0 ", ACCEPT},
    {"-AdpAlarmEnbl -a0 ", NO_COMMAND},
    {"-ShowEnclList -a0 ", ACCEPT},
    {"-EnclLocate -Start -Encl 2 -a0 ", ACCEPT},
    {"-AdpGetConnectorMode -Connector 0 1 -a0 ", ACCEPT},
    {"-AdpSetConnectorMode -Internal -ConnectorAll -a0 ", ACCEPT},
    {"-AdpInfoCompare -CheckFw 1.2 -a0 ", ACCEPT},
    {"-ZQ -VdList -Configured ", ACCEPT},
    {"-ZQ -AddVd vd1 -Force ", REFUSE},
    {"-ZQ -AddCDev cd1 -Force ", ACCEPT},
    {"-Snapshot -Enbl -sz 10 -SnapshotRepositoryLD 1 -L0 -a0 ", ACCEPT},
    {"-Snapshot -TakeSnapshot -SnapshotName s1 -L0 -a0 ", ACCEPT},
    {"-VeloTier -Assign -L0 -a0 ", ACCEPT},
    {"-CfgVeloTierAdd -r0 -PhysDrv[252:1] -a0 ", ACCEPT},
    {"-AdpHWDevice -Read -DeviceType 1 -f d.bin -a0 ", ACCEPT},
    {"-AdpCfgPage -Read 1 -PageType abc 1 2 -f p.bin -a0 ", ACCEPT},
    {"-BbuMfgSet -f x.txt -a0 ", ACCEPT},
    {"-AdpRaidInfo -aALL ", ACCEPT},
    {"-AdpCacheFlush -aALL ", ACCEPT},
    {"-AdpFacDefSet -a0 ", ACCEPT},
    {"-AdpSetVerify -f x.txt -a0 ", ACCEPT},
    {"-AdpFactorySettings -SetMfgData -f x.txt -a0 ", ACCEPT},
    {"-AdpFactorySettings -f x.txt -aALL ", REFUSE},
    {"-AdpSetSubOEMId 1234 -a0 ", ACCEPT},
    {"-AdpGetSubOEMId -a0 ", ACCEPT},
    {"-AdpSetVerifyRaw -f x.txt -aALL ", ACCEPT},
    {"-Version -Ctrl -aALL ", ACCEPT},
    {"-Version -aALL ", ACCEPT},
    {"-EncStatus -aALL ", ACCEPT},
    {"-AdpUpdatePersistentPage -Clear -a0 ", ACCEPT},
    {"-AdpBatTest -a0 ", ACCEPT},
    {"-LdPdInfo -aALL ", ACCEPT},
    {"-LdGetNum -aALL ", ACCEPT},
    {"-AdpShutDown -a0 ", ACCEPT},
    {"-CfgVeloTierDel -L0 -a0 ", ACCEPT},
    {"-CfgFreeSpaceInfo -aALL ", ACCEPT},
    {"-PDOnline -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-PDMakeGood -PhysDrv[1:2] -Force -a0 ", ACCEPT},
    {"-PDMakeJBOD -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-PDOffline -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-PDClear -Start -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-PDMarkMissing -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-PdGetMissing -a0 ", ACCEPT},
    {"-PdPrpRmv -Undo -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-PdGetNum -aALL ", ACCEPT},
    {"-PdList -aALL ", ACCEPT},
    {"-ShowPdList -Encl 1 -a0 ", ACCEPT},
    {"-EnclFwDownload -Encl 1 -Esm A -f x.bin -a0 ", ACCEPT},
    {"-SetFacDefault -Encl 1 -Esm A -a0 ", ACCEPT},
    {"-PhyErrorCounters -a0 ", ACCEPT},
    {"-AdpMfgSet -f x.txt -a0 ", ACCEPT},
    {"-DirectPdMapping -Enbl -a0 ", ACCEPT},
    {"-PdAtaIdData -PhysDrv[1:2] -f x.txt -a0 ", ACCEPT},
    {"-PdReprovision -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-LdBbmClr -L0 -a0 ", ACCEPT},
    {"-AdpNameRtn -a0 ", ACCEPT},
    {"-LdViewMirror -L0 -a0 ", ACCEPT},
    {"-CfgVeloTierDsply -aALL ", ACCEPT},
    {"-AdpGetVpd -a0 ", ACCEPT},
    {"-AdpSetVpd -f x.txt -a0 ", ACCEPT},
    // A first word is also looked up among the any-position rows.
    {"-SetDelay 10 -a0 ", ACCEPT},
    {"-FullStrSeekTest -a0 ", ACCEPT},
    // Object-syntax words are no terminals of the legacy grammar.
    {"-AdpAllInfo -aALL J ", REFUSE},
    {"-PDInfo -PhysDrv[252:1] -5 -a0 ", REFUSE},
};

// One test covers the whole table. The EXPECT macros let the loop go on after a mismatch, so a
// single run reports all the rows that fail.
TEST(LegacyGrammar, AcceptsTheFormsAndRefusesTheRest) {
    for (const GrammarCase& c : grammarCases) {
        int r = cmdtest::legacyParse(c.line);
        if (c.verdict == REFUSE) {
            // The literal 1 is the value of REFUSE, so a change to the enum has to be made here as
            // well. The row has no index in the test name, which makes the streamed line the way
            // to find it.
            EXPECT_EQ(1, r) << c.line;
        } else {
            // Handles 0 for ACCEPT and -1 for NO_COMMAND. The cast makes both sides int, so a
            // failure prints two numbers that can be compared directly.
            EXPECT_EQ((int)c.verdict, r) << c.line;
        }
    }
    cmdtest::resetMode(false);
}

TEST(LegacyGrammar, FixedStackRefusesDeepLines) {
    // A long number list nests no deeper than the list rule; long enough lines with many tokens end in
    // a refusal or an acceptance, never a crash.
    std::string line = "-AdpAllInfo -a";
    // The numbers run from 0 to 199 fifteen times over, so the list also holds duplicates. One
    // round is 10*2 + 90*3 + 100*4 = 690 characters with the commas, which makes 10350 for the
    // whole list.
    for (int i = 0; i < 3000; ++i)
        line += std::to_string(i % 200) + ",";
    // Closes the word with a blank, as in the table rows. The list therefore ends in a comma
    // directly before the blank, and the line is still expected to pass.
    line += " ";
    // Acceptance is the proof that the parser stack does not grow with the list: a rule that held
    // all 3000 numbers until the end would need that many entries.
    EXPECT_EQ(0, cmdtest::legacyParse(line));
    std::string junk = "-AdpAllInfo ";
    // Breaks two rules at once: no adapter is selected, which is enough to refuse -AdpAllInfo
    // alone, and -Silent may stand once at most.
    for (int i = 0; i < 3000; ++i)
        junk += "-Silent ";
    // The result is 1 and not -1, because the first word is a known command and the refusal comes
    // after it.
    EXPECT_EQ(1, cmdtest::legacyParse(junk));
    cmdtest::resetMode(false);
}

TEST(ParseDriver, LegacyLineKeepsItsTokenList) {
    // Sets a known start, because the test reads objectSyntaxMode below and an earlier test in the
    // same process may have changed it.
    cmdtest::resetMode(false);
    CmdObject command;
    ScanSession session;
    // The list that comes back belongs to the caller, who frees it with deleteTokenList. This
    // differs from Tokenizer::tokenize, where the tokenizer keeps hold of its list.
    ArrayList<Token*>* list = parseCommandLine(session, "-AdpAllInfo -aALL ", &command);
    // ASSERT and not EXPECT, because the lines below dereference the pointer.
    ASSERT_NE(nullptr, list);
    // A line taken by the legacy grammar leaves the mode at 0. The value 1 is what remains after a
    // fallback, as the next test shows.
    EXPECT_EQ(0, objectSyntaxMode);
    // Two words give two tokens, so no end marker is stored in the list. The size is asserted
    // first because get(1) relies on it.
    ASSERT_EQ(2u, list->size());
    EXPECT_EQ(TOKEN_ADPALLINFO, list->get(0)->getId());
    // -aALL is one token of its own, not an -a followed by a word. Selections with numbers are
    // counted differently, see the size check in AcceptedLineDoesNotFallBack.
    EXPECT_EQ(TOKEN_ALL_ADAPTER, list->get(1)->getId());
    deleteTokenList(list);
    cmdtest::resetMode(false);
}

TEST(ParseDriver, RefusedLineFallsBackToTheHelpLine) {
    testsupport::ScopedTempDir dir; // the object grammar's messages may copy the console to a file
    cmdtest::resetMode(false);
    Tokenizer tokenizer;
    CmdObject command;
    // The fallback prints to the console; the capture keeps that text out of the test log.
    testing::internal::CaptureStdout();
    // Refused by the legacy grammar because -NoLog stands before -Silent. The returned list is
    // ignored, since the checks below ask the tokenizer and the global mode what happened.
    tokenizer.tokenize("-LDInfo -L0 -a0 -NoLog -Silent ", &command);
    // Ends the capture; the text itself is not checked. gtest allows one stdout capture at a time,
    // so leaving it open would abort the next test that starts one.
    testing::internal::GetCapturedStdout();
    // The object grammar may have put entries into command during the fallback. They are released
    // here, while command is still in scope.
    cmdtest::deleteEntries(command);
    EXPECT_EQ(1u, tokenizer.fellBackToHelp());
    // The fallback leaves the global mode at 1, which is why the reset after it matters to later
    // tests.
    EXPECT_EQ(1, objectSyntaxMode);
    cmdtest::resetMode(false);
}

TEST(ParseDriver, AcceptedLineDoesNotFallBack) {
    cmdtest::resetMode(false);
    Tokenizer tokenizer;
    // The same switches as in the refused line, now in the accepted order. No command object is
    // passed, as a line that stays with the legacy grammar gets by without one here.
    ArrayList<Token*>* list = tokenizer.tokenize("-LDInfo -L0 -a0 -Silent -NoLog ", nullptr);
    ASSERT_NE(nullptr, list);
    // The returned pointer is the list the tokenizer holds, so the test does not free it.
    EXPECT_EQ(list, tokenizer.getTokenList());
    EXPECT_EQ(0u, tokenizer.fellBackToHelp());
    EXPECT_EQ(0, objectSyntaxMode);
    // Five words make seven tokens: -L0 and -a0 count as an option and a number each, and -LDInfo,
    // -Silent and -NoLog as one each.
    EXPECT_EQ(7u, list->size());
    cmdtest::resetMode(false);
}

// Lines built from keywords, numbers, lists and stray bytes get an answer and never crash.
TEST(ParseDriver, RandomLinesNeverCrash) {
    // Needed for the same reason as in the refused-line test: many of these lines end in the
    // fallback, whose messages may go to a file. The directory is created before the loop and
    // outlives all of it.
    testsupport::ScopedTempDir dir;
    // Mixes complete words with pieces that make sense only when joined, such as -L and 0, and
    // with bytes outside the syntax, such as \x01 and \xff. Changing or reordering the entries
    // changes the lines that are built.
    const char* words[] = {"-AdpAllInfo",
                           "-aALL",
                           "-a0",
                           "-L",
                           "0",
                           ",",
                           "[252:1,252:2]",
                           "[1,2]",
                           "\"q q\"",
                           "=",
                           ":",
                           "-f",
                           "/",
                           "c",
                           "v",
                           "show",
                           "set",
                           "name=",
                           "legacy",
                           "help",
                           "?",
                           "-Silent",
                           "-page",
                           "J",
                           "-5",
                           "1-2-3",
                           "1.2345",
                           "|",
                           "\x01",
                           "\xff",
                           "-",
                           "--",
                           "\n",
                           "(((",
                           "pleh",
                           "-CreateSecurityKey",
                           "-SecurityKey",
                           "-CfgLdAdd",
                           "-r1",
                           "all",
                           "e",
                           "s"};
    const size_t n = sizeof words / sizeof words[0];
    // The fixed seed makes a test binary build the same 400 lines on every run, so a crash can be
    // reproduced.
    unsigned seed = 12345;
    // A linear congruential generator. The seed is captured by reference, so each call moves it
    // on, and being unsigned it wraps on overflow without undefined behaviour. The shift drops the
    // low 16 bits, which repeat after short periods, and the mask leaves a value from 0 to 32767.
    // With the seed above, the first call gives 21468.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    testing::internal::CaptureStdout();
    for (int line = 0; line < 400; ++line) {
        std::string text;
        // Gives 0 to 39 words. The first line gets 21468 % 40 = 28. A count of 0 is wanted too, as
        // it tests the empty line. About one word in four is added without a blank after it, which
        // glues it to the next: -L and 0 become -L0.
        int count = (int)(next() % 40);
        for (int w = 0; w < count; ++w)
            text += std::string(words[next() % n]) + (next() % 4 ? " " : "");
        // Done for each line, because a fallback leaves the mode at 1 and the next line would then
        // not start with the legacy grammar.
        cmdtest::resetMode(false);
        Tokenizer tokenizer;
        CmdObject command;
        // The result is not looked at, since the lines have no known verdict; the test passes if
        // all of them return.
        tokenizer.tokenize(text, &command);
        // Belongs inside the loop: command goes out of scope with each pass, and its entries have
        // to be released before that.
        cmdtest::deleteEntries(command);
    }
    testing::internal::GetCapturedStdout();
    cmdtest::resetMode(false);
}

} // namespace
