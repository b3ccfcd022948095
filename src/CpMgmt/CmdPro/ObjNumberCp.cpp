#include "CpMgmt/CmdPro/ObjNumberCp.h"

#include "CpMgmt/CmdPro/ProcessorUtil.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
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
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    ids->add(TOKEN_LDNUMBER);
    ids->add(TOKEN_PDNUMBER);
    return ids;
}

CommandProcessor* ObjNumberCp::create(unsigned short variant) {
    static ArrayList<unsigned short> variants(2);
    return isAcceptedVariant(variants, variant) ? new ObjNumberCp() : nullptr;
}

static CpRegistration<ObjNumberCp> objNumberCpRegistration;
