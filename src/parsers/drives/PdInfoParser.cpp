// -pdInfo: one PdInfoParsedObject per adapter entry, all sharing one drive list.
#include "parsers/drives/PdInfoParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "parsers/drives/PdInfoParsedObject.h"

PdInfoParser::PdInfoParser(u16 commandId) : SharedPdListParser(commandId) {
    registerMember(TOKEN_PDINFO, this, &PdInfoParser::handlePdInfo);
}

int PdInfoParser::handlePdInfo(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_PDINFO);
}

ArrayList<ParsedObject*>* PdInfoParser::parse(List<Token*>* tokens) {
    return parseSharing<PdInfoParsedObject>(tokens);
}

ArrayList<unsigned short>* PdInfoParser::getTokens() {
    return newIdList({TOKEN_PDINFO}, 1);
}

static ParserFactoryRegistration<PdInfoParser> registration;
