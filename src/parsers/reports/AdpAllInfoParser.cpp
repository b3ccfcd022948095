// -AdpAllInfo -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/reports/AdpAllInfoParser.h"

#include "cmdline/ParserFactory.h"

AdpAllInfoParser::AdpAllInfoParser(u16 commandId)
    : AdapterOnlyParser<AdpAllInfoParsedObject>(commandId, "AdpAllInfo") {
    registerOwnCommandWord();
}

static ParserFactoryRegistration<AdpAllInfoParser> registration;
