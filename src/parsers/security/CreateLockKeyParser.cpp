// -CreateSecurityKey: one LockKeyParsedObject per adapter entry.
#include "parsers/security/CreateLockKeyParser.h"

#include <string>

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"

namespace {

// Create and verify name no old key.
const std::string kNoOldKey = " ";
const u8 kOldIsKey = 0;

} // namespace

CreateLockKeyParser::CreateLockKeyParser() : command(0) {
    addTemplateWord(TOKEN_CREATESECURITYKEY, "CreateSecurityKey");
    addTemplateWord(TOKEN_VERIFYSECURITYKEY, "VerifySecurityKey");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_CREATESECURITYKEY, this, &CreateLockKeyParser::handleOwnCommandWord);
    registerMember(TOKEN_VERIFYSECURITYKEY, this, &CreateLockKeyParser::handleOwnCommandWord);
    registerTextOptions();
}

int CreateLockKeyParser::handleOwnCommandWord(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (token == nullptr) {
        return -1;
    }
    command = token->getId();
    return consumeToken(tokens, position, command);
}

ArrayList<ParsedObject*>* CreateLockKeyParser::parse(List<Token*>* tokens) {
    return parseFor(tokens, command, kNoOldKey, kOldIsKey);
}

ArrayList<unsigned short>* CreateLockKeyParser::getTokens() {
    return newIdList({TOKEN_CREATESECURITYKEY, TOKEN_VERIFYSECURITYKEY});
}

static ParserFactoryRegistration<CreateLockKeyParser> registration;
