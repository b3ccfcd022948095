// -AdpGetTime prints the controller clock; -AdpSetTime sets it to the date and time given.
#include "CpMgmt/CmdPro/controller/AdpSetGetTimeCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/controller/AdpTimeParser.h"
#include "raid/Adapter.h"
#include "wire/blocks/CtrlTimeBlock.h"

int AdpSetGetTimeCp::process(CpController* unit, ParsedObject* parsed) {
    Adapter* adapter = nullptr;
    AdpTimeParsedObject* po =
        parsedWithAdapter<AdpTimeParsedObject>(parsed, unit, "AdpTimeParsedObject *", &adapter);
    if (!po) {
        return -1;
    }
    int number = unitControllerNumber(unit);
    CtrlTimeBlock clock{};
    if (po->getCommandId() == TOKEN_GETTIME) {
        int status = adapter->getCtrlTime(reinterpret_cast<u8*>(&clock));
        if (status != 0) {
            printMessage(MSG_GET_DATA_FAILED, number);
            return status;
        }
        printMessage(MSG_CTRL_TIME, number, int(clock.month), int(clock.day), int(clock.year),
                     int(clock.hour), int(clock.minute), int(clock.second));
        return 0;
    }
    AdpDateTime given;
    if (po->getDateTime(&given) != 0) {
        printMessage(MSG_SET_DATA_FAILED, number);
        return -1;
    }
    clock.year = given.year;
    clock.month = given.month;
    clock.day = given.day;
    clock.hour = given.hour;
    clock.minute = given.minute;
    clock.second = given.second;
    int status = adapter->setCtrlTime(reinterpret_cast<u8*>(&clock));
    if (status != 0) {
        printMessage(MSG_SET_DATA_FAILED, number);
        return status;
    }
    printMessage(MSG_CTRL_TIME_SET, number);
    return 0;
}

LEGACY_CP_REGISTRATION(AdpSetGetTimeCp, TOKEN_SETTIME, TOKEN_GETTIME);
