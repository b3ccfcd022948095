// -CreateSecurityKey useEKMS | [-SecurityKey k] [-Passphrase p] [-KeyID id] -aN and
// -VerifySecurityKey -SecurityKey k | -Passphrase p -aN: one LockKeyParsedObject per adapter entry.
#pragma once

#include "parsers/security/LockKeyTextParser.h"

class CreateLockKeyParser : public LockKeyTextParser {
public:
    CreateLockKeyParser();
    ~CreateLockKeyParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleOwnCommandWord(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short) { return new CreateLockKeyParser(); }

private:
    u16 command;
};
