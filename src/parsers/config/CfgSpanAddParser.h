// -CfgSpanAdd: one spanned virtual drive from two or more arrays; one CfgAddParsedObject per adapter entry.
#pragma once

#include "parsers/config/CfgParser.h"

class CfgSpanAddParser : public CfgParser {
public:
    explicit CfgSpanAddParser(u16 commandId);

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;

    int handleArray(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new CfgSpanAddParser(commandId); }
};
