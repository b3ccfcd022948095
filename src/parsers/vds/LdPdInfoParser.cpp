// -LdPdInfo -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/vds/LdPdInfoParser.h"

#include "cmdline/ParserFactory.h"

LdPdInfoParser::LdPdInfoParser(u16) : AdapterOnlyParser<LdPdInfoParsedObject>(TOKEN_LDPDINFO, "LDPDINFO") {}

static ParserFactoryRegistration<LdPdInfoParser> registration;
