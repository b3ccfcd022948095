// -v [-aN|-a0,1,2] and the legacy help words (-help|-h|?) with their optional topic.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"
#include "parsers/LegacyParser.h"

class AppVersionParsedObject : public ParsedObject {
public:
    AppVersionParsedObject(u16 commandId, const std::string& helpTopic, u8 adapter)
        : ParsedObject(commandId, adapter), helpTopic(helpTopic) {}
    ~AppVersionParsedObject() override {}

    // The object cannot be copied.
    ParsedObject* clone() override { return nullptr; }
    std::string getHelpTopic() const { return helpTopic; }

private:
    std::string helpTopic;
};

class AppVersionParser : public LegacyParser {
public:
    explicit AppVersionParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new AppVersionParser(commandId); }

    // Never null.
    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleCommandWord(List<Token*>* tokens, unsigned char position);

private:
    std::string helpTopic;
};
