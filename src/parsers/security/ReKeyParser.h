// -ChangeSecurityKey useEKMS [-OldSecurityKey o | -OldPassphrase o] |
// [-OldSecurityKey o] -SecurityKey k [-Passphrase p] [-KeyID id] | [-OldPassphrase o] -Passphrase p
// [-KeyID id] -aN: one LockKeyParsedObject per adapter entry.
#pragma once

#include <string>

#include "parsers/security/LockKeyTextParser.h"

class ReKeyParser : public LockKeyTextParser {
public:
    ReKeyParser();
    ~ReKeyParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleOwnCommandWord(List<Token*>* tokens, unsigned char position);
    int handleOldKey(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short) { return new ReKeyParser(); }

private:
    std::string oldKey;
    u8 oldIsPassphrase;
};
