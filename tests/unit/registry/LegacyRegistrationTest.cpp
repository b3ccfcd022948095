// Every registered legacy processor: the token ids it serves and the variants it accepts.
#include <gtest/gtest.h>

#include <vector>

#include "CpMgmt/CmdPro/battery/AdpBbuCp.h"
#include "CpMgmt/CmdPro/config/CfgAllFreeDrvCp.h"
#include "CpMgmt/CmdPro/config/CfgClrCp.h"
#include "CpMgmt/CmdPro/config/CfgDsplyCp.h"
#include "CpMgmt/CmdPro/config/CfgEachDskRaid0Cp.h"
#include "CpMgmt/CmdPro/config/CfgLdAddCp.h"
#include "CpMgmt/CmdPro/config/CfgSaveRestoreCp.h"
#include "CpMgmt/CmdPro/config/CfgVelotierAddCp.h"
#include "CpMgmt/CmdPro/config/ForeignCfgCp.h"
#include "CpMgmt/CmdPro/config/FreeSpaceInfoCp.h"
#include "CpMgmt/CmdPro/controller/AdpAutoRbldCp.h"
#include "CpMgmt/CmdPro/controller/AdpBiosCp.h"
#include "CpMgmt/CmdPro/controller/AdpBootDriveCp.h"
#include "CpMgmt/CmdPro/controller/AdpCacheFlushCp.h"
#include "CpMgmt/CmdPro/controller/AdpCcSchedCp.h"
#include "CpMgmt/CmdPro/controller/AdpFacDefSetCp.h"
#include "CpMgmt/CmdPro/controller/AdpGetPciInfoCp.h"
#include "CpMgmt/CmdPro/controller/AdpPatrolReadCp.h"
#include "CpMgmt/CmdPro/controller/AdpPropertyCp.h"
#include "CpMgmt/CmdPro/controller/AdpSetGetTimeCp.h"
#include "CpMgmt/CmdPro/controller/AdpSetVerifyCp.h"
#include "CpMgmt/CmdPro/controller/AdpSettingsCvnCp.h"
#include "CpMgmt/CmdPro/controller/AdpShutDownCp.h"
#include "CpMgmt/CmdPro/diagnostics/AdpDiagCp.h"
#include "CpMgmt/CmdPro/diagnostics/DpmStatCp.h"
#include "CpMgmt/CmdPro/diagnostics/FwTermLogCp.h"
#include "CpMgmt/CmdPro/diagnostics/PerfMonCp.h"
#include "CpMgmt/CmdPro/drives/PdClearCp.h"
#include "CpMgmt/CmdPro/drives/PdCopyBackCp.h"
#include "CpMgmt/CmdPro/drives/PdHspCp.h"
#include "CpMgmt/CmdPro/drives/PdInfoCp.h"
#include "CpMgmt/CmdPro/drives/PdListCp.h"
#include "CpMgmt/CmdPro/drives/PdMakeGoodCp.h"
#include "CpMgmt/CmdPro/drives/PdMakeJbodCp.h"
#include "CpMgmt/CmdPro/drives/PdOfflineCp.h"
#include "CpMgmt/CmdPro/drives/PdOnlineCp.h"
#include "CpMgmt/CmdPro/drives/PdPrpRmvCp.h"
#include "CpMgmt/CmdPro/drives/PdRbldCp.h"
#include "CpMgmt/CmdPro/drives/PdReplaceMissingCp.h"
#include "CpMgmt/CmdPro/enclosures/EncInfoCp.h"
#include "CpMgmt/CmdPro/events/AdpAecCp.h"
#include "CpMgmt/CmdPro/events/AdpEventLogCp.h"
#include "CpMgmt/CmdPro/firmware/AdpFwFlashCp.h"
#include "CpMgmt/CmdPro/firmware/PdFwDownloadCp.h"
#include "CpMgmt/CmdPro/firmware/ZqCmdCp.h"
#include "CpMgmt/CmdPro/help/AppVersionCp.h"
#include "CpMgmt/CmdPro/help/CliVersionCp.h"
#include "CpMgmt/CmdPro/phys/AdpConnectorModeCp.h"
#include "CpMgmt/CmdPro/phys/AdpPhyErrorCountersCp.h"
#include "CpMgmt/CmdPro/phys/AdpPhyInfoCp.h"
#include "CpMgmt/CmdPro/phys/AdpPhySetLinkSpeedCp.h"
#include "CpMgmt/CmdPro/phys/PdMappingCp.h"
#include "CpMgmt/CmdPro/reports/AdpAllInOneLogCp.h"
#include "CpMgmt/CmdPro/reports/AdpAllInfoCp.h"
#include "CpMgmt/CmdPro/reports/ShowSummaryCp.h"
#include "CpMgmt/CmdPro/security/AdpPdKeyIDSetGetCp.h"
#include "CpMgmt/CmdPro/security/CreateSecurityKeyCp.h"
#include "CpMgmt/CmdPro/security/DestroySecurityKeyCp.h"
#include "CpMgmt/CmdPro/security/PdInstantSecureEraseCp.h"
#include "CpMgmt/CmdPro/security/SecureEraseCp.h"
#include "CpMgmt/CmdPro/vds/DiscardPreservedCacheCp.h"
#include "CpMgmt/CmdPro/vds/GetNumCp.h"
#include "CpMgmt/CmdPro/vds/LdBbmCp.h"
#include "CpMgmt/CmdPro/vds/LdExpansionCp.h"
#include "CpMgmt/CmdPro/vds/LdInfoCp.h"
#include "CpMgmt/CmdPro/vds/LdMakeSecureCp.h"
#include "CpMgmt/CmdPro/vds/LdMirrorCp.h"
#include "CpMgmt/CmdPro/vds/LdOperationCp.h"
#include "CpMgmt/CmdPro/vds/LdPdInfoCp.h"
#include "CpMgmt/CmdPro/vds/LdPowerPolicyCp.h"
#include "CpMgmt/CmdPro/vds/LdPropertyCp.h"
#include "CpMgmt/CmdPro/vds/LdReconstructCp.h"
#include "CpMgmt/CmdPro/vds/PreservedCacheListCp.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/json/Output.h"
#include "parsers/controller/AdpCountParser.h"

