// -AdpDiag: one AdpDiagParsedObject per adapter entry with the diagnostic's run time in seconds.
#include "parsers/diagnostics/AdpDiagParser.h"

#include "cmdline/ParserFactory.h"

AdpDiagParser::AdpDiagParser(u16 commandId) : LegacyParser(commandId), seconds(DEFAULT_SECONDS) {
    addTemplateWord(commandId, "AdpDiag");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    registerMember(TOKEN_ADPDIAG, this, &AdpDiagParser::handleCommandWord);
}

int AdpDiagParser::handleCommandWord(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_ADPDIAG) != 0) {
        return -1;
    }
    Token* next = tokenAt(tokens, u32(position) + 1);
    if (next == nullptr) {
        return -1;
    }
    TokenValueInt* value =
        next->getId() == TOKEN_NUMBER ? dynamic_cast<TokenValueInt*>(next->getValue()) : nullptr;
    if (value != nullptr) {
        seconds = u32(value->getValue());
        next->setProcessed(1);
    }
    return 0;
}

ArrayList<ParsedObject*>* AdpDiagParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) == -1) {
        return nullptr;
    }
    return buildPerAdapter<AdpDiagParsedObject>(seconds);
}

static ParserFactoryRegistration<AdpDiagParser> registration;
