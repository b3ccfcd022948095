// -PhyErrorCounters -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/phys/PhyErrorCtParser.h"

#include "cmdline/ParserFactory.h"

// Its template names only "-a"; "-aALL" is still served by the base's handler.
PhyErrorCtParser::PhyErrorCtParser(u16 commandId)
    : AdapterOnlyParser<PhyErrCtParsedObject>(commandId, "PhyErrorCount", false) {
    registerOwnCommandWord();
}

static ParserFactoryRegistration<PhyErrorCtParser> registration;
