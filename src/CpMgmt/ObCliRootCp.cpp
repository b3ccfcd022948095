// The object-syntax dispatcher, base of every sub-processor.
#include "CpMgmt/ObCliRootCp.h"

#include <cstdio>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpSubFactory.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/KrError.h"
#include "core/json/Output.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "raid/RaidManager.h"

u8 ObCliRootCp::controllerNumber = 0;
u8 ObCliRootCp::noController = 0;
RaidManager* ObCliRootCp::raidManager = nullptr;
CpController* ObCliRootCp::cpController = nullptr;
u32 ObCliRootCp::statusCode = 0;
std::string ObCliRootCp::statusText;
std::string ObCliRootCp::operationName;
u8 ObCliRootCp::showDetailedAlways = 0;

namespace {

// The object-syntax verbs, in registration order.
const unsigned short kVerbs[] = {
    TOKEN_SHOW,   TOKEN_ADD,        TOKEN_SET,      TOKEN_DEL,    TOKEN_DELETE,     TOKEN_START,
    TOKEN_STOP,   TOKEN_PAUSE,      TOKEN_RESUME,   TOKEN_IMPORT, TOKEN_SUSPEND,    TOKEN_COMPARE,
    TOKEN_INSERT, TOKEN_HELP_OBCLI, TOKEN_DOWNLOAD, TOKEN_FLUSH,  TOKEN_FLASHERASE,
};

const size_t kFailureTextSize = 100;

} // namespace

ObCliRootCp::ObCliRootCp()
    : detailedStatus(sharedDetailedStatus()), responseArray(sharedResponseArray()),
      responseData(sharedResponseData()) {}

ObCliRootCp::ObCliRootCp(unsigned short) : ObCliRootCp() {}

ArrayList<unsigned short>* ObCliRootCp::getTokens() {
    return newIdListOf(kVerbs);
}

CommandProcessor* ObCliRootCp::create(unsigned short variant) {
    return createForVariantZero<ObCliRootCp>(variant);
}

void ObCliRootCp::resetCommandState() {
    controllerNumber = 0;
    noController = 0;
    raidManager = nullptr;
    cpController = nullptr;
    statusCode = 0;
    statusText.clear();
    showDetailedAlways = 0;
    if (detailedStatus) {
        detailedStatus->Clear();
    }
    if (responseData) {
        responseData->Clear();
    }
    if (responseArray) {
        responseArray->Clear();
    }
}

u8 ObCliRootCp::shownControllerNumber(CpController* unit) {
    u8 number = unitControllerNumber(unit);
    return number == ADAPTER_NONE ? 0 : number;
}

void ObCliRootCp::setControllerInfo(CpController* unit) {
    if (!unit || !unit->getController()) {
        noController = 1;
        return;
    }
    controllerNumber = shownControllerNumber(unit);
    raidManager = unitRaidManager(unit);
    cpController = unit;
}

int ObCliRootCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    u16 id = command ? command->getSubCommandId() : 0;
    CpSubFactory* factory = CpSubFactory::getInstance();
    resetCommandState();
    setControllerInfo(unit);
    CommandProcessor* sub = factory->createCp(id);
    if (!sub) {
        statusText = "Un-supported command";
        writeResult(u32(-1), statusText);
        return 0;
    }
    statusCode = u32(sub->process(unit, parsed));
    delete sub;
    if (!factory->hasOwnOutput(id)) {
        writeResult(statusCode, statusText);
    }
    return 0;
}

int ObCliRootCp::reportFailure(unsigned char code, unsigned char controller, const char* text) {
    char buffer[kFailureTextSize] = {0};
    if (text) {
        snprintf(buffer, sizeof buffer, "%s", text);
    } else {
        snprintf(buffer, sizeof buffer, "On Controller %d, Operation failed!", controller);
    }
    json::Object objectInfo;
    json::Object status;
    KrError::getInstance()->writeStatus(code, buffer, objectInfo, status);
    writeElement(status);
    return -1;
}
