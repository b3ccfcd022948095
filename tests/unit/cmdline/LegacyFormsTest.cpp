// Accepted and refused lines for the legacy command forms: options in their fixed order, the single- and
// multi-adapter forms, and the words that put the scanner into its value state.
#include <gtest/gtest.h>

#include "ScanHelpers.h"

namespace {

// The numbers are the return values of legacyParse, since the test compares them as plain int: 0
// for a line the grammar takes, 1 for a line that starts with a known command word but breaks its
// form, -1 when no command is found at the start. Renumbering them would break the checks.
enum Verdict { ACCEPT = 0, REFUSE = 1, NO_COMMAND = -1 };

// Kept a plain aggregate, so that the tables below can be written as brace rows. A row holds a
// pointer to a string literal, which lives as long as the program, so copies of the row that gtest
// keeps stay valid.
struct FormCase {
    const char* line; // as main joins it: a blank after every word
    Verdict verdict;
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// FormCase; without it a failing parameter would be printed as raw bytes. The quotes make the
// trailing blank visible. The verdict is left out because EXPECT_EQ already prints the expected
// number.
void PrintTo(const FormCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class LegacyForm : public testing::TestWithParam<FormCase> {};

// Runs once per table row, under a name such as Adapter/LegacyForm.Verdict/0 for the first row of
// adapterForms. The number is the index in the array, so a row inserted in the middle renumbers
// those after it. The test name does not clash with the enum, because the macro builds a longer
// class name from it.
TEST_P(LegacyForm, Verdict) {
    EXPECT_EQ(static_cast<int>(GetParam().verdict), cmdtest::legacyParse(GetParam().line));
    // Puts the global syntax mode back for the next test in the process. EXPECT_EQ does not leave
    // the function, so this also runs after a mismatch.
    cmdtest::resetMode(false);
}

// Several refused rows differ from an accepted one by a single change, which shows the rule.
// -PerfMode 1 -MaxFlushLines 4 needs a third option: it passes with -MaxPdLatencyMs 8 and is
// refused without it. -ModeSeq takes -SetStartTime 1 2 and then -SetDelay 3, but not the two
// swapped. -AdpNVRAM -Clear takes -a0 but not -aALL. After -GetSinceReboot, -fatal -info passes
// while the repeated -info -info is refused. -NCQEnbl is complete by itself, so a number after it
// is refused.
const FormCase adapterForms[] = {
    {"-AdpSetProp -DefaultLdPsPolicy -Automatic -a0 ", ACCEPT},
    {"-AdpSetProp -DefaultLdPsPolicy -MaximumWithoutCaching -aALL ", ACCEPT},
    {"-AdpSetProp -DefaultLdPsPolicy -a0 ", REFUSE},
    {"-AdpSetProp -PerfMode 1 -MaxFlushLines 4 -MaxPdLatencyMs 8 -a0 ", ACCEPT},
    {"-AdpSetProp -PerfMode 1 -MaxFlushLines 4 -a0 ", REFUSE},
    {"-AdpSetProp -NCQEnbl -a0 ", ACCEPT},
    {"-AdpSetProp -NCQEnbl 1 -a0 ", REFUSE},
    {"-AdpGetProp -PerfModeValues -a0 ", ACCEPT},
    {"-AdpGetProp -DisableLdpsInterval -aALL ", ACCEPT},
    {"-AdpGetProp -RebuildRate 30 -a0 ", REFUSE},
    {"-AdpNVRAM -Clear -a0 ", ACCEPT},
    {"-AdpNVRAM -Clear -aALL ", REFUSE},
    {"-AdpNVRAM -Read -a0 ", REFUSE},
    {"-AdpHWDevice -Write -DeviceType 1 -Bus 2 -SlaveAddr 3 -Start 0 -f d.bin -a0 ", ACCEPT},
    {"-AdpHWDevice -Read -DeviceType 1 -Start 0 -sz 4 -f d.bin -a0 ", ACCEPT},
    {"-AdpHWDevice -Write -DeviceType 1 -sz 4 -f d.bin -a0 ", REFUSE},
    {"-AdpCfgPage -Write 2 -PageType abc 1 2 -f p.bin -a0 ", ACCEPT},
    {"-AdpCfgPage -Write 2 -f p.bin -a0 ", REFUSE},
    {"-AdpCcSched -Info -aALL ", ACCEPT},
    {"-AdpCcSched -Dsbl -a0 ", ACCEPT},
    {"-AdpCcSched -ModeSeq -SetStartTime 1 2 -SetDelay 3 -a0 ", ACCEPT},
    {"-AdpCcSched -ModeSeq -SetDelay 3 -SetStartTime 1 2 -a0 ", REFUSE},
    {"-AdpPR -EnblAuto -a0 ", ACCEPT},
    {"-AdpPR -MaxConcurrentPD 4 -a0 ", ACCEPT},
    {"-AdpPR -SSDPatrolReadEnbl -a0 ", ACCEPT},
    {"-AdpPR -a0 ", REFUSE},
    {"-AdpBootDrive -Unset -PhysDrv[252:1] -a0 ", ACCEPT},
    {"-AdpBootDrive -Get -aALL ", ACCEPT},
    {"-AdpBootDrive -Get -L0 -a0 ", REFUSE},
    {"-AdpBios -BE -a0 ", ACCEPT},
    {"-AdpBios -SOE -a0 ", ACCEPT},
    {"-AdpBios -a0 ", REFUSE},
    {"-AdpBbuCmd -GetGGEEPData -Offset 0x10 -NumBytes 4 -a0 ", ACCEPT},
    {"-AdpBbuCmd -GetGGEEPData -NumBytes 4 -a0 ", ACCEPT},
    {"-AdpBbuCmd -SetBbuProperties -f p.txt -a0 ", ACCEPT},
    {"-AdpBbuCmd -SetBbuProperties -a0 ", REFUSE},
    {"-AdpBbuCmd -ScheduleLearn -Dsbl -a0 ", ACCEPT},
    {"-AdpBbuCmd -GetBbuModes -a0 ", ACCEPT},
    {"-AdpEventLog -GetCCIncon -f x.txt -L0 -a0 ", ACCEPT},
    {"-AdpEventLog -IncludeDeleted -info -fatal -a0 ", ACCEPT},
    {"-AdpEventLog -GetSinceShutdown -warning -fatal -critical -a0 ", ACCEPT},
    {"-AdpEventLog -GetSinceReboot -fatal -info -a0 ", ACCEPT},
    {"-AdpEventLog -GetSinceReboot -info -info -a0 ", REFUSE},
    {"-AdpEventLog -GetLatest -info -a0 ", REFUSE},
    {"-FwTermLog -BbuOffTemp -a0 ", ACCEPT},
    {"-FwTermLog -Clear -a0 ", ACCEPT},
    {"-AdpFwFlash -f fw.rom -NoVerChk -NoSigChk -FwType 1 -a0 ", ACCEPT},
    {"-AdpFwFlash -f fw.rom -FwType 1 -NoSigChk -a0 ", REFUSE},
    {"-AdpUpdatePersistentPage -f p.bin -NoSigChk -a0 ", ACCEPT},
    {"-PhyInfo -phy0 -aALL ", ACCEPT},
    {"-PhyInfo -a0 ", REFUSE},
    {"-AdpDiag -aALL ", ACCEPT},
    {"-AdpList ", ACCEPT},
    {"-AdpList -a0 ", REFUSE},
    {"-AdpCount -aALL ", REFUSE},
    {"-AdpGetTime -a0 1 ", ACCEPT},
    {"-AdpSetTime 20240101 10:20 -a0 ", REFUSE},
    {"-AdpM0Flash ", REFUSE},
    {"-AdpInfoCompare -CheckBatt 2 -a0 ", ACCEPT},
    {"-AdpInfoCompare -CheckId abc -aALL ", ACCEPT},
    {"-AdpGetVpd -f v.txt -a0 ", ACCEPT},
    {"-AdpSetVpd -a0 ", REFUSE},
    {"-AdpAEC -CaptureMode -Continuous -a0 ", ACCEPT},
    {"-AdpAEC -Start -NumEvents 5 -a0 ", ACCEPT},
    {"-AdpAEC -Get -f x -aALL ", ACCEPT},
    {"-AdpAEC -Clear 1 -Group 2 -a0 ", ACCEPT},
    {"-PerfMon -GetResults -Format -CSV -f r.csv -a0 ", ACCEPT},
    {"-PerfMon -Stop -a0 ", ACCEPT},
    {"-AdpGetConnectorMode -ConnectorAll -a0 ", ACCEPT},
    {"-AdpSetConnectorMode -Auto -Connector 1 -a0 ", ACCEPT},
    {"-DirectPdMapping -Dsply -aALL ", ACCEPT},
    // Command words without a form of their own: the parser gives up before the first word.
    {"-FileCfgDsply -f x ", NO_COMMAND},
    {"-SetStartTime 1 2 -a0 ", NO_COMMAND},
};

// The drive selector is not the same for all commands: -LDInfo takes the list -L0 1 2, while
// -LDRecon -ShowProg takes -L0 and refuses -L0 1. In -CfgLdAdd the order is -EnblPI and then
// -Force; swapped, the line is refused, yet two -sz options in a row pass. -LDCC knows -Suspend,
// -LDInit does not. -CfgForeign wants the spelling -Dsply and refuses -Display. -LDExpansion is
// refused without its -p value.
const FormCase logicalDriveForms[] = {
    {"-LDInfo -L0 1 2 -aALL ", ACCEPT},
    {"-GetLDExpansionInfo -L0 -a0 ", ACCEPT},
    {"-LDExpansion -p 20 -L0 -a0 ", ACCEPT},
    {"-LDExpansion -L0 -a0 ", REFUSE},
    {"-LDSetProp -DsblPI -L0 -a0 ", ACCEPT},
    {"-LDSetProp -RemoveBlocked -Immediate -L0 -a0 ", ACCEPT},
    {"-LDSetProp -EnDskCache -L0 -a0 ", ACCEPT},
    {"-LDSetProp -Consistent -LALL -aALL ", ACCEPT},
    {"-LDSetProp -L0 -a0 ", REFUSE},
    {"-LDGetProp -PSPolicy -L0 -a0 ", ACCEPT},
    {"-LDGetProp -Name -L0 -a0 ", ACCEPT},
    {"-LDInit -ShowProg -L0 -a0 ", ACCEPT},
    {"-LDInit -Suspend -L0 -a0 ", REFUSE},
    {"-LDCC -Suspend -L0 -a0 ", ACCEPT},
    {"-LDBI -Enbl -L0 -a0 ", ACCEPT},
    {"-LDRecon -ShowProg -L0 -a0 ", ACCEPT},
    {"-LDRecon -Start -r5 -Rmv -PhysDrv[252:4] -L0 -Force -a0 ", ACCEPT},
    {"-LDRecon -ShowProg -L0 1 -a0 ", REFUSE},
    {"-LdPdInfo -a0 ", ACCEPT},
    {"-CfgClr -aALL ", ACCEPT},
    {"-Snapshot -Dsbl -L0 -a0 ", ACCEPT},
    {"-AdpShutDown -aALL ", ACCEPT},
    {"-CfgEachDskRaid0 -strpsz64 WT -FDE -Automatic -Cache -a0 ", ACCEPT},
    {"-CfgEachDskRaid0 -EnblPI -a0 ", ACCEPT},
    {"-CfgLdAdd -r1 [252:1,252:2] -Hsp[252:4] -a0 ", ACCEPT},
    {"-CfgLdAdd -r1 [252:1,252:2] -EnblPI -Force -a0 ", ACCEPT},
    {"-CfgLdAdd -r1 [252:1,252:2] -Force -EnblPI -a0 ", REFUSE},
    {"-CfgLdAdd -r1 [252:1,252:2] -sz100GB -sz200GB -a0 ", ACCEPT},
    {"-CfgLdAdd -r1 -a0 ", REFUSE},
    {"-CfgVeloTierAdd -PhysDrv[252:1] -Name v1 -WB -a0 ", ACCEPT},
    {"-CfgVeloTierAdd -r1 -PhysDrv[252:1] -Assign -L0 -a0 ", ACCEPT},
    {"-CfgVeloTierDel -L0 -aALL ", ACCEPT},
    {"-VeloTier -Remove -L0 -a0 ", ACCEPT},
    {"-CfgForeign -Dsply 1 -a0 ", ACCEPT},
    {"-CfgForeign -Display 1 -a0 ", REFUSE},
    {"-CfgForeign -Preview -Passphrase pp -a0 ", ACCEPT},
    {"-CfgForeign -Clear 2 -SecurityKey abc -aALL ", ACCEPT},
    {"-CfgLdDel -LALL -aALL ", ACCEPT},
    {"-LDMakeSecure -LALL -aALL ", ACCEPT},
    {"-DiscardPreservedCache -LALL -aALL ", ACCEPT},
    {"-LDJoinMirror -DataSrc 1 -L0 -a0 ", ACCEPT},
    {"-LDSetPowerPolicy -MaximumWithoutCaching -L0 -a0 ", ACCEPT},
    {"-LDSetPowerPolicy -L0 -a0 ", REFUSE},
};

// The same pair of words can have opposite orders in two commands: -PDHSP -Set wants -EnclAffinity
// before -NonRevertible, while -CfgAllFreeDrv -HspType takes -NonRevertible first. Do not merge
// such rules without checking both rows. Erase patterns go with -Thorough but are refused after
// -Simple. -DpmStat -Clear -Ext stands without a drive and is refused with -PhysDrv.
// -PDReplaceMissing is refused here because of -aALL; with -a0 the same line passes in
// grammarCases.
const FormCase driveForms[] = {
    {"-PDMakeGood -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-PDHSP -Set -EnclAffinity -NonRevertible -PhysDrv[252:5] -a0 ", ACCEPT},
    {"-PDHSP -Set -NonRevertible -EnclAffinity -PhysDrv[252:5] -a0 ", REFUSE},
    {"-PDHSP -Set -Dedicated -EnclAffinity -Array0 -PhysDrv[252:5] -a0 ", ACCEPT},
    {"-PDHSP -PhysDrv[252:5] -a0 ", REFUSE},
    {"-PDRbld -ProgDsply -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-PDClear -Suspend -PhysDrv[1:2] -aALL ", ACCEPT},
    {"-PDLocate -Stop -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-PDReplaceMissing -PhysDrv[252:5] -Array0 -row1 -aALL ", REFUSE},
    {"-PDPrpRmv -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-ShowPdList -a0 ", REFUSE},
    {"-EnclLocate -Stop -Encl 2 -aALL ", ACCEPT},
    {"-EnclFwDownload -Encl 1 -f x.bin -a0 ", REFUSE},
    {"-PdFwDownload -Offline -SataBridge -PhysDrv[1:2] -f x -Mode 2 -a0 ", ACCEPT},
    {"-PdFwDownload -Offline -ForceActivate -EncDevId[1] -f x -a0 ", ACCEPT},
    {"-PdFwDownload -ForceActivate -Offline -EncDevId[1] -f x -a0 ", REFUSE},
    {"-PDCpyBk -Stop -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-CfgAllFreeDrv -r1 -HspCount 1 -HspType -NonRevertible -EnclAffinity -a0 ", ACCEPT},
    {"-CfgAllFreeDrv -r1 -SpanCount 2 -SATAOnly -a0 ", REFUSE},
    {"-PdAtaIdData -PhysDrv[1:2] -f x -aALL ", REFUSE},
    {"-PDInstantSecureErase -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-PDReprovision -PhysDrv[1:2] -Force -aALL ", ACCEPT},
    {"-DpmStat -Clear -Ext -a0 ", ACCEPT},
    {"-DpmStat -Dsply -Lct -aALL ", ACCEPT},
    {"-DpmStat -Clear -Ext -PhysDrv[1:2] -a0 ", REFUSE},
    {"-SecureErase -Start -Thorough -ErasePattern aa -ErasePattern bb -DeleteVD -L0 -a0 ", ACCEPT},
    {"-SecureErase -Stop -PhysDrv[1:2] -a0 ", ACCEPT},
    {"-SecureErase -Start -Simple -ErasePattern a -ErasePattern b -L0 -a0 ", REFUSE},
};

// The security forms read their keys and phrases in the value state.
const FormCase securityForms[] = {
    {"-DeleteSecurityKey -a0 ", ACCEPT},
    {"-DestroySecurityKey -aALL ", REFUSE},
    {"-ChangeSecurityKey -OldPassphrase op -Passphrase np -a0 ", ACCEPT},
    {"-ChangeSecurityKey -UseEKMS -OldSecurityKey k -a0 ", ACCEPT},
    {"-ChangeSecurityKey -SecurityKey b2 -KeyID k -a0 ", ACCEPT},
    {"-ChangeSecurityKey -KeyID k -SecurityKey b2 -a0 ", REFUSE},
    {"-CreateSecurityKey -UseEKMS -a0 ", ACCEPT},
    {"-CreateSecurityKey -Passphrase p -a0 ", ACCEPT},
    // A key spelled like a help word or a global switch is taken as that word.
    {"-CreateSecurityKey -SecurityKey help -a0 ", REFUSE},
    {"-CreateSecurityKey -SecurityKey silent -a0 ", REFUSE},
    {"-CreateSecurityKey -SecurityKey aALL -a0 ", ACCEPT},
    {"-SetKeyID -KeyID k1 -aALL ", REFUSE},
    {"-GetKeyID -a0 ", ACCEPT},
    {"-VerifySecurityKey -Passphrase p -a0 ", ACCEPT},
};

// These forms end without an adapter selection, so -a0 after -VdList is refused, but the global
// switches may still follow, as in -Silent -page 5. -ZephCardInfo needs its selector, either -I
// with a number or -IAll.
const FormCase tarnForms[] = {
    {"-ZQ -VdList ", ACCEPT},
    {"-ZQ -ZephCardInfo -I 2 ", ACCEPT},
    {"-ZQ -ZephCardInfo -IAll ", ACCEPT},
    {"-ZQ -ZephCardInfo ", REFUSE},
    {"-ZQ -OnlineVd x ", ACCEPT},
    {"-ZQ -PerfStats ", ACCEPT},
    {"-ZQ -CDevList -Unconfigured ", ACCEPT},
    {"-ZQ -VdList -Silent -page 5 ", ACCEPT},
    {"-ZQ -VdList -a0 ", REFUSE},
};

// ValuesIn takes the array length from its type, so a new row runs without further changes. A new
// array does need its own line here, with a prefix not yet used for LegacyForm.
INSTANTIATE_TEST_SUITE_P(Adapter, LegacyForm, testing::ValuesIn(adapterForms));
INSTANTIATE_TEST_SUITE_P(LogicalDrive, LegacyForm, testing::ValuesIn(logicalDriveForms));
INSTANTIATE_TEST_SUITE_P(Drive, LegacyForm, testing::ValuesIn(driveForms));
INSTANTIATE_TEST_SUITE_P(Security, LegacyForm, testing::ValuesIn(securityForms));
INSTANTIATE_TEST_SUITE_P(Tarn, LegacyForm, testing::ValuesIn(tarnForms));

} // namespace
