// -AdpCacheFlush -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/controller/AdpCacheFlushParser.h"

#include "cmdline/ParserFactory.h"

AdpCacheFlushParser::AdpCacheFlushParser(u16 commandId)
    : AdapterOnlyParser<AdpCacheFlushParsedObject>(commandId, "AdpCacheFlush") {
    registerOwnCommandWord();
}

static ParserFactoryRegistration<AdpCacheFlushParser> registration;
