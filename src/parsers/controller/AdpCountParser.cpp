// -AdpCount: one parsed object that addresses no adapter; the loop answers with the controller count.
#include "parsers/controller/AdpCountParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "parsers/AdapterOnlyParser.h"

// Recognises the adapter count command and answers with a list holding a single object. Its
// handler just consumes the command word, and no adapter selection is read, because the object's
// constructor fills in ADAPTER_NONE itself.
AdpCountParser::AdpCountParser(u16 commandId) : LegacyParser(commandId) {
    registerMember(TOKEN_ADPCOUNT, this, &AdpCountParser::handleCommandWord);
}

ArrayList<unsigned short>* AdpCountParser::getTokens() {
    return singleTokenList(TOKEN_ADPCOUNT);
}

int AdpCountParser::handleCommandWord(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_ADPCOUNT);
}

ArrayList<ParsedObject*>* AdpCountParser::parse(List<Token*>* tokens) {
    if (parseTokens(tokens) == -1) {
        return nullptr;
    }
    // Built directly rather than with buildPerAdapter, which the per-adapter commands use.
    ArrayList<ParsedObject*>* objects = new ArrayList<ParsedObject*>(1);
    if (objects) {
        objects->add(new AdpCountParsedObject(commandId));
    }
    return objects;
}

static ParserFactoryRegistration<AdpCountParser> registration;