namespace {

enum Variants { ZERO_ONLY, ANY_VARIANT };

struct Row {
    const char* name;
    ArrayList<unsigned short>* (*tokens)();
    CommandProcessor* (*create)(unsigned short);
    bool (*is)(CommandProcessor*);
    Variants variants;
    std::vector<u16> ids;
};

template <class T> bool isA(CommandProcessor* p) {
    return dynamic_cast<T*>(p) != nullptr;
}

// clang-format off
#define ROW(T, variants, ...) {#T, &T::getTokens, &T::create, &isA<T>, variants, {__VA_ARGS__}}
// clang-format on

// Every legacy processor class: its ids in list order and the variants its create accepts. In a binary of
// its own: naming the classes links in their registrations, which other tests expect to be absent.
const Row kRows[] = {
    ROW(AdpBbuCp, ZERO_ONLY, TOKEN_ADPBBUCMD),
    ROW(AdpCfgClrCp, ZERO_ONLY, TOKEN_ADPCFGCLR),
    ROW(CfgDsplyCp, ZERO_ONLY, TOKEN_ADPCFGDISP, TOKEN_VELOTIERDSPLY),
    ROW(CfgEachDskRaid0Cp, ZERO_ONLY, TOKEN_ADPCFGEACHDSKRAID0),
    ROW(CfgSaveRestoreCp, ZERO_ONLY, TOKEN_ADPCFGSAVE, TOKEN_ADPCFGRESTORE),
    ROW(ForeignCfgCp, ZERO_ONLY, TOKEN_ADPFRNCFG),
    ROW(FreeSpaceInfoCp, ZERO_ONLY, TOKEN_ADPFREESPACEINFO),
    ROW(CfgLdAddCp, ZERO_ONLY, TOKEN_ADPCFGADD, TOKEN_ADPCFGSPANADD),
    ROW(CfgAllFreeDrvCp, ZERO_ONLY, TOKEN_ADPCFGALLFREEDRV),
    ROW(LdDelCp, ZERO_ONLY, TOKEN_LDDEL, TOKEN_CFGVELOTIERDEL),
    ROW(CfgVelotierAddCp, ZERO_ONLY, TOKEN_CFGVELOTIERADD, TOKEN_VELOTIER),
    ROW(AdpAutoRbldCp, ZERO_ONLY, TOKEN_ADPAUTORBLD),
    ROW(AdpBiosCp, ZERO_ONLY, TOKEN_ADPBIOS),
    ROW(AdpBootDriveCp, ZERO_ONLY, TOKEN_ADPBOOTDRV),
    ROW(AdpCcSchedCp, ZERO_ONLY, TOKEN_CC_SCHEDULING),
    ROW(AdpCacheFlushCp, ZERO_ONLY, TOKEN_ADPCACHEFLUSH),
    ROW(AdpFacDefSetCp, ZERO_ONLY, TOKEN_ADPFACDEFSET),
    ROW(AdpGetPciInfoCp, ZERO_ONLY, TOKEN_ADPGETPCIINFO),
    ROW(AdpPatrolReadCp, ZERO_ONLY, TOKEN_ADPPR),
    ROW(AdpPropertyCp, ZERO_ONLY, TOKEN_SET_ADPPROPERTY, TOKEN_GET_ADPPROPERTY),
    ROW(AdpSetGetTimeCp, ZERO_ONLY, TOKEN_SETTIME, TOKEN_GETTIME),
    ROW(AdpSetVerifyCp, ZERO_ONLY, TOKEN_ADPSETVERIFY),
    ROW(AdpSettingsCvnCp, ZERO_ONLY, TOKEN_ADPSETTINGS),
    ROW(AdpShutDownCp, ZERO_ONLY, TOKEN_ADPSHUTDOWN),
    ROW(AdpDiagCp, ZERO_ONLY, TOKEN_ADPDIAG),
    ROW(FwTermLogCp, ZERO_ONLY, TOKEN_ADPTERMLOG),
    ROW(DpmStatCp, ZERO_ONLY, TOKEN_DPMSTAT),
    ROW(PerfMonCp, ZERO_ONLY, TOKEN_PERFMON),
    ROW(PdClearCp, ZERO_ONLY, TOKEN_PDCLEAR),
    ROW(PdCopyBackCp, ZERO_ONLY, TOKEN_PDCPYBK),
    ROW(PdHspCp, ZERO_ONLY, TOKEN_PDHSP),
    ROW(PdInfoCp, ZERO_ONLY, TOKEN_PDINFO),
    ROW(PdListCp, ZERO_ONLY, TOKEN_PDLIST),
    ROW(PdMakeGoodCp, ZERO_ONLY, TOKEN_PDMAKEGOOD),
    ROW(PdMakeJbodCp, ZERO_ONLY, TOKEN_PDMAKESYSTEM),
    ROW(PdOfflineCp, ZERO_ONLY, TOKEN_PDOFFLINE),
    ROW(PdOnlineCp, ZERO_ONLY, TOKEN_PDONLINE),
    ROW(PdPrpRmvCp, ZERO_ONLY, TOKEN_PDPRPRMV),
    ROW(PdRbldCp, ZERO_ONLY, TOKEN_PDRBLD),
    ROW(PdReplaceMissingCp, ZERO_ONLY, TOKEN_PDREPLACEMISSING),
    ROW(EncInfoCp, ZERO_ONLY, TOKEN_ENCINFO, TOKEN_ENCSTATUS),
    ROW(AdpAecCp, ZERO_ONLY, TOKEN_ADPAEC),
    ROW(AdpEventLogCp, ZERO_ONLY, TOKEN_ADPEVENTLOG),
    ROW(AdpFwFlashCp, ZERO_ONLY, TOKEN_ADPFWFLASH),
    ROW(PdFwDownloadCp, ZERO_ONLY, TOKEN_PDFWDOWNLOAD),
    ROW(ZqCmdCp, ANY_VARIANT, TOKEN_TARN),
    ROW(AppVersionCp, ANY_VARIANT, TOKEN_APPVERSION, TOKEN_HELP, TOKEN_HELP_SHT, TOKEN_Q_MARK),
    ROW(CliVersionCp, ZERO_ONLY, TOKEN_CLIVERSION),
    ROW(AdpPhyErrorCountersCp, ZERO_ONLY, TOKEN_PHYERRORCOUNTERS),
    ROW(AdpPhyInfoCp, ZERO_ONLY, TOKEN_PHYINFO),
    ROW(AdpPhySetLinkSpeedCp, ZERO_ONLY, TOKEN_PHYSETLINKSPEED),
    ROW(AdpConnectorModeCp, ZERO_ONLY, TOKEN_MUXGETMODE, TOKEN_MUXSETMODE),
    ROW(PdMappingCp, ZERO_ONLY, TOKEN_DIRECTPDMAPPING),
    ROW(AdpAllInOneLogCp, ZERO_ONLY, TOKEN_ADPALILOG),
    ROW(AdpAllInfoCp, ZERO_ONLY, TOKEN_ADPALLINFO),
    ROW(ShowSummaryCp, ZERO_ONLY, TOKEN_SHOWSUMMARY),
    ROW(AdpPdKeyIDSetGetCp, ZERO_ONLY, TOKEN_GET_KEYID, TOKEN_SET_KEYID),
    ROW(DestroySecurityKeyCp, ZERO_ONLY, TOKEN_DESTROYSECURITYKEY),
    ROW(CreateSecurityKeyCp, ZERO_ONLY, TOKEN_CREATESECURITYKEY, TOKEN_CHANGESECURITYKEY,
        TOKEN_VERIFYSECURITYKEY),
    ROW(PdInstantSecureEraseCp, ZERO_ONLY, TOKEN_PDINSTANTSECUREERASE, TOKEN_PDREPROVISION),
    ROW(SecureEraseCp, ZERO_ONLY, TOKEN_SECUREERASE),
    ROW(DiscardPreservedCacheCp, ZERO_ONLY, TOKEN_DISCARDPRESERVEDCACHE),
    ROW(LdBBMClearCp, ZERO_ONLY, TOKEN_LDBBMCLR),
    ROW(LdBbtEntriesCp, ZERO_ONLY, TOKEN_LDGETBBTENTRIES),
    ROW(LdExpansionCp, ZERO_ONLY, TOKEN_LDEXPANSION),
    ROW(LdExpansionInfoCp, ZERO_ONLY, TOKEN_GETLDEXPANSIONINFO),
    ROW(LdInfoCp, ZERO_ONLY, TOKEN_LDINFO),
    ROW(LdMakeSecureCp, ZERO_ONLY, TOKEN_LDMAKESECURE),
    ROW(LdMirrorCp, ZERO_ONLY, TOKEN_LDBREAKMIRROR, TOKEN_LDVIEWMIRROR, TOKEN_LDJOINMIRROR),
    ROW(LdOperationCp, ZERO_ONLY, TOKEN_LDCC, TOKEN_LDINIT, TOKEN_LDBI),
    ROW(LdPdInfoCp, ZERO_ONLY, TOKEN_LDPDINFO),
    ROW(LdPowerPolicyCp, ZERO_ONLY, TOKEN_LDSETPOWERPOLICY),
    ROW(LdPropertyCp, ZERO_ONLY, TOKEN_SET_LDPROPERTY, TOKEN_GET_LDPROPERTY),
    ROW(LdReconstructCp, ZERO_ONLY, TOKEN_LDRECON),
    ROW(GetNumCp, ZERO_ONLY, TOKEN_LDNUMBER, TOKEN_PDNUMBER),
    ROW(PreservedCacheListCp, ZERO_ONLY, TOKEN_PRESERVEDCACHELIST),
};

#undef ROW

} // namespace

