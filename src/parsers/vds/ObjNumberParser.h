// -LDGetNum / -PDGetNum -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "parsers/vds/ObjNumberParsedObject.h"
#include "parsers/TwoWordParser.h"

class ObjNumberParser : public TwoWordParser<ObjNumberParsedObject> {
public:
    explicit ObjNumberParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return wordList(TOKEN_LDNUMBER, TOKEN_PDNUMBER); }
    static Parser* create(unsigned short commandId) { return new ObjNumberParser(commandId); }
};
