// -AdpAlILog -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "parsers/AdapterOnlyParser.h"

PLAIN_PARSED_OBJECT(AdpAllInOneLogParsedObject);

class AdpAllInOneLogParser : public AdapterOnlyParser<AdpAllInOneLogParsedObject> {
public:
    explicit AdpAllInOneLogParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPALILOG); }
    static Parser* create(unsigned short commandId) { return new AdpAllInOneLogParser(commandId); }
};
