// -AdpGetPciInfo: the PCI bus, device and function numbers of the controller.
#include "CpMgmt/CmdPro/controller/AdpGetPciInfoCp.h"

#include <cstdio>
#include <cstring>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "ctrl/Controller.h"

namespace {

const size_t kLineSize = 64;

void printLine(const char* format, unsigned value) {
    char line[kLineSize];
    std::snprintf(line, sizeof line, format, value);
    printMessage(MSG_TEXT, line);
    printMessage(MSG_NEWLINE);
}

} // namespace

int AdpGetPciInfoCp::process(CpController* unit, ParsedObject* parsed) {
    std::memset(&location, 0, sizeof location);
    Controller* controller = unit ? unit->getController() : nullptr;
    const int status = controller ? controller->getPciInfo(&location) : -1;
    if (status != 0) {
        printMessage(MSG_TEXT, "Unable to get PCI Information : ");
        return status;
    }
    printLine("PCI information for Controller %d", parsed ? parsed->getAdapter() : 0u);
    printMessage(MSG_TEXT, "--------------------------------");
    printMessage(MSG_NEWLINE);
    printLine("Bus Number      : %x", location.bus);
    printLine("Device Number   : %x", location.device);
    printLine("Function Number : %x", location.function);
    printMessage(MSG_NEWLINE);
    return 0;
}

LEGACY_CP_REGISTRATION(AdpGetPciInfoCp, TOKEN_ADPGETPCIINFO);
