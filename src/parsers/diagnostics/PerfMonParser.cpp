// -PerfMon -Start: one PerfMonParsedObject per adapter entry with the action, the option given and its value.
#include "parsers/diagnostics/PerfMonParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"
#include "parsers/ParserUtil.h"

namespace {

struct ActionWord {
    u16 token;
    u8 action;
};

const ActionWord kActionWords[] = {
    {TOKEN_START, PerfMonParsedObject::ACTION_START},
    {TOKEN_STOP, PerfMonParsedObject::ACTION_STOP},
    {TOKEN_GET_RESULTS, PerfMonParsedObject::ACTION_GET_RESULTS},
};

} // namespace

PerfMonParser::PerfMonParser(u16 commandId)
    : LegacyParser(commandId), action(0), optionCode(PerfMonParsedObject::OPTION_NONE), optionValue(0),
      fileGiven(false) {
    addTemplateWord(commandId, "PerfMon");
    addTemplateWord(TOKEN_START, "Start");
    addTemplateWord(TOKEN_STOP, "Stop");
    addTemplateWord(TOKEN_GET_RESULTS, "GetResults");
    addTemplateWord(TOKEN_INTERVAL, "interval");
    addTemplateWord(TOKEN_FORMAT, "format");
    addTemplateWord(TOKEN_CSV, "csv");
    addTemplateWord(TOKEN_FILE, "f");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    registerMember(TOKEN_FILE, this, &PerfMonParser::handleFile);
    for (const ActionWord& w : kActionWords) {
        registerMember(w.token, this, &PerfMonParser::handleOption);
    }
    registerMember(TOKEN_INTERVAL, this, &PerfMonParser::handleOption);
    registerMember(TOKEN_FORMAT, this, &PerfMonParser::handleOption);
}

int PerfMonParser::handleOption(List<Token*>* tokens, unsigned char position) {
    for (const ActionWord& w : kActionWords) {
        if (consumeToken(tokens, position, w.token) == 0) {
            action = w.action;
            return 0;
        }
    }
    Token* next = tokenAt(tokens, u32(position) + 1);
    if (consumeToken(tokens, position, TOKEN_INTERVAL) == 0) {
        optionCode = PerfMonParsedObject::OPTION_INTERVAL;
        TokenValueInt* value =
            next && next->getId() == TOKEN_NUMBER ? dynamic_cast<TokenValueInt*>(next->getValue()) : nullptr;
        // The whole number is checked: 65537 must not pass as its low 16 bits.
        if (value == nullptr || value->getValue() <= 0 || value->getValue() > MAX_INTERVAL) {
            return -1;
        }
        optionValue = u16(value->getValue());
        next->setProcessed(1);
        return 0;
    }
    if (consumeToken(tokens, position, TOKEN_FORMAT) == 0) {
        optionCode = PerfMonParsedObject::OPTION_FORMAT;
        if (next == nullptr || next->getId() != TOKEN_CSV) {
            return -1;
        }
        optionValue = PerfMonParsedObject::FORMAT_CSV;
        next->setProcessed(1);
        return 0;
    }
    return -1;
}

int PerfMonParser::handleFile(List<Token*>* tokens, unsigned char position) {
    if (ParserUtil::handleFile(tokens, position) != 0) {
        return -1;
    }
    fileGiven = true;
    return 0;
}

ArrayList<ParsedObject*>* PerfMonParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) == -1) {
        return nullptr;
    }
    // The shared file name may be left from an earlier parse.
    const std::string fileName = fileGiven ? ParserUtil::getFileName() : std::string();
    return buildPerAdapter<PerfMonParsedObject>(action, optionCode, optionValue, fileName);
}

ArrayList<unsigned short>* PerfMonParser::getTokens() {
    return newIdList({TOKEN_PERFMON}, 1);
}

static ParserFactoryRegistration<PerfMonParser> registration;
