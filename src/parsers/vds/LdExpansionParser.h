// -LdExpansion -pN [-dontExpandArray] -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL: one LdExpansionParsedObject per
// adapter entry with the percentage and the flag that keeps the arrays at their size.
#pragma once

#include "parsers/LdObjectsParser.h"
#include "parsers/LdParsedObject.h"

class LdExpansionParsedObject : public LdParsedObject {
public:
    LdExpansionParsedObject(u16 commandId, u8 percentage, u8 dontExpandArray, SelectionList* ldList,
                            u8 adapter)
        : LdParsedObject(commandId, ldList, adapter), percentage(percentage),
          dontExpandArray(dontExpandArray) {}
    ~LdExpansionParsedObject() override {}

    ParsedObject* clone() override {
        return new LdExpansionParsedObject(getCommandId(), percentage, dontExpandArray, getLdList(),
                                           getAdapter());
    }
    // 255 stands for every number above it, so the processor's limit of 100 refuses them all.
    u8 getPercentage() const { return percentage; }
    u8 getDontExpandArray() const { return dontExpandArray; }

private:
    u8 percentage;
    u8 dontExpandArray;
};

class LdExpansionParser : public LdObjectsParser {
public:
    explicit LdExpansionParser(u16 commandId);
    ~LdExpansionParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    // The command word, -p, its number and an optional -dontExpandArray, in that order.
    int handleCommandWord(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new LdExpansionParser(commandId); }

private:
    u8 percentage;
    u8 dontExpandArray;
};
