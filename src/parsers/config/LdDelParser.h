// -CfgLdDel -Lx|-L0,2,5|-LALL [-Force] -aN and -CfgVelotierDel -Lx|-L0,2,5|-LALL -aN: one
// LdDelParsedObject per adapter entry.
#pragma once

#include "parsers/LdObjectsParser.h"
#include "parsers/LdParsedObject.h"

// Carries a deletion request from the parser to its consumer: the logical drives, whether all were
// named and whether force was given. LdDelParser collects these while parsing and builds the
// objects at the end, when the list is complete.
class LdDelParsedObject : public LdParsedObject {
public:
    LdDelParsedObject(u16 commandId, SelectionList* ldList, u8 all, u8 force, u8 adapter)
        : LdParsedObject(commandId, ldList, adapter), all(all), force(force) {}
    ~LdDelParsedObject() override {}

    // Passes the stored all flag on instead of working it out again from the list.
    ParsedObject* clone() override {
        return new LdDelParsedObject(getCommandId(), getLdList(), all, force, getAdapter());
    }
    // 1 when -LALL came first.
    u8 isAll() const { return all; }
    u8 getForce() const { return force; }

private:
    u8 all;
    u8 force; // 1 with -Force
};

class LdDelParser : public LdObjectsParser {
public:
    explicit LdDelParser(u16 commandId);
    ~LdDelParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleForce(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new LdDelParser(commandId); }

private:
    // 0 until handleForce sees the option; parse gives the same value to the objects of all
    // adapters.
    u8 force;
};
