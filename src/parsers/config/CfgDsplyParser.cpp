// -CfgDsply / -CfgVelotierDsply -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/config/CfgDsplyParser.h"

#include "cmdline/ParserFactory.h"

CfgDsplyParser::CfgDsplyParser(u16 commandId)
    : TwoWordParser<CfgDsplyParsedObject>(commandId, TOKEN_ADPCFGDISP, TOKEN_VELOTIERDSPLY) {
    addTemplateWord(TOKEN_ADPCFGDISP, "CfgDsply");
    addTemplateWord(TOKEN_VELOTIERDSPLY, "CfgVelotierDsply");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerCommandWords();
}

static ParserFactoryRegistration<CfgDsplyParser> registration;
