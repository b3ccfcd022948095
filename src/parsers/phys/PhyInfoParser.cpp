// -PhyInfo -phyM -aN|-a0,1,2|-aALL: one parsed object per adapter entry, carrying the phy number.
#include "parsers/phys/PhyInfoParser.h"

#include "cmdline/ParserFactory.h"

PhyInfoParser::PhyInfoParser(u16 commandId) : LegacyParser(commandId), phy(0) {
    registerMember(TOKEN_PHY, this, &PhyInfoParser::handlePhy);
}

int PhyInfoParser::handlePhy(List<Token*>* tokens, unsigned char position) {
    return consumeByteNumbers(tokens, position, TOKEN_PHY, &phy, 1);
}

ArrayList<ParsedObject*>* PhyInfoParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    return buildPerAdapter<AdpPhyInfoParsedObject>(phy);
}

static ParserFactoryRegistration<PhyInfoParser> registration;
