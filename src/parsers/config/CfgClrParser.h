// -CfgClr [-Force] -aN|-a0,1,2|-aALL: one AdpCfgClrParsedObject per adapter entry.
#pragma once

#include "parsers/LegacyParser.h"

class CfgClrParser : public LegacyParser {
public:
    explicit CfgClrParser(u16 commandId);
    ~CfgClrParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleForce(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new CfgClrParser(commandId); }

private:
    u8 force; // 1 with -Force
};
