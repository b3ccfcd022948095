// -CfgClr [-Force] -aN|-a0,1,2|-aALL: one AdpCfgClrParsedObject per adapter entry.
#include "parsers/config/CfgClrParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"
#include "parsers/config/AdpCfgClrParsedObject.h"

CfgClrParser::CfgClrParser(u16 commandId) : LegacyParser(commandId), force(0) {
    addTemplateWord(TOKEN_ADPCFGCLR, "CfgClr");
    addTemplateWord(TOKEN_FORCE, "Force");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_FORCE, this, &CfgClrParser::handleForce);
}

int CfgClrParser::handleForce(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_FORCE) != 0) {
        return -1;
    }
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* CfgClrParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    return buildPerAdapter<AdpCfgClrParsedObject>(force);
}

ArrayList<unsigned short>* CfgClrParser::getTokens() {
    return newIdList({TOKEN_ADPCFGCLR});
}

static ParserFactoryRegistration<CfgClrParser> registration;
