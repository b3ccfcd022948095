// -AdpGetPciInfo -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/controller/AdpGetPciInfoParser.h"

#include "cmdline/ParserFactory.h"

AdpGetPciInfoParser::AdpGetPciInfoParser(u16 commandId)
    : AdapterOnlyParser<AdpGetPciInfoParsedObject>(commandId, "AdpGetPciInfo") {
    registerOwnCommandWord();
}

static ParserFactoryRegistration<AdpGetPciInfoParser> registration;
