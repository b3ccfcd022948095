// -AdpAlILog -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/reports/AdpAllInOneLogParser.h"

#include "cmdline/ParserFactory.h"

AdpAllInOneLogParser::AdpAllInOneLogParser(u16 commandId)
    : AdapterOnlyParser<AdpAllInOneLogParsedObject>(commandId, "AdpAlILog") {
    registerOwnCommandWord();
}

static ParserFactoryRegistration<AdpAllInOneLogParser> registration;
