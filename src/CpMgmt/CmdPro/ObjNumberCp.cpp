#include "CpMgmt/CmdPro/ObjNumberCp.h"

#include "CpMgmt/CmdPro/ProcessorUtil.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "raid/RaidManager.h"

int ObjNumberCp::process(CpController* unit, ParsedObject* parsed) {
    int number = cpControllerNumber(unit);
    RaidManager* manager = RaidManager::getInstance(unit->getController());
    if (manager == nullptr) {
        printMessage(0x30021, number);
        return -1;
    }
    u16 command = parsed ? parsed->getCommandId() : 0;
    if (command == TOKEN_LDNUMBER) {
        u8 count = 0;
        if (manager->getVdCount(&count) != 0) {
            printMessage(0x32001, number);
            return -1;
        }
        printMessage(0x32003, number, static_cast<int>(count));
        return count;
    }
    if (command == TOKEN_PDNUMBER) {
        u16 count = 0;
        if (manager->getPdCount(&count) != 0) {
            printMessage(0x33001, number);
            return -1;
        }
        printMessage(0x33003, number, static_cast<int>(count));
        return count;
    }
    printMessage(1, "ObjNumberCp called incorrectly...");
    return 0;
}

ArrayList<unsigned short>* ObjNumberCp::getTokens() {
    return newIdList({TOKEN_LDNUMBER, TOKEN_PDNUMBER});
}

CommandProcessor* ObjNumberCp::create(unsigned short variant) {
    return createForVariantZero<ObjNumberCp>(variant);
}

static CpRegistration<ObjNumberCp> objNumberCpRegistration;
