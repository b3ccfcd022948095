#include "parsers/drives/PdListParser.h"

#include "cmdline/ParserFactory.h"

PdListParser::PdListParser(u16 commandId)
    : AdapterOnlyParser<PdListParsedObject>(commandId,
                                            commandId == TOKEN_PDLIST ? "PDList" : "GetPreservedCacheList") {}

static ParserFactoryRegistration<PdListParser> registration;
