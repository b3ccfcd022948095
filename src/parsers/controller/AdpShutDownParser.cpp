// -AdpShutDown -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/controller/AdpShutDownParser.h"

#include "cmdline/ParserFactory.h"

AdpShutDownParser::AdpShutDownParser(u16 commandId)
    : AdapterOnlyParser<AdpShutDownParsedObject>(commandId, "ADPSHUTDOWN") {}

static ParserFactoryRegistration<AdpShutDownParser> registration;
