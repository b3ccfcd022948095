// -CfgDsply and -CfgVelotierDsply: the controller header, then the configuration drive group by drive group.
#include "CpMgmt/CmdPro/config/CfgDsplyCp.h"

#include "CpMgmt/CmdPro/config/ConfigWalk.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/config/CfgDsplyParsedObject.h"
#include "raid/Adapter.h"
#include "raid/DiskGroup.h"
#include "raid/RaidManager.h"
#include "wire/blocks/CtrlInfoBlock.h"

int CfgDsplyCp::printControllerHeader(u8 adapter, CpController* unit) {
    RaidManager* manager = unitRaidManager(unit);
    Adapter* facade = nullptr;
    if (manager == nullptr || manager->getAdapter(&facade) != 0 || facade == nullptr) {
        return -1;
    }
    CtrlInfoBlock info = {};
    if (facade->getControllerInfo(&info) != 0) {
        return -1;
    }
    printMessage(MSG_REPORT_RULE);
    printMessage(MSG_CFG_CTRL_HEADER, int(adapter), info.productName, int(info.memorySizeMb),
                 (info.hwPresent[0] & 1) ? "Present" : "Absent", ctrlInfoSerialNumber(info));
    printMessage(MSG_REPORT_RULE);
    return 0;
}

int CfgDsplyCp::process(CpController* unit, ParsedObject* parsed) {
    CfgDsplyParsedObject* po = parsedAs<CfgDsplyParsedObject>(parsed, unit, "CfgDsplyParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    if (printControllerHeader(po->getAdapter(), unit) != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "get/print controller properties");
        return -1;
    }
    List<DiskGroup*>* groups = nullptr;
    const int status = requireDiskGroups(unit, &groups);
    if (status != 0) {
        return status;
    }
    const cfgwalk::WalkKind kind =
        po->getCommandId() == TOKEN_ADPCFGDISP ? cfgwalk::kWholeConfig : cfgwalk::kVelotierOnly;
    return cfgwalk::walk(groups, kind, number);
}

LEGACY_CP_REGISTRATION(CfgDsplyCp, TOKEN_ADPCFGDISP, TOKEN_VELOTIERDSPLY);
