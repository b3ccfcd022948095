// -AdpAutoRbld: switches automatic rebuild in the controller properties, or shows it.
#include "CpMgmt/CmdPro/controller/AdpAutoRbldCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/controller/AdpAutoRbldParser.h"
#include "raid/Adapter.h"

namespace {

// The properties byte: 1 automatic rebuild disabled.
const u8 kAutoRebuildOn = 0;
const u8 kAutoRebuildOff = 1;

// Any non-zero byte reads as disabled, not just 1.
const char* stateText(u8 value) {
    return value != kAutoRebuildOn ? "Disabled" : "Enabled";
}

} // namespace

int AdpAutoRbldCp::process(CpController* unit, ParsedObject* parsed) {
    Adapter* adapter = nullptr;
    AdpAutoRbldParsedObject* po = parsedWithAdapter<AdpAutoRbldParsedObject>(
        parsed, unit, "AdpAutoRbldCp::process(): PoPtr...", &adapter);
    // The adapter pointer is not tested separately, so the code below relies on a non-null parsed
    // object meaning that the adapter was obtained too.
    if (!po) {
        return -1;
    }
    int number = unitControllerNumber(unit);
    u16 action = po->getAction();
    if (action == TOKEN_ENABLE || action == TOKEN_DISABLE) {
        // The byte is a disable flag, hence the inverted mapping: enable stores 0 and disable
        // stores 1.
        u8 value = action == TOKEN_ENABLE ? kAutoRebuildOn : kAutoRebuildOff;
        // The new state is set first, then the property update is begun and ended. The chain stops
        // at the first failing step, and each failure gives the same message and -1.
        if (adapter->setAutoRbldState(&value) != 0 || adapter->beginCtrlPropUpdate() != 0 ||
            adapter->endCtrlPropUpdate() != 0) {
            printMessage(MSG_SET_DATA_FAILED, number);
            return -1;
        }
        printMessage(MSG_AUTO_REBUILD_STATE, number, stateText(value));
        return 0;
    }
    if (action == TOKEN_DISPLAY) {
        u8 value = 0;
        if (adapter->getAutoRbldState(&value) != 0) {
            printMessage(MSG_GET_DATA_FAILED, number);
            return -1;
        }
        printMessage(MSG_AUTO_REBUILD_STATE, number, stateText(value));
        return 0;
    }
    // Actions other than enable, disable and display end here without touching the controller.
    printMessage(MSG_INVALID_OPTION);
    return -1;
}

LEGACY_CP_REGISTRATION(AdpAutoRbldCp, TOKEN_ADPAUTORBLD);
