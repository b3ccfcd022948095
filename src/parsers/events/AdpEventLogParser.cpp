// -AdpEventLog: one parsed object per adapter entry with the action, the class words and the file.
#include "parsers/events/AdpEventLogParser.h"

#include <vector>

#include "cmdline/ParserFactory.h"
#include "parsers/events/AdpEventLogPo.h"
#include "parsers/ParserUtil.h"

namespace {

struct OperationWord {
    u16 token;
    bool isClass; // a class word adds its bit; an operation word sets the operation
    u8 value;
};

const OperationWord kWords[] = {
    {TOKEN_CLEAR, false, AdpEventLogPo::OPERATION_CLEAR},
    {TOKEN_GETSINCEREBOOT, false, AdpEventLogPo::OPERATION_SINCE_REBOOT},
    {TOKEN_GETSINCESHUTDOWN, false, AdpEventLogPo::OPERATION_SINCE_SHUTDOWN},
    {TOKEN_GETEVENTLOGINFO, false, AdpEventLogPo::OPERATION_LOG_INFO},
    {TOKEN_GETEVENTS, false, AdpEventLogPo::OPERATION_EVENTS},
    {TOKEN_INCLUDEDELETED, false, AdpEventLogPo::OPERATION_INCLUDE_DELETED},
    {TOKEN_GETLATEST, false, AdpEventLogPo::OPERATION_LATEST},
    {TOKEN_GETCCINCON, false, AdpEventLogPo::OPERATION_CC_INCONSISTENCIES},
    {TOKEN_PRINFO, true, AdpEventLogPo::CLASS_INFO},
    {TOKEN_EVENT_WARNING, true, AdpEventLogPo::CLASS_WARNING},
    {TOKEN_EVENT_CRITICAL, true, AdpEventLogPo::CLASS_CRITICAL},
    {TOKEN_EVENT_FATAL, true, AdpEventLogPo::CLASS_FATAL},
};

} // namespace

AdpEventLogParser::AdpEventLogParser(u16 commandId)
    : LdObjectsParser(commandId), operation(AdpEventLogPo::OPERATION_EVENTS), classFilter(0), eventCount(0) {
    addTemplateWord(TOKEN_ADPEVENTLOG, "AdpEventLog");
    addTemplateWord(TOKEN_CLEAR, "Clear");
    addTemplateWord(TOKEN_GETSINCEREBOOT, "getSinceReboot");
    addTemplateWord(TOKEN_GETSINCESHUTDOWN, "getSinceShutdown");
    addTemplateWord(TOKEN_GETEVENTLOGINFO, "getEventLogInfo");
    addTemplateWord(TOKEN_GETEVENTS, "getEvents");
    addTemplateWord(TOKEN_INCLUDEDELETED, "includeDeleted");
    addTemplateWord(TOKEN_GETLATEST, "getLatest");
    addTemplateWord(TOKEN_FILE, "f");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    for (const OperationWord& word : kWords) {
        registerMember(word.token, this, &AdpEventLogParser::handleOperation);
    }
    registerMember(TOKEN_FILE, this, &AdpEventLogParser::handleFile);
}

int AdpEventLogParser::handleOperation(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (!token) {
        return -1;
    }
    for (const OperationWord& word : kWords) {
        if (consumeToken(tokens, position, word.token) != 0) {
            continue;
        }
        if (word.isClass) {
            classFilter |= word.value;
            return 0;
        }
        operation = word.value;
        if (word.token != TOKEN_GETLATEST) {
            return 0;
        }
        Token* number = tokenAt(tokens, u32(position) + 1);
        TokenValueInt* value = number && number->getId() == TOKEN_NUMBER
                                   ? dynamic_cast<TokenValueInt*>(number->getValue())
                                   : nullptr;
        if (!value) {
            return -1;
        }
        eventCount = static_cast<u16>(value->getValue());
        number->setProcessed(1);
        return 0;
    }
    return -1;
}

int AdpEventLogParser::handleFile(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeFileWord(tokens, position, &fileName);
}

ArrayList<ParsedObject*>* AdpEventLogParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) == -1) {
        return nullptr;
    }
    std::vector<u8> lds;
    for (u32 i = 0; i < ldList.size(); ++i) {
        lds.push_back(ldList.get(i));
    }
    ArrayList<ParsedObject*>* objects = new ArrayList<ParsedObject*>(adapterList.size());
    for (u32 i = 0; i < adapterList.size(); ++i) {
        // Every adapter after the first appends to the same file.
        const u8 append = i == 0 ? 0 : 1;
        objects->add(new AdpEventLogPo(commandId, fileName, operation, classFilter, eventCount, lds,
                                       ldList.startsWithAll(), append, adapterList.get(i)));
    }
    return objects;
}

static ParserFactoryRegistration<AdpEventLogParser> registration;
