// -GetKeyID: one AdPdKeyIDGetSetParsedObject per adapter entry.
#include "parsers/security/AdPdKeyIDGetSetParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"
#include "parsers/ParserUtil.h"

AdPdKeyIDGetSetParser::AdPdKeyIDGetSetParser(u16 commandId) : SharedPdListParser(commandId), keyId(" ") {
    addTemplateWord(commandId, commandId == TOKEN_SET_KEYID ? "SetKeyID" : "GetKeyID");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_GET_KEYID, this, &AdPdKeyIDGetSetParser::handleOwnCommandWord);
    registerMember(TOKEN_SET_KEYID, this, &AdPdKeyIDGetSetParser::handleOwnCommandWord);
    registerMember(TOKEN_KEYID, this, &AdPdKeyIDGetSetParser::handleKeyId);
}

int AdPdKeyIDGetSetParser::handleOwnCommandWord(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_GET_KEYID) == 0) {
        return 0;
    }
    return consumeToken(tokens, position, TOKEN_SET_KEYID);
}

int AdPdKeyIDGetSetParser::handleKeyId(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeValueWord(tokens, position, TOKEN_KEYID, &keyId);
}

ArrayList<ParsedObject*>* AdPdKeyIDGetSetParser::parse(List<Token*>* tokens) {
    return parseSharingOrNone<AdPdKeyIDGetSetParsedObject>(tokens, keyId);
}

ArrayList<unsigned short>* AdPdKeyIDGetSetParser::getTokens() {
    return newIdList({TOKEN_GET_KEYID, TOKEN_SET_KEYID});
}

static ParserFactoryRegistration<AdPdKeyIDGetSetParser> registration;
