// -AdpFacDefSet: restores the controller's factory default settings.
#include "CpMgmt/CmdPro/controller/AdpFacDefSetCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/controller/AdpFacDefSetParser.h"
#include "raid/Adapter.h"

int AdpFacDefSetCp::process(CpController* unit, ParsedObject* parsed) {
    Adapter* adapter = nullptr;
    AdpFacDefSetPo* po = parsedWithAdapter<AdpFacDefSetPo>(parsed, unit, "AdpFacDefSetPo *", &adapter);
    if (!po) {
        return -1;
    }
    int number = po->getAdapter();
    int status = adapter->setFactoryDefaults();
    if (status != 0) {
        printMessage(MSG_FACTORY_DEFAULTS_FAILED, number);
        return status;
    }
    printMessage(MSG_FACTORY_DEFAULTS_SET, number);
    printMessage(MSG_REBOOT_FOR_CHANGES);
    return 0;
}

LEGACY_CP_REGISTRATION(AdpFacDefSetCp, TOKEN_ADPFACDEFSET);
