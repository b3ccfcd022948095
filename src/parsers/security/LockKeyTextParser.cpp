// The options the security key commands share: the new key, passphrase and key id texts and useEKMS.
#include "parsers/security/LockKeyTextParser.h"

#include "parsers/security/LockKeyParsedObject.h"
#include "parsers/ParserUtil.h"

LockKeyTextParser::LockKeyTextParser() : LegacyParser(TOKEN_UNKNOWN), useEkms(0) {}

void LockKeyTextParser::registerTextOptions() {
    registerMember(TOKEN_SECURITYKEY, this, &LockKeyTextParser::handleSecurityKey);
    registerMember(TOKEN_PASSPHRASE, this, &LockKeyTextParser::handlePassphrase);
    registerMember(TOKEN_KEYID, this, &LockKeyTextParser::handleKeyId);
    registerMember(TOKEN_USEEKMS, this, &LockKeyTextParser::handleUseEkms);
}

int LockKeyTextParser::handleSecurityKey(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeValueWord(tokens, position, TOKEN_SECURITYKEY, &securityKey);
}

int LockKeyTextParser::handlePassphrase(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeValueWord(tokens, position, TOKEN_PASSPHRASE, &passphrase);
}

int LockKeyTextParser::handleKeyId(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeValueWord(tokens, position, TOKEN_KEYID, &keyId);
}

int LockKeyTextParser::handleUseEkms(List<Token*>* tokens, unsigned char position) {
    useEkms = 1;
    return consumeToken(tokens, position, TOKEN_USEEKMS);
}

ArrayList<ParsedObject*>* LockKeyTextParser::parseFor(List<Token*>* tokens, const u16& command,
                                                      const std::string& oldKey, const u8& oldIsPassphrase) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    commandId = command;
    return buildPerAdapter<LockKeyParsedObject>(securityKey, passphrase, keyId, useEkms, oldKey, oldIsPassphrase);
}
