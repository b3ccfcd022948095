#include "parsers/vds/LdPdInfoParser.h"

#include "cmdline/ParserFactory.h"

LdPdInfoParser::LdPdInfoParser(u16) : AdapterOnlyParser<LdPdInfoParsedObject>(TOKEN_LDPDINFO, "LDPDINFO") {}

static ParserFactoryRegistration<LdPdInfoParser> registration;
