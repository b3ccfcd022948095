// -CfgLdDel: one LdDelParsedObject per adapter entry.
#include "parsers/config/LdDelParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"

// Adds the force option to the logical-drive parsing of LdObjectsParser. The drive list comes from
// that base class, and parse combines it with the force flag for the parsed objects.
LdDelParser::LdDelParser(u16 commandId) : LdObjectsParser(commandId), force(0) {
    addTemplateWord(TOKEN_LDDEL, "LDDEL");
    addTemplateWord(TOKEN_FORCE, "FORCE");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_FORCE, this, &LdDelParser::handleForce);
}

int LdDelParser::handleForce(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_FORCE) != 0) {
        return -1;
    }
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* LdDelParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    // Looks at the front of the list only, so the flag is 0 when the marker for all drives follows
    // a number.
    const u8 all = ldList.startsWithAll() ? 1 : 0;
    return buildPerAdapter<LdDelParsedObject>(&ldList, all, force);
}

ArrayList<unsigned short>* LdDelParser::getTokens() {
    return newIdList({TOKEN_LDDEL, TOKEN_CFGVELOTIERDEL}, 2);
}

static ParserFactoryRegistration<LdDelParser> registration;
