// -PDClear: one PdClrParsedObject per adapter entry, all sharing one drive list.
#include "parsers/drives/PdClearParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"
#include "parsers/drives/PdClrParsedObject.h"

namespace {

struct ActionWord {
    u16 token;
    u8 action;
};

const ActionWord kActionWords[] = {
    {TOKEN_START, PdClrParsedObject::START},
    {TOKEN_STOP, PdClrParsedObject::STOP},
    {TOKEN_PROGDSPLY, PdClrParsedObject::PROGRESS_DISPLAY},
    {TOKEN_SHOWPROG, PdClrParsedObject::SHOW_PROGRESS},
};

} // namespace

PdClearParser::PdClearParser(u16 commandId)
    : SharedPdListParser(commandId), action(PdClrParsedObject::NO_ACTION) {
    for (const ActionWord& word : kActionWords) {
        registerMember(word.token, this, &PdClearParser::handleAction);
    }
}

int PdClearParser::handleAction(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    for (const ActionWord& word : kActionWords) {
        if (token != nullptr && token->getId() == word.token) {
            action = word.action;
            token->setProcessed(1);
            return 0;
        }
    }
    return -1;
}

ArrayList<ParsedObject*>* PdClearParser::parse(List<Token*>* tokens) {
    return parseSharing<PdClrParsedObject>(tokens, action);
}

ArrayList<unsigned short>* PdClearParser::getTokens() {
    return newIdList({TOKEN_PDCLEAR}, 1);
}

static ParserFactoryRegistration<PdClearParser> registration;
