// -AdpShutDown: shuts the controller down.
#include "CpMgmt/CmdPro/controller/AdpShutDownCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/controller/AdpShutDownParser.h"
#include "raid/Adapter.h"

namespace {

// The shut-down mode this command asks.
const u8 kShutdownMode = 1;

} // namespace

int AdpShutDownCp::process(CpController* unit, ParsedObject* parsed) {
    AdpShutDownParsedObject* po =
        parsedAs<AdpShutDownParsedObject>(parsed, unit, "AdpShutDownParsedObject *");
    if (!po) {
        return -1;
    }
    const int number = po->getAdapter();
    Adapter* adapter = requireRefreshedAdapter(unit);
    if (!adapter) {
        return -1;
    }
    const int status = adapter->shutdownAdapter(kShutdownMode);
    printMessage(status == 0 ? MSG_SHUTDOWN_DONE : MSG_SHUTDOWN_FAILED, number);
    return status;
}

LEGACY_CP_REGISTRATION(AdpShutDownCp, TOKEN_ADPSHUTDOWN);
