// -FwTermLog: prints or clears the firmware's terminal log, and sets or shows whether the battery keeps it.
#include "CpMgmt/CmdPro/diagnostics/FwTermLogCp.h"

#include "CpMgmt/CmdPro/diagnostics/TermLogRead.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/diagnostics/AdpTTYLogParser.h"
#include "raid/Adapter.h"
#include "wire/blocks/CtrlCmdBlocks.h"

int FwTermLogCp::process(CpController* unit, ParsedObject* parsed) {
    Adapter* adapter = nullptr;
    AdpTTYLogPo* po = parsedWithAdapter<AdpTTYLogPo>(parsed, unit, "AdpTTYLogPo *", &adapter);
    if (!po) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    if (po->getAction() != TERMLOG_DISPLAY) {
        return runTermLogCommand(adapter, po->getAction(), number);
    }
    return printWholeTermLog(adapter, number);
}

int FwTermLogCp::runTermLogCommand(Adapter* adapter, u8 action, int number) {
    int status = -1;
    u8 setting = kTermLogBbuOff;
    switch (action) {
    case TERMLOG_CLEAR:
        status = adapter->clearTermLog();
        break;
    case TERMLOG_BBU_ON:
        setting = kTermLogBbuOn;
        status = adapter->setTermLogBbu(setting);
        break;
    case TERMLOG_BBU_OFF:
        status = adapter->setTermLogBbu(setting);
        break;
    case TERMLOG_BBU_OFF_TEMP:
        setting = kTermLogBbuOffThisBoot;
        status = adapter->setTermLogBbu(setting);
        break;
    case TERMLOG_BBU_GET:
        status = adapter->getTermLogBbu(&setting);
        break;
    default:
        return -1;
    }
    if (status != 0) {
        printMessage(MSG_SEND_FAILED, number);
        return status;
    }
    if (action == TERMLOG_CLEAR) {
        printMessage(MSG_TERMLOG_CLEARED, number);
    } else if (action == TERMLOG_BBU_GET) {
        printMessage(MSG_TERMLOG_BBU_IS, termLogBbuText(setting), number);
    } else {
        printMessage(MSG_TERMLOG_BBU_SET, termLogBbuText(setting), number);
    }
    return 0;
}

LEGACY_CP_REGISTRATION(FwTermLogCp, TOKEN_ADPTERMLOG);
