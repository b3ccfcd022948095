// The options the security key commands share: the new key, passphrase and key id texts and useEKMS.
#pragma once

#include <string>

#include "parsers/LegacyParser.h"

class LockKeyTextParser : public LegacyParser {
public:
    int handleSecurityKey(List<Token*>* tokens, unsigned char position);
    int handlePassphrase(List<Token*>* tokens, unsigned char position);
    int handleKeyId(List<Token*>* tokens, unsigned char position);
    int handleUseEkms(List<Token*>* tokens, unsigned char position);

protected:
    // Built with no command word of its own: the subclasses take theirs.
    LockKeyTextParser();
    // Registers the handlers of the shared options.
    void registerTextOptions();
    // One LockKeyParsedObject per adapter entry for the command, null when a handler refused. The
    // command and the old key are the subclass's fields, read once the handlers have filled them.
    ArrayList<ParsedObject*>* parseFor(List<Token*>* tokens, const u16& command, const std::string& oldKey,
                                       const u8& oldIsPassphrase);

    // As typed; never printed.
    std::string securityKey;
    std::string passphrase;
    std::string keyId;
    u8 useEkms;
};
