#include "CpMgmt/CmdPro/ObjNumberCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "raid/RaidManager.h"

int ObjNumberCp::process(CpController* unit, ParsedObject* parsed) {
    int number = unitControllerNumber(unit);
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    u16 command = parsed ? parsed->getCommandId() : 0;
    if (command == TOKEN_LDNUMBER) {
        u8 count = 0;
        if (manager->getVdCount(&count) != 0) {
            printMessage(MSG_VD_COUNT_FAILED, number);
            return -1;
        }
        printMessage(MSG_VD_COUNT, number, static_cast<int>(count));
        markCountResult();
        return count;
    }
    if (command == TOKEN_PDNUMBER) {
        u16 count = 0;
        if (manager->getPdCount(&count) != 0) {
            printMessage(MSG_PD_COUNT_FAILED, number);
            return -1;
        }
        printMessage(MSG_PD_COUNT, number, static_cast<int>(count));
        markCountResult();
        return count;
    }
    printMessage(MSG_TEXT, "ObjNumberCp called incorrectly...");
    return 0;
}

ArrayList<unsigned short>* ObjNumberCp::getTokens() {
    return newIdList({TOKEN_LDNUMBER, TOKEN_PDNUMBER});
}

CommandProcessor* ObjNumberCp::create(unsigned short variant) {
    return createForVariantZero<ObjNumberCp>(variant);
}

static CpRegistration<ObjNumberCp> objNumberCpRegistration;
