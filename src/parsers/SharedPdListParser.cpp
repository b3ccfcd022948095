// The parse of the drive commands whose parsed objects share one -PhysDrv list.
#include "parsers/SharedPdListParser.h"

#include "parsers/ParserUtil.h"

SharedPdListParser::SharedPdListParser(u16 commandId)
    : LegacyParser(commandId), pdList(nullptr), handedOver(false), listGiven(false) {
    registerMember(TOKEN_CHANNEL_TARGET_LIST, this, &SharedPdListParser::handleDriveList);
    registerMember(TOKEN_PHYSDRV, this, &SharedPdListParser::handlePhysDrv);
}

SharedPdListParser::~SharedPdListParser() {
    if (!handedOver) {
        deleteEnclSlotList(pdList);
    }
}

int SharedPdListParser::handleDriveList(List<Token*>* tokens, unsigned char position) {
    listGiven = true;
    return ParserUtil::takeDriveList(tokens, position, &pdList);
}

void SharedPdListParser::replaceDriveList(ArrayList<EnclSlotId*>* list) {
    deleteEnclSlotList(pdList);
    pdList = list;
}

int SharedPdListParser::handlePhysDrv(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_PHYSDRV);
}
