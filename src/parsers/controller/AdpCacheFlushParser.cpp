#include "parsers/controller/AdpCacheFlushParser.h"

#include "cmdline/ParserFactory.h"

AdpCacheFlushParser::AdpCacheFlushParser(u16 commandId)
    : AdapterOnlyParser<AdpCacheFlushParsedObject>(commandId, "AdpCacheFlush") {
    registerOwnCommandWord();
}

static ParserFactoryRegistration<AdpCacheFlushParser> registration;
