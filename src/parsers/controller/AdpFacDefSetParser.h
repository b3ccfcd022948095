// -AdpFacDefSet -aN: one parsed object per adapter entry.
#pragma once

#include "parsers/AdapterOnlyParser.h"

// Binds the factory default command word to its parsed object type, with the parsing inherited
// from the AdapterOnlyParser template that takes that type.
PLAIN_PARSED_OBJECT(AdpFacDefSetPo);

class AdpFacDefSetParser : public AdapterOnlyParser<AdpFacDefSetPo> {
public:
    explicit AdpFacDefSetParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPFACDEFSET); }
    static Parser* create(unsigned short commandId) { return new AdpFacDefSetParser(commandId); }
};
