// -PDList and -GetPreservedCacheList -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "core/IdList.h"
#include "parsers/AdapterOnlyParser.h"

PLAIN_PARSED_OBJECT(PdListParsedObject);

class PdListParser : public AdapterOnlyParser<PdListParsedObject> {
public:
    explicit PdListParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return newIdList({TOKEN_PDLIST, TOKEN_PRESERVEDCACHELIST}); }
    static Parser* create(unsigned short commandId) { return new PdListParser(commandId); }
};
