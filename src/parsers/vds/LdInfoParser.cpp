// -LDInfo and -DiscardPreservedCache: one parsed object per adapter entry with the drive list.
#include "parsers/vds/LdInfoParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "parsers/vds/LdInfoParsedObject.h"

LdInfoParser::LdInfoParser(u16 commandId) : LdObjectsParser(commandId), force(0) {
    addTemplateWord(TOKEN_LDINFO, "LDInfo");
    addTemplateWord(TOKEN_LOGICAL_DRIVE, "L");
    addTemplateWord(TOKEN_ALL_LOGICAL_DRIVE, "LAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_FORCE, "force");
    registerMember(TOKEN_FORCE, this, &LdInfoParser::handleForce);
}

int LdInfoParser::handleForce(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_FORCE) != 0) {
        return -1;
    }
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* LdInfoParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0 || ldList.size() == 0) {
        return nullptr;
    }
    return buildPerAdapter<LdInfoParsedObject>(&ldList, force);
}

ArrayList<unsigned short>* LdInfoParser::getTokens() {
    return newIdList({TOKEN_LDINFO, TOKEN_DISCARDPRESERVEDCACHE}, 2);
}

static ParserFactoryRegistration<LdInfoParser> registration;
