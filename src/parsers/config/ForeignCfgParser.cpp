// -CfgForeign -Scan: one ForeignCfgParsedObject per adapter entry.
#include "parsers/config/ForeignCfgParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"

namespace {

// Parses the foreign-configuration command: one action word, an optional configuration number and
// an optional key or passphrase. The action table drives both the registration in the constructor
// and the check in handleAction, so the two cannot drift apart. The handlers leave their results
// in the parser's fields, and parse passes these on once parseTokens has succeeded.
const u16 kActions[] = {TOKEN_SCAN, TOKEN_DISPLAY, TOKEN_PREVIEW, TOKEN_IMPORT, TOKEN_CLEAR};

} // namespace

// Starting with kAllConfigs means an action without a number applies to all configurations.
ForeignCfgParser::ForeignCfgParser(u16 commandId)
    : LegacyParser(commandId), action(0), index(ForeignCfgParsedObject::kAllConfigs),
      keyType(ForeignCfgParsedObject::KEY_NONE) {
    addTemplateWord(TOKEN_ADPFRNCFG, "CfgForeign");
    addTemplateWord(TOKEN_SCAN, "Scan");
    addTemplateWord(TOKEN_DISPLAY, "Dsply");
    addTemplateWord(TOKEN_PREVIEW, "Preview");
    addTemplateWord(TOKEN_IMPORT, "Import");
    addTemplateWord(TOKEN_CLEAR, "Clear");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    for (u16 id : kActions) {
        registerMember(id, this, &ForeignCfgParser::handleAction);
    }
    registerMember(TOKEN_SECURITYKEY, this, &ForeignCfgParser::handleKey);
    registerMember(TOKEN_PASSPHRASE, this, &ForeignCfgParser::handleKey);
}

int ForeignCfgParser::handleAction(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    bool known = false;
    for (u16 id : kActions) {
        // The null test stands before getId, and known can become true only for a real token, so
        // the code after the check may use the pointer.
        known = known || (token != nullptr && token->getId() == id);
    }
    if (!known) {
        return -1;
    }
    token->setProcessed(1);
    action = token->getId();
    // Scanning takes no number, so it may be the last word of the line; the other actions fail
    // when nothing follows them.
    if (action == TOKEN_SCAN) {
        return 0;
    }
    Token* next = tokenAt(tokens, u32(position) + 1);
    if (next == nullptr) {
        return -1;
    }
    // The number is optional: with 2 after the import word index becomes 2, while another kind of
    // token is left unprocessed and index stays -1.
    if (next->getId() != TOKEN_NUMBER) {
        return 0;
    }
    TokenValueInt* value = dynamic_cast<TokenValueInt*>(next->getValue());
    // Negative numbers are refused because -1 already means all configurations.
    if (value == nullptr || value->getValue() < 0) {
        return -1;
    }
    index = int(value->getValue());
    next->setProcessed(1);
    return 0;
}

int ForeignCfgParser::handleKey(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (token == nullptr) {
        return -1;
    }
    // The handler is registered for two words, so whatever is not the passphrase word is the
    // security key.
    keyType = token->getId() == TOKEN_PASSPHRASE ? ForeignCfgParsedObject::KEY_PASSPHRASE
                                                 : ForeignCfgParsedObject::KEY_SECURITY;
    token->setProcessed(1);
    Token* next = tokenAt(tokens, u32(position) + 1);
    if (next == nullptr) {
        return -1;
    }
    next->setProcessed(1);
    TokenValueStr* text =
        next->getId() == TOKEN_ALPHANUM_CONSTANT ? dynamic_cast<TokenValueStr*>(next->getValue()) : nullptr;
    // The key must be a non-empty string token; a plain number token is refused, and key then
    // keeps its former value.
    if (text == nullptr || text->getString().empty()) {
        return -1;
    }
    key = text->getString();
    return 0;
}

ArrayList<ParsedObject*>* ForeignCfgParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    return buildPerAdapter<ForeignCfgParsedObject>(action, index, key, keyType);
}

ArrayList<unsigned short>* ForeignCfgParser::getTokens() {
    return newIdList({TOKEN_ADPFRNCFG});
}

static ParserFactoryRegistration<ForeignCfgParser> registration;
