// -PhySetLinkSpeed -Phy M S -aN|-a0,1,2|-aALL: one parsed object per adapter entry, carrying the phy
// number and the link-speed code (checked by the processor).
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/AdapterOnlyParser.h"

class AdpPhySetLinkSpeedParsedObject : public ParsedObject {
public:
    AdpPhySetLinkSpeedParsedObject(u16 commandId, u8 phy, u8 linkSpeed, u8 adapter)
        : ParsedObject(commandId, adapter), phy(phy), linkSpeed(linkSpeed) {}
    ~AdpPhySetLinkSpeedParsedObject() override {}

    ParsedObject* clone() override {
        return new AdpPhySetLinkSpeedParsedObject(getCommandId(), phy, linkSpeed, getAdapter());
    }
    u8 getPhy() const { return phy; }
    u8 getLinkSpeed() const { return linkSpeed; }

private:
    u8 phy;
    u8 linkSpeed;
};

class PhySetLinkSpeedParser : public LegacyParser {
public:
    explicit PhySetLinkSpeedParser(u16 commandId);
    ~PhySetLinkSpeedParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    // -Phy and its two numbers; a number above 255 fails the parse.
    int handlePhy(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_PHYSETLINKSPEED); }
    static Parser* create(unsigned short commandId) { return new PhySetLinkSpeedParser(commandId); }

private:
    enum : u8 { PHY, SPEED, VALUE_COUNT };
    u8 values[VALUE_COUNT];
};
