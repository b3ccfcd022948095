// -AdpAEC: start (with -NumEvents n), stop, disable, -captureMode -Full|-Continuous, get (with -f name),
// show, and -filter / -clear mask -group n; one parsed object per adapter entry.
#pragma once

#include "parsers/AdapterOnlyParser.h"

class AdAECParser : public LegacyParser {
public:
    // The capture file when no -f name is given.
    static const char* const kDefaultFile;

    explicit AdAECParser(u16 commandId);
    ~AdAECParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleAction(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPAEC); }
    static Parser* create(unsigned short commandId) { return new AdAECParser(commandId); }

private:
    // The value of the number token after the position, which is consumed: 0, or -1 without one.
    static int takeNumber(List<Token*>* tokens, u32 position, i64* out);

    u8 action;
    u32 numEvents;
    u8 captureMode;
    u32 filterMask;
    u8 group;
    u8 fileFlag;
};
