#include "parsers/LdInfoParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "parsers/LdInfoParsedObject.h"

LdInfoParser::LdInfoParser(u16 commandId) : LdObjectsParser(commandId), force(0) {
    addTemplateWord(TOKEN_LDINFO, "LDInfo");
    addTemplateWord(TOKEN_LOGICAL_DRIVE, "L");
    addTemplateWord(TOKEN_ALL_LOGICAL_DRIVE, "LAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_FORCE, "force");
    registerMember(TOKEN_FORCE, this, &LdInfoParser::handleForce);
}

int LdInfoParser::handleForce(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (token == nullptr || token->getId() != TOKEN_FORCE) {
        return -1;
    }
    force = 1;
    token->setProcessed(1);
    return 0;
}

ArrayList<ParsedObject*>* LdInfoParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0 || ldList.size() == 0) {
        return nullptr;
    }
    ArrayList<ParsedObject*>* objects = new ArrayList<ParsedObject*>(adapterList.size());
    for (u32 i = 0; i < adapterList.size(); ++i) {
        objects->add(new LdInfoParsedObject(commandId, &ldList, force, adapterList.get(i)));
    }
    return objects;
}

ArrayList<unsigned short>* LdInfoParser::getTokens() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(2);
    ids->add(TOKEN_LDINFO);
    ids->add(TOKEN_DISCARDPRESERVEDCACHE);
    return ids;
}

static ParserFactoryRegistration<LdInfoParser> registration;
