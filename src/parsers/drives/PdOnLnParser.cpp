// -PDOnline, -PdMarkMissing and -PdLocate: one PdOnLineParsedObject (command id 35) per adapter entry.
#include "parsers/drives/PdOnLnParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "core/IdList.h"

PdOnLnParser::PdOnLnParser()
    : PdIdListParser(TOKEN_PDONLINE), operation(PdOnLineParsedObject::ONLINE), locateStop(0) {
    for (u16 id : {TOKEN_PDONLINE, TOKEN_PDMARKMISSING, TOKEN_PDGETMISSING, TOKEN_PDLOCATE}) {
        registerMember(id, this, &PdOnLnParser::handleCommand);
    }
}

int PdOnLnParser::handleCommand(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    const u16 id = token ? token->getId() : 0;
    switch (id) {
    case TOKEN_PDONLINE:
        operation = PdOnLineParsedObject::ONLINE;
        break;
    case TOKEN_PDMARKMISSING:
        operation = PdOnLineParsedObject::MARK_MISSING;
        break;
    case TOKEN_PDGETMISSING:
        operation = PdOnLineParsedObject::GET_MISSING;
        break;
    case TOKEN_PDLOCATE:
        operation = PdOnLineParsedObject::LOCATE;
        break;
    default:
        return -1;
    }
    token->setProcessed(1);
    if (id == TOKEN_PDLOCATE) {
        locateStop = 0;
        // -start or -stop (-abort) directly after the command word.
        Token* next = tokenAt(tokens, u32(position) + 1);
        if (next != nullptr && (next->getId() == TOKEN_STOP || next->getId() == TOKEN_START)) {
            locateStop = next->getId() == TOKEN_STOP ? 1 : 0;
            next->setProcessed(1);
        }
    }
    return 0;
}

ArrayList<ParsedObject*>* PdOnLnParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    // Every command word gives command id 35.
    commandId = TOKEN_PDONLINE;
    return buildPerAdapter<PdOnLineParsedObject>(drives, operation, locateStop);
}

ArrayList<unsigned short>* PdOnLnParser::getTokens() {
    return newIdList({TOKEN_PDONLINE, TOKEN_PDMARKMISSING, TOKEN_PDGETMISSING, TOKEN_PDLOCATE}, 4);
}

static ParserFactoryRegistration<PdOnLnParser> registration;
