// -EncInfo / -EncStatus -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "parsers/enclosures/EncInfoParsedObject.h"
#include "parsers/TwoWordParser.h"

class EncInfoParser : public TwoWordParser<EncInfoParsedObject> {
public:
    explicit EncInfoParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return wordList(TOKEN_ENCINFO, TOKEN_ENCSTATUS); }
    static Parser* create(unsigned short commandId) { return new EncInfoParser(commandId); }
};
