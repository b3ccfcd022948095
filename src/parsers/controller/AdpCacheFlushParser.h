// -AdpCacheFlush -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "parsers/AdapterOnlyParser.h"

// Ties the cache flush command word to a parsed object type and leaves the parsing itself to the
// AdapterOnlyParser template, which receives that type.
PLAIN_PARSED_OBJECT(AdpCacheFlushParsedObject);

class AdpCacheFlushParser : public AdapterOnlyParser<AdpCacheFlushParsedObject> {
public:
    explicit AdpCacheFlushParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPCACHEFLUSH); }
    static Parser* create(unsigned short commandId) { return new AdpCacheFlushParser(commandId); }
};
