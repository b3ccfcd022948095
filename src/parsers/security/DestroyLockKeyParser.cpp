// -DestroySecurityKey: one DestroyLockKeyParsedObject per adapter entry.
#include "parsers/security/DestroyLockKeyParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"

DestroyLockKeyParser::DestroyLockKeyParser() : LegacyParser(TOKEN_UNKNOWN), force(0), deleteWord(0) {
    addTemplateWord(TOKEN_DESTROYSECURITYKEY, "DestroySecurityKey");
    addTemplateWord(TOKEN_DELETESECURITYKEY, "DeleteSecurityKey");
    addTemplateWord(TOKEN_FORCE, "Force");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_DESTROYSECURITYKEY, this, &DestroyLockKeyParser::handleOwnCommandWord);
    registerMember(TOKEN_DELETESECURITYKEY, this, &DestroyLockKeyParser::handleOwnCommandWord);
    registerMember(TOKEN_FORCE, this, &DestroyLockKeyParser::handleForce);
}

int DestroyLockKeyParser::handleOwnCommandWord(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_DELETESECURITYKEY) == 0) {
        deleteWord = 1;
        return 0;
    }
    return consumeToken(tokens, position, TOKEN_DESTROYSECURITYKEY);
}

int DestroyLockKeyParser::handleForce(List<Token*>* tokens, unsigned char position) {
    force = 1;
    return consumeToken(tokens, position, TOKEN_FORCE);
}

ArrayList<ParsedObject*>* DestroyLockKeyParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    commandId = TOKEN_DESTROYSECURITYKEY;
    return buildPerAdapter<DestroyLockKeyParsedObject>(force, deleteWord);
}

ArrayList<unsigned short>* DestroyLockKeyParser::getTokens() {
    return newIdList({TOKEN_DESTROYSECURITYKEY, TOKEN_DELETESECURITYKEY});
}

static ParserFactoryRegistration<DestroyLockKeyParser> registration;
