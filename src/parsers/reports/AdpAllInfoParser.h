// -AdpAllInfo -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "parsers/AdapterOnlyParser.h"

PLAIN_PARSED_OBJECT(AdpAllInfoParsedObject);

class AdpAllInfoParser : public AdapterOnlyParser<AdpAllInfoParsedObject> {
public:
    explicit AdpAllInfoParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPALLINFO); }
    static Parser* create(unsigned short commandId) { return new AdpAllInfoParser(commandId); }
};
