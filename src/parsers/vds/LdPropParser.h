// -LDGetProp -Cache|-Access|-Name|-DskCache|-PSPolicy|-Consistency|-DsblPI and -LDSetProp with one property
// word (or -Name text) [-Immediate], -Lx|-L0,1|-LALL -aN|-aALL: one LdPropParsedObject per adapter entry.
#pragma once

#include <string>

#include "parsers/LdObjectsParser.h"
#include "parsers/LdParsedObject.h"

class LdPropParsedObject : public LdParsedObject {
public:
    LdPropParsedObject(u16 commandId, SelectionList* ldList, u16 property, u8 immediate,
                       const std::string& name, u8 adapter)
        : LdParsedObject(commandId, ldList, adapter), immediate(immediate), property(property), name(name) {}
    ~LdPropParsedObject() override {}

    ParsedObject* clone() override {
        return new LdPropParsedObject(getCommandId(), getLdList(), property, immediate, name, getAdapter());
    }
    u16 getProperty() const { return property; }
    const std::string& getName() const { return name; }
    u8 getImmediate() const { return immediate; }

private:
    u8 immediate; // 1 with -Immediate
    u16 property; // the property word's token
    std::string name;
};

class LdPropParser : public LdObjectsParser {
public:
    explicit LdPropParser(u16 commandId);
    ~LdPropParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleCommandWord(List<Token*>* tokens, unsigned char position);
    int handleName(List<Token*>* tokens, unsigned char position);
    int handleDisablePi(List<Token*>* tokens, unsigned char position);
    int handleImmediate(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new LdPropParser(commandId); }

    // The command a property word belongs to: TOKEN_GET_LDPROPERTY, TOKEN_SET_LDPROPERTY, or 0 for a
    // word of both (or none).
    static u16 commandOfWord(u16 token);

private:
    enum : u16 { kNoProperty = 0xFFFF };
    u16 command;
    u16 property;
    u8 immediate;
    std::string name;
};
