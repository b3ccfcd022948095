// The parser shape of the commands that take nothing but the command word and an adapter selection.
#pragma once

#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "parsers/LegacyParser.h"
#include "parsers/PlainParsedObject.h"

template <class PO> class AdapterOnlyParser : public LegacyParser {
public:
    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override {
        if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) == -1) {
            return nullptr;
        }
        return buildPerAdapter<PO>();
    }

    // Like the base's command-word handler; also records the token it was called for.
    int handleOwnCommandWord(List<Token*>* tokens, unsigned char position) {
        int result = handleCommandWord(tokens, position);
        if (result == 0) {
            commandId = tokenAt(tokens, position)->getId();
        }
        return result;
    }

protected:
    // withAllWord: the template names "-aALL" too (the grammar admits it either way).
    AdapterOnlyParser(u16 commandId, const char* commandWord, bool withAllWord = true)
        : LegacyParser(commandId) {
        addTemplateWord(commandId, commandWord);
        if (withAllWord) {
            addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
        }
        addTemplateWord(TOKEN_ADAPTER, "a");
    }

    void registerOwnCommandWord() {
        registerMember(commandId, this, &AdapterOnlyParser::handleOwnCommandWord);
    }
};

// The id list of a parser class that serves one command token.
ArrayList<unsigned short>* singleTokenList(unsigned short id);
