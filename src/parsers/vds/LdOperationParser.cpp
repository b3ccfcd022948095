// -LDCC, -LDInit and -LDBI: one LdOperationParsedObject per adapter entry.
#include "parsers/vds/LdOperationParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"

namespace {

// An operation word and the commands that take it.
struct OperationWord {
    u16 token;
    bool checkAndInit; // -LDCC and -LDInit
    bool backgroundInit; // -LDBI
};

const OperationWord kOperationWords[] = {
    {TOKEN_SUSPEND, true, true},   {TOKEN_START, true, false},    {TOKEN_STOP, true, true},
    {TOKEN_RESUME, true, true},    {TOKEN_ENABLE, false, true},   {TOKEN_DISABLE, false, true},
    {TOKEN_SHOWPROG, true, true},  {TOKEN_PROGDSPLY, true, true}, {TOKEN_GETSETTING, false, true},
};

} // namespace

LdOperationParser::LdOperationParser(u16 commandId)
    : LdObjectsParser(commandId), operation(0), full(0), force(0) {
    addTemplateWord(TOKEN_LDINIT, "LDInit");
    addTemplateWord(TOKEN_LDCC, "LDCC");
    addTemplateWord(TOKEN_START, "Start");
    addTemplateWord(TOKEN_STOP, "Abort");
    addTemplateWord(TOKEN_SUSPEND, "Suspend");
    addTemplateWord(TOKEN_RESUME, "Resume");
    addTemplateWord(TOKEN_SHOWPROG, "ShowProg");
    addTemplateWord(TOKEN_PROGDSPLY, "ProgDsply");
    addTemplateWord(TOKEN_LOGICAL_DRIVE, "L");
    addTemplateWord(TOKEN_ALL_LOGICAL_DRIVE, "LAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    registerMember(TOKEN_LDCC, this, &LdOperationParser::handleOperation);
    registerMember(TOKEN_LDINIT, this, &LdOperationParser::handleOperation);
    registerMember(TOKEN_LDBI, this, &LdOperationParser::handleOperation);
    registerMember(TOKEN_FULL, this, &LdOperationParser::handleFull);
    registerMember(TOKEN_FORCE, this, &LdOperationParser::handleForce);
}

bool LdOperationParser::acceptsOperation(u16 command, u16 word) {
    for (const OperationWord& w : kOperationWords) {
        if (w.token == word) {
            return command == TOKEN_LDBI ? w.backgroundInit : w.checkAndInit;
        }
    }
    return false;
}

int LdOperationParser::handleOperation(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    const u16 id = token ? token->getId() : 0;
    if (id != TOKEN_LDCC && id != TOKEN_LDINIT && id != TOKEN_LDBI) {
        return -1;
    }
    token->setProcessed(1);
    // Words the command does not take are left to the handlers after this one.
    for (u32 i = u32(position) + 1; i < tokens->size(); ++i) {
        Token* word = tokens->get(i);
        if (word == nullptr || !acceptsOperation(id, word->getId())) {
            continue;
        }
        if (operation != 0) {
            return -1;
        }
        word->setProcessed(1);
        operation = word->getId();
    }
    return operation != 0 ? 0 : -1;
}

int LdOperationParser::handleFull(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_FULL) != 0) {
        return -1;
    }
    full = 1;
    return 0;
}

int LdOperationParser::handleForce(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_FORCE) != 0) {
        return -1;
    }
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* LdOperationParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0 || ldList.size() == 0) {
        return nullptr;
    }
    return buildPerAdapter<LdOperationParsedObject>(&ldList, operation, full, force);
}

ArrayList<unsigned short>* LdOperationParser::getTokens() {
    return newIdList({TOKEN_LDCC, TOKEN_LDINIT, TOKEN_LDBI}, 3);
}

static ParserFactoryRegistration<LdOperationParser> registration;
