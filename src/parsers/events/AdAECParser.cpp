// -AdpAEC: start (with -NumEvents n), stop, disable, -captureMode -Full|-Continuous, get (with -f name).
#include "parsers/events/AdAECParser.h"

#include "cmdline/ParserFactory.h"
#include "parsers/events/AdAECPo.h"
#include "parsers/ParserUtil.h"

const char* const AdAECParser::kDefaultFile = "QRAEC.dat";

namespace {

struct ActionWord {
    u16 token;
    u8 action;
};

const ActionWord kActions[] = {
    {TOKEN_START, AdAECPo::ACTION_START},         {TOKEN_STOP, AdAECPo::ACTION_STOP},
    {TOKEN_DISABLE, AdAECPo::ACTION_DISABLE},     {TOKEN_CAPTURE_MODE, AdAECPo::ACTION_CAPTURE_MODE},
    {TOKEN_SHOW, AdAECPo::ACTION_SHOW},           {TOKEN_GET, AdAECPo::ACTION_GET},
    {TOKEN_FILTER, AdAECPo::ACTION_FILTER},       {TOKEN_CLEAR, AdAECPo::ACTION_CLEAR},
};

} // namespace

AdAECParser::AdAECParser(u16 commandId)
    : LegacyParser(commandId), action(0), numEvents(0), captureMode(AdAECPo::MODE_CONTINUOUS), filterMask(0),
      group(0), fileFlag(0) {
    addTemplateWord(TOKEN_ADPAEC, "AdpAEC");
    addTemplateWord(TOKEN_START, "start");
    addTemplateWord(TOKEN_STOP, "stop");
    addTemplateWord(TOKEN_DISABLE, "disable");
    addTemplateWord(TOKEN_CAPTURE_MODE, "captureMode");
    addTemplateWord(TOKEN_SHOW, "show");
    addTemplateWord(TOKEN_GET, "get");
    addTemplateWord(TOKEN_FILTER, "filter");
    addTemplateWord(TOKEN_CLEAR, "clear");
    addTemplateWord(TOKEN_FILE, "f");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    for (const ActionWord& word : kActions) {
        registerMember(word.token, this, &AdAECParser::handleAction);
    }
    registerHandler(TOKEN_FILE, makeFunctor((ParserHandler*)nullptr, &ParserUtil::handleFile));
}

int AdAECParser::takeNumber(List<Token*>* tokens, u32 position, i64* out) {
    Token* number = tokenAt(tokens, position);
    if (!number || number->getId() != TOKEN_NUMBER) {
        return -1;
    }
    number->setProcessed(1);
    TokenValueInt* value = dynamic_cast<TokenValueInt*>(number->getValue());
    // Digits the token could not carry would reach the controller as another number.
    if (!value || !value->isExact()) {
        return -1;
    }
    *out = value->getValue();
    return 0;
}

int AdAECParser::handleAction(List<Token*>* tokens, unsigned char position) {
    const ActionWord* word = nullptr;
    for (const ActionWord& candidate : kActions) {
        if (consumeToken(tokens, position, candidate.token) == 0) {
            word = &candidate;
            break;
        }
    }
    if (!word) {
        return -1;
    }
    action = word->action;
    const u32 next = u32(position) + 1;
    Token* following = tokenAt(tokens, next);
    i64 number = 0;
    switch (action) {
    case AdAECPo::ACTION_START:
        if (!following) {
            return -1;
        }
        if (following->getId() == TOKEN_ADAPTER || following->getId() == TOKEN_ALL_ADAPTER) {
            return 0;
        }
        if (consumeToken(tokens, u8(next), TOKEN_NUM_EVENTS) != 0 || takeNumber(tokens, next + 1, &number) != 0) {
            return -1;
        }
        numEvents = static_cast<u32>(number);
        return 0;
    case AdAECPo::ACTION_GET:
        if (!following) {
            return -1;
        }
        // "-f" and its name are left for the file handler.
        if (following->getId() == TOKEN_FILE) {
            fileFlag = 1;
        }
        return 0;
    case AdAECPo::ACTION_CAPTURE_MODE:
        if (consumeToken(tokens, u8(next), TOKEN_CONTINUOUS) == 0) {
            captureMode = AdAECPo::MODE_CONTINUOUS;
            return 0;
        }
        if (consumeToken(tokens, u8(next), TOKEN_FULL) == 0) {
            captureMode = AdAECPo::MODE_FULL;
            return 0;
        }
        return -1;
    case AdAECPo::ACTION_FILTER:
    case AdAECPo::ACTION_CLEAR:
        if (takeNumber(tokens, next, &number) != 0) {
            return -1;
        }
        filterMask = static_cast<u32>(number);
        if (consumeToken(tokens, u8(next + 1), TOKEN_GROUP) != 0 || takeNumber(tokens, next + 2, &number) != 0) {
            return -1;
        }
        group = static_cast<u8>(number);
        return 0;
    default:
        return 0;
    }
}

ArrayList<ParsedObject*>* AdAECParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) == -1) {
        return nullptr;
    }
    const std::string fileName = fileFlag ? ParserUtil::getFileName() : std::string(kDefaultFile);
    return buildPerAdapter<AdAECPo>(action, numEvents, captureMode, filterMask, group, fileName);
}

static ParserFactoryRegistration<AdAECParser> registration;
