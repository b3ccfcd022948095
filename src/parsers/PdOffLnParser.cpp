#include "parsers/PdOffLnParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "core/IdList.h"
#include "parsers/ParserUtil.h"
#include "parsers/PdOffLineParsedObject.h"

PdDriveStateParser::PdDriveStateParser(u16 commandId, bool takesForce)
    : LegacyParser(commandId), pdList(nullptr), handedOver(false), force(0) {
    registerMember(TOKEN_CHANNEL_TARGET_LIST, this, &PdDriveStateParser::handleDriveList);
    registerMember(TOKEN_PHYSDRV, this, &PdDriveStateParser::handlePhysDrv);
    if (takesForce) {
        registerMember(TOKEN_FORCE, this, &PdDriveStateParser::handleForce);
    }
}

PdDriveStateParser::~PdDriveStateParser() {
    if (!handedOver) {
        deleteEnclSlotList(pdList);
    }
}

int PdDriveStateParser::handlePhysDrv(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_PHYSDRV);
}

int PdDriveStateParser::handleForce(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_FORCE) != 0) {
        return -1;
    }
    force = 1;
    return 0;
}

int PdDriveStateParser::handleDriveList(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeDriveList(tokens, position, &pdList);
}

ArrayList<ParsedObject*>* PdDriveStateParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0 || pdList == nullptr) {
        return nullptr;
    }
    ArrayList<ParsedObject*>* objects = buildPerAdapter<PdOffLineParsedObject>(pdList, force);
    // The objects share the list from the first one on.
    handedOver = objects != nullptr && objects->size() > 0;
    return objects;
}

ArrayList<unsigned short>* PdOffLnParser::getTokens() {
    return newIdList({TOKEN_PDOFFLINE}, 1);
}

ArrayList<unsigned short>* PdMakeGoodParser::getTokens() {
    return newIdList({TOKEN_PDMAKEGOOD}, 1);
}

ArrayList<unsigned short>* PdMakeSystemParser::getTokens() {
    return newIdList({TOKEN_PDMAKESYSTEM}, 1);
}

static ParserFactoryRegistration<PdOffLnParser> offlineRegistration;
static ParserFactoryRegistration<PdMakeGoodParser> makeGoodRegistration;
static ParserFactoryRegistration<PdMakeSystemParser> makeSystemRegistration;
