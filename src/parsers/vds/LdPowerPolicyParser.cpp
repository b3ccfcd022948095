// -LDSetPowerPolicy: one LdPowerPolicyParsedObject per adapter entry, carrying the policy word's token id.
#include "parsers/vds/LdPowerPolicyParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"

namespace {

const u16 kPolicyWords[] = {TOKEN_NONE, TOKEN_MAX, TOKEN_AUTO, TOKEN_DONOTCACHE, TOKEN_DEFAULT};

} // namespace

LdPowerPolicyParser::LdPowerPolicyParser(u16 commandId) : LdObjectsParser(commandId), policy(0) {
    addTemplateWord(TOKEN_LDSETPOWERPOLICY, "LDSetPowerPolicy");
    addTemplateWord(TOKEN_LOGICAL_DRIVE, "L");
    addTemplateWord(TOKEN_ALL_LOGICAL_DRIVE, "LAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    for (u16 word : kPolicyWords) {
        registerMember(word, this, &LdPowerPolicyParser::handlePolicy);
    }
}

int LdPowerPolicyParser::handlePolicy(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (token == nullptr) {
        return 0;
    }
    for (u16 word : kPolicyWords) {
        if (token->getId() == word) {
            if (policy != 0) {
                return -1;
            }
            token->setProcessed(1);
            policy = word;
            return 0;
        }
    }
    return 0;
}

ArrayList<ParsedObject*>* LdPowerPolicyParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0 || ldList.size() == 0) {
        return nullptr;
    }
    return buildPerAdapter<LdPowerPolicyParsedObject>(&ldList, policy);
}

ArrayList<unsigned short>* LdPowerPolicyParser::getTokens() {
    return newIdList({TOKEN_LDSETPOWERPOLICY}, 1);
}

static ParserFactoryRegistration<LdPowerPolicyParser> registration;
