// -PhySetLinkSpeed -Phy: the link-rate limit of one phy; codes 0, 1, 2, 4 and 8.
#include "CpMgmt/CmdPro/phys/AdpPhySetLinkSpeedCp.h"

#include "CpMgmt/CmdPro/phys/PhyRate.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/phys/PhySetLinkSpeedParser.h"
#include "wire/blocks/PhyTableBlock.h"

int AdpPhySetLinkSpeedCp::process(CpController* unit, ParsedObject* parsed) {
    const int number = int(unitControllerNumber(unit));
    AdpPhySetLinkSpeedParsedObject* po =
        parsedAs<AdpPhySetLinkSpeedParsedObject>(parsed, unit, "AdpPhySetLinkSpeedParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    const u8 code = po->getLinkSpeed();
    if (!isPhyRateCode(code)) {
        printMessage(MSG_TEXT, "Phy-Link-Speed can have only 5 values(0,1,2,4 and 8).\n");
        return -1;
    }
    const PhyRateCheck check = checkPhyRate(unit->getController(), code);
    if (check.status != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "Controller information");
        return check.status;
    }
    if (check.unsupported) {
        printMessage(MSG_TEXT, " Requested Phy-Link-Speed is not supported on this controller\n");
        return -1;
    }
    const int status = sendPhyRate(unit->getController(), po->getPhy(), code);
    if (status != 0) {
        printMessage(MSG_PHY_INFO_FAILED, number);
    }
    return status;
}

LEGACY_CP_REGISTRATION(AdpPhySetLinkSpeedCp, TOKEN_PHYSETLINKSPEED);
