// -CfgForeign -Scan | -Dsply [x] | -Preview [x] | -Import [x] | -Clear [x] [-SecurityKey k | -Passphrase p]
// -aN|-a0,1,2|-aALL: one ForeignCfgParsedObject per adapter entry.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"
#include "core/Selectors.h"
#include "parsers/LegacyParser.h"

class ForeignCfgParsedObject : public ParsedObject {
public:
    enum : u8 { KEY_NONE = 0, KEY_PASSPHRASE = 1, KEY_SECURITY = 2 };
    // No configuration named: all of them. A typed number, whole, names one configuration.
    static constexpr int kAllConfigs = -1;

    ForeignCfgParsedObject(u16 commandId, u16 action, int index, const std::string& key, u8 keyType,
                           u8 adapter)
        : ParsedObject(commandId, adapter), keyType(keyType), action(action), index(index), key(key) {}
    ~ForeignCfgParsedObject() override {}

    ParsedObject* clone() override {
        return new ForeignCfgParsedObject(getCommandId(), action, index, key, keyType, getAdapter());
    }
    // The action word's token id.
    u16 getAction() const { return action; }
    // The foreign configuration named, kAllConfigs when none was.
    int getIndex() const { return index; }
    std::string getSecurityKey() const { return key; }

    u8 keyType; // KEY_NONE, KEY_PASSPHRASE or KEY_SECURITY

private:
    u16 action;
    int index;
    std::string key; // as typed; never printed
};

class ForeignCfgParser : public LegacyParser {
public:
    explicit ForeignCfgParser(u16 commandId);
    ~ForeignCfgParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleAction(List<Token*>* tokens, unsigned char position);
    int handleKey(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new ForeignCfgParser(commandId); }

private:
    u16 action;
    int index;
    std::string key;
    u8 keyType;
};
