#include "parsers/controller/AdpGetPciInfoParser.h"

#include "cmdline/ParserFactory.h"

AdpGetPciInfoParser::AdpGetPciInfoParser(u16 commandId)
    : AdapterOnlyParser<AdpGetPciInfoParsedObject>(commandId, "AdpGetPciInfo") {
    registerOwnCommandWord();
}

static ParserFactoryRegistration<AdpGetPciInfoParser> registration;
