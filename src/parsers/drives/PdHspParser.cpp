// -PDHSP -Set: one PdHspParsedObject per adapter entry.
#include "parsers/drives/PdHspParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"
#include "parsers/drives/PdHspParsedObject.h"

namespace {

// Consumes the flag word at the position and sets *flag: 0, or -1 for another token.
int takeFlag(List<Token*>* tokens, unsigned char position, u16 id, u8* flag, u8 value) {
    if (LegacyParser::consumeToken(tokens, position, id) != 0) {
        return -1;
    }
    *flag = value;
    return 0;
}

} // namespace

PdHspParser::PdHspParser(u16 commandId)
    : PdIdListParser(commandId), arrays(4), enclAffinity(0), dedicated(0), revertible(1), set(0) {
    registerMember(TOKEN_SET, this, &PdHspParser::handleSetRemove);
    registerMember(TOKEN_RMV, this, &PdHspParser::handleSetRemove);
    registerMember(TOKEN_ENCL_AFFINITY, this, &PdHspParser::handleEnclAffinity);
    registerMember(TOKEN_NONREVERTIBLE, this, &PdHspParser::handleNonRevertible);
    registerMember(TOKEN_DEDICATED, this, &PdHspParser::handleDedicated);
    registerMember(TOKEN_ARRAY, this, &PdHspParser::handleArray);
}

int PdHspParser::handleSetRemove(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (token == nullptr || (token->getId() != TOKEN_SET && token->getId() != TOKEN_RMV)) {
        return -1;
    }
    set = token->getId() == TOKEN_SET ? 1 : 0;
    token->setProcessed(1);
    return 0;
}

int PdHspParser::handleEnclAffinity(List<Token*>* tokens, unsigned char position) {
    return takeFlag(tokens, position, TOKEN_ENCL_AFFINITY, &enclAffinity, 1);
}

int PdHspParser::handleNonRevertible(List<Token*>* tokens, unsigned char position) {
    return takeFlag(tokens, position, TOKEN_NONREVERTIBLE, &revertible, 0);
}

int PdHspParser::handleDedicated(List<Token*>* tokens, unsigned char position) {
    return takeFlag(tokens, position, TOKEN_DEDICATED, &dedicated, 1);
}

int PdHspParser::handleArray(List<Token*>* tokens, unsigned char position) {
    return consumeNumbers(tokens, position, TOKEN_ARRAY, [this](i32 number) {
        if (number < 0 || number > 0xFF) {
            return -1;
        }
        arrays.add(static_cast<unsigned char>(number));
        return 0;
    });
}

ArrayList<ParsedObject*>* PdHspParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    return buildPerAdapter<PdHspParsedObject>(drives, &arrays, enclAffinity, dedicated, revertible, set);
}

ArrayList<unsigned short>* PdHspParser::getTokens() {
    return newIdList({TOKEN_PDHSP}, 1);
}

static ParserFactoryRegistration<PdHspParser> registration;
