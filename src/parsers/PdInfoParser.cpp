#include "parsers/PdInfoParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "parsers/ParserUtil.h"
#include "parsers/PdInfoParsedObject.h"

PdInfoParser::PdInfoParser(u16 commandId) : LegacyParser(commandId), pdList(nullptr), handedOver(false) {
    registerMember(TOKEN_PDINFO, this, &PdInfoParser::handlePdInfo);
    registerMember(TOKEN_CHANNEL_TARGET_LIST, this, &PdInfoParser::handleDriveList);
    registerMember(TOKEN_PHYSDRV, this, &PdInfoParser::handlePhysDrv);
}

PdInfoParser::~PdInfoParser() {
    if (!handedOver) {
        deleteEnclSlotList(pdList);
    }
}

int PdInfoParser::handlePdInfo(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_PDINFO);
}

int PdInfoParser::handlePhysDrv(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_PHYSDRV);
}

int PdInfoParser::handleDriveList(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeDriveList(tokens, position, &pdList);
}

ArrayList<ParsedObject*>* PdInfoParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0 || pdList == nullptr) {
        return nullptr;
    }
    ArrayList<ParsedObject*>* objects = buildPerAdapter<PdInfoParsedObject>(pdList);
    // The objects share the list from the first one on.
    handedOver = objects != nullptr && objects->size() > 0;
    return objects;
}

ArrayList<unsigned short>* PdInfoParser::getTokens() {
    return newIdList({TOKEN_PDINFO}, 1);
}

static ParserFactoryRegistration<PdInfoParser> registration;
