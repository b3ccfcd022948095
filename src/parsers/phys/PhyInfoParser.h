// -PhyInfo -phyM -aN|-a0,1,2|-aALL: one parsed object per adapter entry, carrying the phy number.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/AdapterOnlyParser.h"

class AdpPhyInfoParsedObject : public ParsedObject {
public:
    AdpPhyInfoParsedObject(u16 commandId, u8 phy, u8 adapter) : ParsedObject(commandId, adapter), phy(phy) {}
    ~AdpPhyInfoParsedObject() override {}

    ParsedObject* clone() override { return new AdpPhyInfoParsedObject(getCommandId(), phy, getAdapter()); }
    u8 getPhy() const { return phy; }

private:
    u8 phy;
};

class PhyInfoParser : public LegacyParser {
public:
    explicit PhyInfoParser(u16 commandId);
    ~PhyInfoParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    // -phy and its number; a number above 255 fails the parse.
    int handlePhy(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_PHYINFO); }
    static Parser* create(unsigned short commandId) { return new PhyInfoParser(commandId); }

private:
    u8 phy;
};
