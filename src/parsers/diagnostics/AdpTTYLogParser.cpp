// -FwTermLog: one AdpTTYLogPo per adapter entry with the action number.
#include "parsers/diagnostics/AdpTTYLogParser.h"

#include "cmdline/ParserFactory.h"

namespace {

struct ActionWord {
    u16 token;
    u8 action;
};

// In the order the handler is registered for them.
const ActionWord kActionWords[] = {
    {TOKEN_CLEAR, TERMLOG_CLEAR},
    {TOKEN_BBUON, TERMLOG_BBU_ON},
    {TOKEN_BBUOFF, TERMLOG_BBU_OFF},
    {TOKEN_BBUGET, TERMLOG_BBU_GET},
    {TOKEN_BBUOFF_TEMP, TERMLOG_BBU_OFF_TEMP},
};

} // namespace

AdpTTYLogParser::AdpTTYLogParser(u16 commandId) : LegacyParser(commandId), action(TERMLOG_NONE) {
    addTemplateWord(commandId, "FwTermLog");
    addTemplateWord(TOKEN_BBUOFF, "BBUoff");
    addTemplateWord(TOKEN_BBUOFF_TEMP, "BBUoffTemp");
    addTemplateWord(TOKEN_BBUON, "BBUon");
    addTemplateWord(TOKEN_BBUGET, "BBUGet");
    addTemplateWord(TOKEN_DISPLAY, "Dsply");
    addTemplateWord(TOKEN_CLEAR, "Clear");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    for (const ActionWord& w : kActionWords) {
        registerMember(w.token, this, &AdpTTYLogParser::handleAction);
    }
    registerMember(TOKEN_DISPLAY, this, &AdpTTYLogParser::handleDisplay);
}

int AdpTTYLogParser::handleAction(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    for (const ActionWord& w : kActionWords) {
        if (token && token->getId() == w.token) {
            token->setProcessed(1);
            action = w.action;
            return 0;
        }
    }
    return -1;
}

int AdpTTYLogParser::handleDisplay(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_DISPLAY) != 0) {
        return -1;
    }
    action = TERMLOG_DISPLAY;
    return 0;
}

ArrayList<ParsedObject*>* AdpTTYLogParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) == -1 || action == TERMLOG_NONE) {
        return nullptr;
    }
    return buildPerAdapter<AdpTTYLogPo>(action);
}

static ParserFactoryRegistration<AdpTTYLogParser> registration;
