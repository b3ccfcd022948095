// -PDRbld: one PdRebuildParsedObject per adapter entry with the operation word's token id.
#include "parsers/drives/PdRbldParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "core/IdList.h"

namespace {

bool isOperationWord(u16 id) {
    return id == TOKEN_START || id == TOKEN_STOP || id == TOKEN_SUSPEND || id == TOKEN_RESUME ||
           id == TOKEN_SHOWPROG || id == TOKEN_PROGDSPLY;
}

} // namespace

PdRbldParser::PdRbldParser() : PdIdListParser(TOKEN_PDRBLD), operation(0) {
    registerMember(TOKEN_PDRBLD, this, &PdRbldParser::handleCommand);
}

// Takes the one operation word of the line; none or two refuse it.
int PdRbldParser::handleCommand(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_PDRBLD) != 0) {
        return -1;
    }
    for (u32 i = u32(position) + 1; i < tokens->size(); ++i) {
        Token* token = tokens->get(i);
        if (token == nullptr || !isOperationWord(token->getId())) {
            continue;
        }
        if (operation != 0) {
            return -1;
        }
        operation = token->getId();
        token->setProcessed(1);
    }
    return operation != 0 ? 0 : -1;
}

ArrayList<ParsedObject*>* PdRbldParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    return buildPerAdapter<PdRebuildParsedObject>(drives, operation);
}

ArrayList<unsigned short>* PdRbldParser::getTokens() {
    return newIdList({TOKEN_PDRBLD}, 1);
}

static ParserFactoryRegistration<PdRbldParser> registration;
