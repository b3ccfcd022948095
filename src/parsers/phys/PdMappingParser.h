// -DirectPdMapping -Enbl|-Dsbl|-Dsply -aN|-a0,1,2|-aALL: one parsed object per adapter entry, carrying
// the action word.
#pragma once

#include "parsers/ActionWordParser.h"
#include "parsers/AdapterOnlyParser.h"

ACTION_PARSED_OBJECT(PdMappingParsedObject);

class PdMappingParser : public ActionWordParser<PdMappingParsedObject> {
public:
    explicit PdMappingParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_DIRECTPDMAPPING); }
    static Parser* create(unsigned short commandId) { return new PdMappingParser(commandId); }
};
