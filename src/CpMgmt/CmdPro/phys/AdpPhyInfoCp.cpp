// -PhyInfo -phyM: the attached SAS address, identifier, device type and link speed of one phy.
#include "CpMgmt/CmdPro/phys/AdpPhyInfoCp.h"

#include <cstdio>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "fwdata/FwRead.h"
#include "fwdata/phys/PhyTexts.h"
#include "parsers/phys/PhyInfoParser.h"

namespace {

const size_t kLineSize = 80;

} // namespace

int AdpPhyInfoCp::process(CpController* unit, ParsedObject* parsed) {
    AdpPhyInfoParsedObject* po = parsedAs<AdpPhyInfoParsedObject>(parsed, unit, "AdpPhyInfoParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    const int status = dcmdReadBlock(unit->getController(), kOpPhyTableRead, &table);
    if (status != 0) {
        printMessage(MSG_PHY_INFO_FAILED, int(unitControllerNumber(unit)));
        return status;
    }
    const u8 phy = po->getPhy();
    if (phy >= table.count || phy >= kPhyRoom) {
        printMessage(MSG_TEXT, "Phy No. ");
        printMessage(MSG_NUMBER, int(phy));
        printMessage(MSG_TEXT, " is Invalid");
        printMessage(MSG_NEWLINE);
        return -1;
    }
    const PhyEntry& entry = table.phys[phy];
    printMessage(MSG_PHY_TITLE, int(phy));
    printMessage(MSG_PHY_SAS_ADDRESS, static_cast<unsigned long long>(entry.sasAddress));
    printMessage(MSG_PHY_IDENTITY, int(entry.phyIdentifier), phyDeviceTypeText(entry));
    char line[kLineSize];
    std::snprintf(line, sizeof line, "    Link Speed is : %s \n", phyLinkRateText(entry));
    printMessage(MSG_TEXT, line);
    return 0;
}

LEGACY_CP_REGISTRATION(AdpPhyInfoCp, TOKEN_PHYINFO);
