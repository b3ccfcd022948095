// -LDGetNum / -PDGetNum -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/vds/ObjNumberParser.h"

#include "cmdline/ParserFactory.h"

ObjNumberParser::ObjNumberParser(u16 commandId)
    : TwoWordParser<ObjNumberParsedObject>(commandId, TOKEN_LDNUMBER, TOKEN_PDNUMBER) {
    addTemplateWord(TOKEN_LDNUMBER, "LDGetNum");
    addTemplateWord(TOKEN_PDNUMBER, "PDGetNum");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    registerCommandWords();
}

static ParserFactoryRegistration<ObjNumberParser> registration;
