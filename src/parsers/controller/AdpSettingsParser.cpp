// -AdpSettings Read|Write -f name -aN: one parsed object per adapter entry.
#include "parsers/controller/AdpSettingsParser.h"

#include "cmdline/ParserFactory.h"
#include "parsers/controller/AdpSettingsPo.h"
#include "parsers/ParserUtil.h"

// Reads the settings command, whose Read or Write word picks the operation and whose file option
// names the file. The operation is kept in this object, but the file name is held by ParserUtil,
// whose handler is registered here. For that reason parse asks for the name only after parseTokens
// has succeeded.
AdpSettingsParser::AdpSettingsParser(u16 commandId)
    : LegacyParser(commandId), operation(AdpSettingsPo::OPERATION_READ) {
    addTemplateWord(TOKEN_ADPSETTINGS, "AdpSettings");
    addTemplateWord(TOKEN_ADPSTGREAD, "Read");
    addTemplateWord(TOKEN_ADPSTGWRITE, "Write");
    addTemplateWord(TOKEN_FILE, "f");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_ADPSTGREAD, this, &AdpSettingsParser::handleOperation);
    registerMember(TOKEN_ADPSTGWRITE, this, &AdpSettingsParser::handleOperation);
    registerHandler(TOKEN_FILE, makeFunctor((ParserHandler*)nullptr, &ParserUtil::handleFile));
}

// Serves both words by trying to consume Read first and then Write. The operation changes only
// once a word has been consumed, and -1 is returned when neither matches.
int AdpSettingsParser::handleOperation(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_ADPSTGREAD) == 0) {
        operation = AdpSettingsPo::OPERATION_READ;
        return 0;
    }
    if (consumeToken(tokens, position, TOKEN_ADPSTGWRITE) == 0) {
        operation = AdpSettingsPo::OPERATION_WRITE;
        return 0;
    }
    return -1;
}

ArrayList<ParsedObject*>* AdpSettingsParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) == -1) {
        return nullptr;
    }
    return buildPerAdapter<AdpSettingsPo>(ParserUtil::getFileName(), operation);
}

static ParserFactoryRegistration<AdpSettingsParser> registration;
