// -AdpCount: one parsed object that addresses no adapter; the loop answers with the controller count.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/LegacyParser.h"

class AdpCountParsedObject : public ParsedObject {
public:
    explicit AdpCountParsedObject(u16 commandId) : ParsedObject(commandId, ADAPTER_NONE) {}
    ~AdpCountParsedObject() override {}

    // The object cannot be copied.
    ParsedObject* clone() override { return nullptr; }
};

class AdpCountParser : public LegacyParser {
public:
    explicit AdpCountParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new AdpCountParser(commandId); }

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleCommandWord(List<Token*>* tokens, unsigned char position);
};
