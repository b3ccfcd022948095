// -CfgDsply / -CfgVelotierDsply -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "parsers/config/CfgDsplyParsedObject.h"
#include "parsers/TwoWordParser.h"

class CfgDsplyParser : public TwoWordParser<CfgDsplyParsedObject> {
public:
    explicit CfgDsplyParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return wordList(TOKEN_ADPCFGDISP, TOKEN_VELOTIERDSPLY); }
    static Parser* create(unsigned short commandId) { return new CfgDsplyParser(commandId); }
};
