// -DestroySecurityKey | -DeleteSecurityKey [-Force] -aN: one DestroyLockKeyParsedObject per adapter
// entry, under the destroy command's id whichever word was typed.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/LegacyParser.h"

class DestroyLockKeyParsedObject : public ParsedObject {
public:
    DestroyLockKeyParsedObject(u16 commandId, u8 force, u8 deleteWord, u8 adapter)
        : ParsedObject(commandId, adapter), force(force), deleteWord(deleteWord) {}
    ~DestroyLockKeyParsedObject() override {}

    ParsedObject* clone() override {
        return new DestroyLockKeyParsedObject(getCommandId(), force, deleteWord, getAdapter());
    }

    u8 force;      // 1 with -Force
    u8 deleteWord; // 1 when typed as -DeleteSecurityKey
};

class DestroyLockKeyParser : public LegacyParser {
public:
    DestroyLockKeyParser();
    ~DestroyLockKeyParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleOwnCommandWord(List<Token*>* tokens, unsigned char position);
    int handleForce(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short) { return new DestroyLockKeyParser(); }

private:
    u8 force;
    u8 deleteWord;
};
