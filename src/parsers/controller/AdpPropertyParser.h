// -AdpSetProp <property> [value...] and -AdpGetProp <property>, each with an adapter selection: one
// AdpPropertyPo per adapter entry. Values are checked against their property's range here.
#pragma once

#include "parsers/LegacyParser.h"

class AdpPropertyParser : public LegacyParser {
public:
    explicit AdpPropertyParser(u16 commandId);
    ~AdpPropertyParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;

    int handleProperty(List<Token*>* tokens, unsigned char position);
    int handlePercent(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new AdpPropertyParser(commandId); }

private:
    int readSetValue(List<Token*>* tokens, u32 position, u32 largest);
    int readPolicyWord(Token* word);
    int readDisableWindow(List<Token*>* tokens, u32 position);
    int readPerfTuning(List<Token*>* tokens, u32 position);

    u16 propertyToken;
    u32 value;
    u8 maxFlushLines;
    u32 numIOsToOrder;
    u8 maxPdLatency;
};
