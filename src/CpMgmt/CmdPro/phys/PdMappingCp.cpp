// -DirectPdMapping -Enbl|-Dsbl|-Dsply: the direct drive mapping flag of the manufacturing defaults.
#include "CpMgmt/CmdPro/phys/PdMappingCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "fwdata/FwRead.h"
#include "parsers/phys/PdMappingParser.h"
#include "wire/blocks/MfcDefaultsBlock.h"

int PdMappingCp::process(CpController* unit, ParsedObject* parsed) {
    const int number = int(unitControllerNumber(unit));
    PdMappingParsedObject* po = parsedAs<PdMappingParsedObject>(parsed, unit, "PdMappingParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    Controller* controller = unit->getController();
    MfcDefaultsBlock defaults;
    if (dcmdReadBlock(controller, kOpMfcDefaultsRead, &defaults) != 0) {
        printMessage(MSG_GET_DATA_FAILED, number);
        return -1;
    }
    if (po->getAction() == TOKEN_DISPLAY) {
        printMessage(MSG_PD_MAPPING_STATE, number, defaults.directPdMapping ? "Enabled" : "Disabled");
        return 0;
    }
    defaults.directPdMapping = po->getAction() == TOKEN_ENABLE ? 1 : 0;
    if (dcmdSend(controller, kOpMfcDefaultsWrite, 0, &defaults, sizeof defaults) != 0) {
        printMessage(MSG_SET_DATA_FAILED, number);
        return -1;
    }
    printMessage(MSG_PD_MAPPING_SET, number);
    printMessage(MSG_CHANGE_NEEDS_REBOOT);
    return 0;
}

LEGACY_CP_REGISTRATION(PdMappingCp, TOKEN_DIRECTPDMAPPING);
