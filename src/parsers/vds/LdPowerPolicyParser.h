// -LDSetPowerPolicy -Default|-Automatic|-None|-Maximum|-MaximumWithoutCaching -Lx|-L0,1,2|-Lall -aN: one
// LdPowerPolicyParsedObject per adapter entry, carrying the policy word's token id (0 when none).
#pragma once

#include "parsers/LdObjectsParser.h"
#include "parsers/LdParsedObject.h"

class LdPowerPolicyParsedObject : public LdParsedObject {
public:
    LdPowerPolicyParsedObject(u16 commandId, SelectionList* ldList, u16 policy, u8 adapter)
        : LdParsedObject(commandId, ldList, adapter), policy(policy) {}
    ~LdPowerPolicyParsedObject() override {}

    ParsedObject* clone() override {
        return new LdPowerPolicyParsedObject(getCommandId(), getLdList(), policy, getAdapter());
    }
    u16 getPowerPolicy() const { return policy; }

private:
    u16 policy;
};

class LdPowerPolicyParser : public LdObjectsParser {
public:
    explicit LdPowerPolicyParser(u16 commandId);
    ~LdPowerPolicyParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    // One policy word; a second one fails the parse.
    int handlePolicy(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new LdPowerPolicyParser(commandId); }

private:
    u16 policy;
};
