// -CfgFreeSpaceinfo -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "parsers/AdapterOnlyParser.h"
#include "parsers/config/FreeSpaceInfoParsedObject.h"

class FreeSpaceInfoParser : public AdapterOnlyParser<FreeSpaceInfoParsedObject> {
public:
    // The objects carry TOKEN_ADPFREESPACEINFO whatever id the parser is created for.
    explicit FreeSpaceInfoParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPFREESPACEINFO); }
    static Parser* create(unsigned short commandId) { return new FreeSpaceInfoParser(commandId); }
};
