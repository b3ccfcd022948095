// -AdpSetVerify -f name -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include "parsers/AdapterOnlyParser.h"

class AdpVerifyParser : public LegacyParser {
public:
    explicit AdpVerifyParser(u16 commandId);
    ~AdpVerifyParser() override {}

    // A line without -f passes: the objects then carry an empty file name.
    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPSETVERIFY); }
    static Parser* create(unsigned short commandId) { return new AdpVerifyParser(commandId); }
};
