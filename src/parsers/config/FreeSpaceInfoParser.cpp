// -CfgFreeSpaceinfo -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/config/FreeSpaceInfoParser.h"

#include "cmdline/ParserFactory.h"

FreeSpaceInfoParser::FreeSpaceInfoParser(u16)
    : AdapterOnlyParser<FreeSpaceInfoParsedObject>(TOKEN_ADPFREESPACEINFO, "ADPFREESPACEINFO") {}

static ParserFactoryRegistration<FreeSpaceInfoParser> registration;
