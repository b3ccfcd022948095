// -AdpDiag [val] -aN|-a0,1,2|-aALL: one AdpDiagParsedObject per adapter entry with the diagnostic's run
// time in seconds (20 without a number; the processor refuses more than 180).
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/AdapterOnlyParser.h"

class AdpDiagParsedObject : public ParsedObject {
public:
    AdpDiagParsedObject(u16 commandId, u32 seconds, u8 adapter)
        : ParsedObject(commandId, adapter), seconds(seconds) {}
    ~AdpDiagParsedObject() override {}

    ParsedObject* clone() override { return new AdpDiagParsedObject(getCommandId(), seconds, getAdapter()); }
    u32 getTime() const { return seconds; }

private:
    u32 seconds;
};

class AdpDiagParser : public LegacyParser {
public:
    enum : u32 { DEFAULT_SECONDS = 20 };

    explicit AdpDiagParser(u16 commandId);
    ~AdpDiagParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    // The command word and the number that may follow it.
    int handleCommandWord(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPDIAG); }
    static Parser* create(unsigned short commandId) { return new AdpDiagParser(commandId); }

private:
    u32 seconds;
};
