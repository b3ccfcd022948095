// -AdpDiag [s]: runs the controller's self-diagnostic for s seconds (at most 180).
#include "CpMgmt/CmdPro/diagnostics/AdpDiagCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/diagnostics/AdpDiagParser.h"
#include "raid/Adapter.h"

namespace {

// Longer runs can make the driver drop the controller.
const u32 kMostSeconds = 180;

} // namespace

int AdpDiagCp::process(CpController* unit, ParsedObject* parsed) {
    AdpDiagParsedObject* po = parsedAs<AdpDiagParsedObject>(parsed, unit, "AdpDiagParsedObject");
    if (!po) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    const u32 seconds = po->getTime();
    if (seconds > kMostSeconds) {
        printMessage(MSG_DIAG_TOO_LONG, number);
        printMessage(MSG_DIAG_NOT_STARTED, number);
        return -1;
    }
    Adapter* adapter = requireRefreshedAdapter(unit);
    if (!adapter) {
        return -1;
    }
    printMessage(MSG_DIAG_RUNNING, number, long(seconds));
    const int status = adapter->startDiagnostic(seconds);
    printMessage(status == 0 ? MSG_DIAG_DONE : MSG_DIAG_FAILED, number);
    return status;
}

LEGACY_CP_REGISTRATION(AdpDiagCp, TOKEN_ADPDIAG);
