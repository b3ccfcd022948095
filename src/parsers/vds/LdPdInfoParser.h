// -LdPdInfo -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "parsers/AdapterOnlyParser.h"
#include "parsers/vds/LdPdInfoParsedObject.h"

class LdPdInfoParser : public AdapterOnlyParser<LdPdInfoParsedObject> {
public:
    // The objects carry TOKEN_LDPDINFO whatever id the parser is created for.
    explicit LdPdInfoParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_LDPDINFO); }
    static Parser* create(unsigned short commandId) { return new LdPdInfoParser(commandId); }
};
