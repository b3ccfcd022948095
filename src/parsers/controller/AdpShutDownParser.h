// -AdpShutDown -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "parsers/AdapterOnlyParser.h"

PLAIN_PARSED_OBJECT(AdpShutDownParsedObject);

class AdpShutDownParser : public AdapterOnlyParser<AdpShutDownParsedObject> {
public:
    explicit AdpShutDownParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPSHUTDOWN); }
    static Parser* create(unsigned short commandId) { return new AdpShutDownParser(commandId); }
};
