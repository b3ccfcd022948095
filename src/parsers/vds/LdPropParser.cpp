// -LDGetProp: one LdPropParsedObject per adapter entry.
#include "parsers/vds/LdPropParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"

namespace {

struct PropertyWord {
    u16 command;
    u16 token;
    const char* keyword;
};

const PropertyWord kPropertyWords[] = {
#include "parsers/vds/LdPropWords.def"
};

} // namespace

LdPropParser::LdPropParser(u16 commandId)
    : LdObjectsParser(commandId), command(0), property(kNoProperty), immediate(0) {
    const u16 own = commandId == TOKEN_SET_LDPROPERTY ? TOKEN_SET_LDPROPERTY : TOKEN_GET_LDPROPERTY;
    addTemplateWord(own, own == TOKEN_SET_LDPROPERTY ? "LDSetProp" : "LDGetProp");
    for (const PropertyWord& w : kPropertyWords) {
        if (w.command == own) {
            addTemplateWord(w.token, w.keyword);
        }
    }
    addTemplateWord(TOKEN_NAME, "Name");
    addTemplateWord(TOKEN_DSBLPI, "DsblPI");
    addTemplateWord(TOKEN_LOGICAL_DRIVE, "L");
    addTemplateWord(TOKEN_ALL_LOGICAL_DRIVE, "LAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    registerMember(TOKEN_GET_LDPROPERTY, this, &LdPropParser::handleCommandWord);
    registerMember(TOKEN_SET_LDPROPERTY, this, &LdPropParser::handleCommandWord);
    registerMember(TOKEN_NAME, this, &LdPropParser::handleName);
    registerMember(TOKEN_DSBLPI, this, &LdPropParser::handleDisablePi);
    registerMember(TOKEN_IMMEDIATE, this, &LdPropParser::handleImmediate);
}

u16 LdPropParser::commandOfWord(u16 token) {
    for (const PropertyWord& w : kPropertyWords) {
        if (w.token == token) {
            return w.command;
        }
    }
    return 0;
}

int LdPropParser::handleCommandWord(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    const u16 id = token ? token->getId() : 0;
    if (id != TOKEN_GET_LDPROPERTY && id != TOKEN_SET_LDPROPERTY) {
        return -1;
    }
    command = id;
    token->setProcessed(1);
    Token* next = tokenAt(tokens, u32(position) + 1);
    if (next == nullptr) {
        return -1;
    }
    const u16 owner = commandOfWord(next->getId());
    if (owner == 0) {
        return 0; // -Name, -DsblPI and the drive and adapter words have their own handlers
    }
    if (owner != command) {
        printMessage(MSG_PARSER_INVALID_OPTION);
        return -1;
    }
    next->setProcessed(1);
    property = next->getId();
    return 0;
}

int LdPropParser::handleName(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_NAME) != 0) {
        return -1;
    }
    property = TOKEN_NAME;
    Token* next = tokenAt(tokens, u32(position) + 1);
    if (next == nullptr) {
        return -1;
    }
    if (next->getId() == TOKEN_ALPHANUM_CONSTANT) {
        TokenValueStr* value = dynamic_cast<TokenValueStr*>(next->getValue());
        if (value == nullptr) {
            return -1;
        }
        name = value->getString();
        next->setProcessed(1);
    }
    return 0;
}

int LdPropParser::handleDisablePi(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_DSBLPI) != 0) {
        return -1;
    }
    property = TOKEN_DSBLPI;
    return tokenAt(tokens, u32(position) + 1) == nullptr ? -1 : 0;
}

int LdPropParser::handleImmediate(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_IMMEDIATE) != 0) {
        return -1;
    }
    immediate = 1;
    return 0;
}

ArrayList<ParsedObject*>* LdPropParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0 || ldList.size() == 0 ||
        property == kNoProperty) {
        return nullptr;
    }
    return buildPerAdapter<LdPropParsedObject>(&ldList, property, immediate, name);
}

ArrayList<unsigned short>* LdPropParser::getTokens() {
    return newIdList({TOKEN_GET_LDPROPERTY, TOKEN_SET_LDPROPERTY}, 2);
}

static ParserFactoryRegistration<LdPropParser> registration;
