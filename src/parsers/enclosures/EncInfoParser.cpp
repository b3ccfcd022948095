// -EncInfo / -EncStatus -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/enclosures/EncInfoParser.h"

#include "cmdline/ParserFactory.h"

EncInfoParser::EncInfoParser(u16 commandId)
    : TwoWordParser<EncInfoParsedObject>(commandId, TOKEN_ENCINFO, TOKEN_ENCSTATUS) {
    addTemplateWord(TOKEN_ENCINFO, "EncInfo");
    addTemplateWord(TOKEN_ENCSTATUS, "EncStatus");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    registerCommandWords();
}

static ParserFactoryRegistration<EncInfoParser> registration;
