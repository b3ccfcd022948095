// -CfgLdAdd and -CfgEachDskRaid0: one CfgAddParsedObject per adapter entry.
#include "parsers/config/CfgAddParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"

CfgAddParser::CfgAddParser(u16 commandId) : CfgParser(commandId) {
    registerMember(TOKEN_HOTSPARE, this, &CfgAddParser::handleHotSpare);
    registerMember<CfgParser>(TOKEN_ENBLPI, this, &CfgParser::handleFlag);
    registerMember<CfgParser>(TOKEN_FORCE, this, &CfgParser::handleFlag);
}

ArrayList<unsigned short>* CfgAddParser::getTokens() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(2);
    ids->add(TOKEN_ADPCFGADD);
    ids->add(TOKEN_ADPCFGEACHDSKRAID0);
    return ids;
}

int CfgAddParser::handleHotSpare(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_HOTSPARE) != 0) {
        return -1;
    }
    nextListIsHotSpares = 1;
    return 0;
}

ArrayList<ParsedObject*>* CfgAddParser::parse(List<Token*>* tokens) {
    if (parseTokens(tokens) != 0) {
        return nullptr;
    }
    return buildAddObjects();
}

static ParserFactoryRegistration<CfgAddParser> registration;
