// -PdPrpRmv: one PdPrpRmvParsedObject per adapter entry, all sharing one drive list.
#include "parsers/drives/PdPrpRmvParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"
#include "parsers/drives/PdPrpRmvParsedObject.h"

PdPrpRmvParser::PdPrpRmvParser(u16 commandId) : SharedPdListParser(commandId), undo(0) {
    registerMember(TOKEN_UNDO, this, &PdPrpRmvParser::handleUndo);
}

int PdPrpRmvParser::handleUndo(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_UNDO) != 0) {
        return -1;
    }
    undo = 1;
    return 0;
}

ArrayList<ParsedObject*>* PdPrpRmvParser::parse(List<Token*>* tokens) {
    return parseSharing<PdPrpRmvParsedObject>(tokens, undo);
}

ArrayList<unsigned short>* PdPrpRmvParser::getTokens() {
    return newIdList({TOKEN_PDPRPRMV}, 1);
}

static ParserFactoryRegistration<PdPrpRmvParser> registration;
