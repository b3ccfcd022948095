// -ChangeSecurityKey: one LockKeyParsedObject per adapter entry.
#include "parsers/security/ReKeyParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"
#include "parsers/ParserUtil.h"

ReKeyParser::ReKeyParser() : oldIsPassphrase(0) {
    addTemplateWord(TOKEN_CHANGESECURITYKEY, "ChangeSecurityKey");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_CHANGESECURITYKEY, this, &ReKeyParser::handleOwnCommandWord);
    registerMember(TOKEN_OLDSECURITYKEY, this, &ReKeyParser::handleOldKey);
    registerMember(TOKEN_OLDPASSPHRASE, this, &ReKeyParser::handleOldKey);
    registerTextOptions();
}

int ReKeyParser::handleOwnCommandWord(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_CHANGESECURITYKEY);
}

int ReKeyParser::handleOldKey(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (token == nullptr) {
        return -1;
    }
    const u16 keyword = token->getId();
    if (keyword == TOKEN_OLDPASSPHRASE) {
        oldIsPassphrase = 1;
    }
    return ParserUtil::takeValueWord(tokens, position, keyword, &oldKey);
}

ArrayList<ParsedObject*>* ReKeyParser::parse(List<Token*>* tokens) {
    static const u16 kCommand = TOKEN_CHANGESECURITYKEY;
    return parseFor(tokens, kCommand, oldKey, oldIsPassphrase);
}

ArrayList<unsigned short>* ReKeyParser::getTokens() {
    return newIdList({TOKEN_CHANGESECURITYKEY});
}

static ParserFactoryRegistration<ReKeyParser> registration;
