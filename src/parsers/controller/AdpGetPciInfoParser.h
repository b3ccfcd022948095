// -AdpGetPciInfo -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "parsers/AdapterOnlyParser.h"

// Connects the PCI information command word with the parsed object type that the AdapterOnlyParser
// template is given, and inherits the parsing from that template.
PLAIN_PARSED_OBJECT(AdpGetPciInfoParsedObject);

class AdpGetPciInfoParser : public AdapterOnlyParser<AdpGetPciInfoParsedObject> {
public:
    explicit AdpGetPciInfoParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPGETPCIINFO); }
    static Parser* create(unsigned short commandId) { return new AdpGetPciInfoParser(commandId); }
};