// Each class lists its ids, is the one creator of each, and creates for its variants only.
TEST(LegacyRegistration, ClassesServeTheirIdsAndVariants) {
    initWriters();
    CpFactory* factory = CpFactory::getInstance();
    for (const Row& row : kRows) {
        ArrayList<unsigned short>* ids = row.tokens();
        ASSERT_NE(ids, nullptr) << row.name;
        std::vector<u16> got;
        for (u32 i = 0; i < ids->size(); ++i) {
            got.push_back(ids->get(i));
        }
        delete ids;
        EXPECT_EQ(got, row.ids) << row.name;
        for (u16 id : row.ids) {
            EXPECT_EQ(factory->getCreatorCount(id), 1) << row.name << " " << id;
            AdpCountParsedObject parsed(id);
            CommandProcessor* p = factory->createCp(nullptr, &parsed);
            EXPECT_TRUE(row.is(p)) << row.name << " " << id;
            delete p;
        }
        for (unsigned short variant : {0, 1, 2, 0xFFFF}) {
            CommandProcessor* p = row.create(variant);
            bool accepted = variant == 0 || row.variants == ANY_VARIANT;
            EXPECT_EQ(p != nullptr, accepted) << row.name << " variant " << variant;
            if (p) {
                EXPECT_TRUE(row.is(p)) << row.name << " variant " << variant;
            }
            delete p;
        }
    }
}
