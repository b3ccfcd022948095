// -AdpFacDefSet -aN: one parsed object per adapter entry.
#include "parsers/controller/AdpFacDefSetParser.h"

#include "cmdline/ParserFactory.h"

AdpFacDefSetParser::AdpFacDefSetParser(u16 commandId)
    : AdapterOnlyParser<AdpFacDefSetPo>(commandId, "AdpFacDefSet") {}

static ParserFactoryRegistration<AdpFacDefSetParser> registration;
