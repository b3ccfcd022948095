// -PhySetLinkSpeed -Phy: one parsed object per adapter entry.
#include "parsers/phys/PhySetLinkSpeedParser.h"

#include "cmdline/ParserFactory.h"

PhySetLinkSpeedParser::PhySetLinkSpeedParser(u16 commandId) : LegacyParser(commandId), values{0, 0} {
    addTemplateWord(TOKEN_PHYSETLINKSPEED, "PhySetLinkSpeed");
    addTemplateWord(TOKEN_PHY, "Phy");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_PHY, this, &PhySetLinkSpeedParser::handlePhy);
}

int PhySetLinkSpeedParser::handlePhy(List<Token*>* tokens, unsigned char position) {
    return consumeByteNumbers(tokens, position, TOKEN_PHY, values, VALUE_COUNT);
}

ArrayList<ParsedObject*>* PhySetLinkSpeedParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    commandId = TOKEN_PHYSETLINKSPEED;
    return buildPerAdapter<AdpPhySetLinkSpeedParsedObject>(values[PHY], values[SPEED]);
}

static ParserFactoryRegistration<PhySetLinkSpeedParser> registration;
