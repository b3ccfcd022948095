// -PhyErrorCounters -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "parsers/AdapterOnlyParser.h"

PLAIN_PARSED_OBJECT(PhyErrCtParsedObject);

class PhyErrorCtParser : public AdapterOnlyParser<PhyErrCtParsedObject> {
public:
    explicit PhyErrorCtParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_PHYERRORCOUNTERS); }
    static Parser* create(unsigned short commandId) { return new PhyErrorCtParser(commandId); }
};
