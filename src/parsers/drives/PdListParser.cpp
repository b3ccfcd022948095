// -PDList and -GetPreservedCacheList -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/drives/PdListParser.h"

#include "cmdline/ParserFactory.h"

PdListParser::PdListParser(u16 commandId)
    : AdapterOnlyParser<PdListParsedObject>(commandId,
                                            commandId == TOKEN_PDLIST ? "PDList" : "GetPreservedCacheList") {}

static ParserFactoryRegistration<PdListParser> registration;
