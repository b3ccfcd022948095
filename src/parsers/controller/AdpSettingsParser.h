// -AdpSettings Read|Write -f name -aN: one parsed object per adapter entry.
#pragma once

#include "parsers/AdapterOnlyParser.h"

class AdpSettingsParser : public LegacyParser {
public:
    explicit AdpSettingsParser(u16 commandId);
    ~AdpSettingsParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleOperation(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPSETTINGS); }
    static Parser* create(unsigned short commandId) { return new AdpSettingsParser(commandId); }

private:
    u8 operation; // 0 Read, 1 Write; the grammar always gives one of them
};
