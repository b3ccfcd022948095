#include "parsers/AdPdKeyIDGetSetParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"
#include "parsers/ParserUtil.h"

AdPdKeyIDGetSetParser::AdPdKeyIDGetSetParser(u16 commandId)
    : LegacyParser(commandId), pdList(nullptr), listGiven(false), handedOver(false), keyId(" ") {
    addTemplateWord(commandId, commandId == TOKEN_SET_KEYID ? "SetKeyID" : "GetKeyID");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_GET_KEYID, this, &AdPdKeyIDGetSetParser::handleOwnCommandWord);
    registerMember(TOKEN_SET_KEYID, this, &AdPdKeyIDGetSetParser::handleOwnCommandWord);
    registerMember(TOKEN_CHANNEL_TARGET_LIST, this, &AdPdKeyIDGetSetParser::handleDriveList);
    registerMember(TOKEN_PHYSDRV, this, &AdPdKeyIDGetSetParser::handlePhysDrv);
    registerMember(TOKEN_KEYID, this, &AdPdKeyIDGetSetParser::handleKeyId);
}

AdPdKeyIDGetSetParser::~AdPdKeyIDGetSetParser() {
    if (!handedOver) {
        deleteEnclSlotList(pdList);
    }
}

int AdPdKeyIDGetSetParser::handleOwnCommandWord(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_GET_KEYID) == 0) {
        return 0;
    }
    return consumeToken(tokens, position, TOKEN_SET_KEYID);
}

int AdPdKeyIDGetSetParser::handleDriveList(List<Token*>* tokens, unsigned char position) {
    listGiven = true;
    return ParserUtil::takeDriveList(tokens, position, &pdList);
}

int AdPdKeyIDGetSetParser::handlePhysDrv(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_PHYSDRV);
}

int AdPdKeyIDGetSetParser::handleKeyId(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeValueWord(tokens, position, TOKEN_KEYID, &keyId);
}

ArrayList<ParsedObject*>* AdPdKeyIDGetSetParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    // A list that names no drive must not turn into the controller's own key id.
    if (listGiven && pdList == nullptr) {
        return nullptr;
    }
    ArrayList<ParsedObject*>* objects = buildPerAdapter<AdPdKeyIDGetSetParsedObject>(pdList, keyId);
    handedOver = objects != nullptr && objects->size() > 0;
    return objects;
}

ArrayList<unsigned short>* AdPdKeyIDGetSetParser::getTokens() {
    return newIdList({TOKEN_GET_KEYID, TOKEN_SET_KEYID});
}

static ParserFactoryRegistration<AdPdKeyIDGetSetParser> registration;
