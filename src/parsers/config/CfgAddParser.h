// -CfgLdAdd and -CfgEachDskRaid0: one CfgAddParsedObject per adapter entry.
#pragma once

#include "parsers/config/CfgParser.h"

class CfgAddParser : public CfgParser {
public:
    explicit CfgAddParser(u16 commandId);

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;

    int handleHotSpare(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new CfgAddParser(commandId); }
};
