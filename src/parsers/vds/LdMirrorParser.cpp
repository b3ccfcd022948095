// -LDViewMirror, -LDBreakMirror and -LDJoinMirror: one parsed object per adapter entry.
#include "parsers/vds/LdMirrorParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"

LdMirrorParser::LdMirrorParser(u16 commandId)
    : LdObjectsParser(commandId), dataSource(LdMirrorParsedObject::kNoDataSource), force(0) {
    addTemplateWord(TOKEN_LDVIEWMIRROR, "LDViewMirror");
    addTemplateWord(TOKEN_LDJOINMIRROR, "LDJoinMirror");
    addTemplateWord(TOKEN_LDBREAKMIRROR, "LDBreakMirror");
    addTemplateWord(TOKEN_DATASRC, "DataSrc");
    addTemplateWord(TOKEN_FORCE, "force");
    addTemplateWord(TOKEN_LOGICAL_DRIVE, "L");
    addTemplateWord(TOKEN_ALL_LOGICAL_DRIVE, "LAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    registerMember(TOKEN_FORCE, this, &LdMirrorParser::handleForce);
    registerMember(TOKEN_DATASRC, this, &LdMirrorParser::handleDataSource);
}

int LdMirrorParser::handleForce(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_FORCE) != 0) {
        return -1;
    }
    force = 1;
    return 0;
}

int LdMirrorParser::handleDataSource(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_DATASRC) != 0 || dataSource != LdMirrorParsedObject::kNoDataSource) {
        return -1;
    }
    Token* number = tokenAt(tokens, u32(position) + 1);
    if (number == nullptr || number->getId() != TOKEN_NUMBER) {
        return -1;
    }
    number->setProcessed(1);
    TokenValueInt* value = dynamic_cast<TokenValueInt*>(number->getValue());
    // A number that does not fit a byte would name another direction.
    if (value == nullptr || value->getValue() < 0 || value->getValue() > 0xFF) {
        return -1;
    }
    dataSource = u8(value->getValue());
    return 0;
}

ArrayList<ParsedObject*>* LdMirrorParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0 || ldList.size() == 0) {
        return nullptr;
    }
    return buildPerAdapter<LdMirrorParsedObject>(&ldList, dataSource, force);
}

ArrayList<unsigned short>* LdMirrorParser::getTokens() {
    return newIdList({TOKEN_LDBREAKMIRROR, TOKEN_LDVIEWMIRROR, TOKEN_LDJOINMIRROR}, 3);
}

static ParserFactoryRegistration<LdMirrorParser> registration;
