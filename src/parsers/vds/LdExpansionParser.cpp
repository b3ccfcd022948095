// -LdExpansion -pN: one LdExpansionParsedObject per adapter entry with the percentage and the flag.
#include "parsers/vds/LdExpansionParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"

namespace {

const i32 kMostStored = 0xFF;

} // namespace

LdExpansionParser::LdExpansionParser(u16 commandId)
    : LdObjectsParser(commandId), percentage(0), dontExpandArray(0) {
    addTemplateWord(TOKEN_LDEXPANSION, "LdExpansion");
    addTemplateWord(TOKEN_PERCENTAGE, "p");
    addTemplateWord(TOKEN_DONTEXPANDARRAY, "dontExpandArray");
    addTemplateWord(TOKEN_LOGICAL_DRIVE, "L");
    addTemplateWord(TOKEN_ALL_LOGICAL_DRIVE, "LAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    registerMember(TOKEN_LDEXPANSION, this, &LdExpansionParser::handleCommandWord);
}

int LdExpansionParser::handleCommandWord(List<Token*>* tokens, unsigned char position) {
    const u32 at = position;
    Token* option = tokenAt(tokens, at + 1);
    if (consumeToken(tokens, position, TOKEN_LDEXPANSION) != 0 || option == nullptr ||
        option->getId() != TOKEN_PERCENTAGE) {
        return -1;
    }
    option->setProcessed(1);
    Token* number = tokenAt(tokens, at + 2);
    TokenValueInt* value = number && number->getId() == TOKEN_NUMBER
                               ? dynamic_cast<TokenValueInt*>(number->getValue())
                               : nullptr;
    if (value == nullptr) {
        return -1;
    }
    number->setProcessed(1);
    // A number beyond a byte must not come out as its low byte, which could pass the limit of 100.
    const i32 given = value->getValue();
    percentage = u8(given >= 0 && given <= kMostStored ? given : kMostStored);
    Token* next = tokenAt(tokens, at + 3);
    if (next == nullptr) {
        return -1;
    }
    if (next->getId() == TOKEN_DONTEXPANDARRAY) {
        next->setProcessed(1);
        dontExpandArray = 1;
    }
    return 0;
}

ArrayList<ParsedObject*>* LdExpansionParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0 || ldList.size() == 0) {
        return nullptr;
    }
    return buildPerAdapter<LdExpansionParsedObject>(percentage, dontExpandArray, &ldList);
}

ArrayList<unsigned short>* LdExpansionParser::getTokens() {
    return newIdList({TOKEN_LDEXPANSION}, 1);
}

static ParserFactoryRegistration<LdExpansionParser> registration;
