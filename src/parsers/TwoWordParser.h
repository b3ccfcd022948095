// The parser shape of the commands served in pairs (-LDGetNum/-PDGetNum, -EncInfo/-EncStatus,
// -CfgDsply/-CfgVelotierDsply): one command-word handler for both words, then one parsed object per
// adapter entry carrying the command token.
#pragma once

#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "parsers/LegacyParser.h"

template <class PO> class TwoWordParser : public LegacyParser {
public:
    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override {
        if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
            return nullptr;
        }
        return buildPerAdapter<PO>();
    }

    // Accepts either command word, whichever the parser was created for.
    int handleCommandWord(List<Token*>* tokens, unsigned char position) {
        return consumeToken(tokens, position, firstWord) == 0 || consumeToken(tokens, position, secondWord) == 0
                   ? 0
                   : -1;
    }

protected:
    TwoWordParser(u16 commandId, u16 firstWord, u16 secondWord)
        : LegacyParser(commandId), firstWord(firstWord), secondWord(secondWord) {}

    void registerCommandWords() {
        registerMember(firstWord, this, &TwoWordParser::handleCommandWord);
        registerMember(secondWord, this, &TwoWordParser::handleCommandWord);
    }

    static ArrayList<unsigned short>* wordList(u16 firstWord, u16 secondWord) {
        return newIdList({firstWord, secondWord}, 2);
    }

private:
    u16 firstWord;
    u16 secondWord;
};
