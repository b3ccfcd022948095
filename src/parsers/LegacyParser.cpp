// The legacy parser base: a token-handler table keyed by token id.
#include "parsers/LegacyParser.h"

#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/Messages.h"
#include "core/Selectors.h"

bool parserEnabled(List<Token*>*, List<Token*>*) {
    return true;
}

Token* tokenAt(List<Token*>* tokens, u32 position) {
    return (tokens && position < tokens->size()) ? tokens->get(position) : nullptr;
}

LegacyParser::LegacyParser(u16 commandId)
    : syntaxTemplate(nullptr), adapterList(4), commandId(commandId), handlerCount(0) {
    for (HandlerEntry& entry : handlers) {
        entry.tokenId = 0;
    }
    defaultHandler = makeFunctor((ParserHandler*)nullptr, *this, &LegacyParser::handleUnexpected);
    registerMember(commandId, this, &LegacyParser::handleCommandWord);
    registerMember(TOKEN_ADAPTER, this, &LegacyParser::handleAdapter);
    registerMember(TOKEN_ALL_ADAPTER, this, &LegacyParser::handleAllAdapters);
}

LegacyParser::~LegacyParser() {
    if (syntaxTemplate) {
        for (u32 i = 0; i < syntaxTemplate->size(); ++i) {
            delete syntaxTemplate->get(i);
        }
        delete syntaxTemplate;
    }
}

void LegacyParser::registerHandler(u16 id, const ParserHandler& handler) {
    // No constructor registers more than the table holds; a further one is dropped.
    if (handlerCount >= HANDLER_CAPACITY) {
        return;
    }
    handlers[handlerCount].tokenId = id;
    handlers[handlerCount].handler = handler;
    ++handlerCount;
}

void LegacyParser::addTemplateWord(u16 id, const char* word) {
    if (!syntaxTemplate) {
        syntaxTemplate = new ArrayList<Token*>(4);
        if (!syntaxTemplate) {
            return;
        }
    }
    Token* token = new Token(id, new TokenValueStr(word));
    if (token) {
        syntaxTemplate->add(token);
    }
}

int LegacyParser::consumeByteNumbers(List<Token*>* tokens, unsigned char position, u16 optionId, u8* values,
                                     u32 count) {
    if (consumeToken(tokens, position, optionId) != 0) {
        return -1;
    }
    for (u32 i = 0; i < count; ++i) {
        Token* number = tokenAt(tokens, u32(position) + 1 + i);
        if (!number || number->getId() != TOKEN_NUMBER) {
            return -1;
        }
        number->setProcessed(1);
        TokenValueInt* value = dynamic_cast<TokenValueInt*>(number->getValue());
        if (!value || value->getValue() < 0 || value->getValue() > 0xFF) {
            return -1;
        }
        values[i] = u8(value->getValue());
    }
    return 0;
}

ParserHandler LegacyParser::findHandler(u16 id) const {
    for (u8 i = handlerCount; i > 0; --i) {
        if (handlers[i - 1].tokenId == id) {
            return handlers[i - 1].handler;
        }
    }
    return defaultHandler;
}

int LegacyParser::parseTokens(List<Token*>* tokens) {
    if (!tokens) {
        return 0;
    }
    for (u32 i = 0; i < tokens->size(); ++i) {
        Token* token = tokens->get(i);
        if (!token || token->isProcessed()) {
            continue;
        }
        // Handlers address tokens by a one-byte position: a token beyond it cannot be handled.
        if (i > 0xFF) {
            return -1;
        }
        int result = findHandler(token->getId())(tokens, static_cast<unsigned char>(i));
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

int LegacyParser::consumeToken(List<Token*>* tokens, unsigned char position, u16 id) {
    Token* token = tokenAt(tokens, position);
    if (!token || token->getId() != id) {
        return -1;
    }
    token->setProcessed(1);
    return 0;
}

int LegacyParser::handleCommandWord(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, commandId);
}

int LegacyParser::handleAdapter(List<Token*>* tokens, unsigned char position) {
    return consumeNumbers(tokens, position, TOKEN_ADAPTER, [this](i32 number) {
        if (number < 0 || number > ADAPTER_LAST) {
            printMessage(MSG_TEXT, "Invalid Adapter number.\n");
            return -1;
        }
        u8 adapter = static_cast<u8>(number);
        for (u32 k = 0; k < adapterList.size(); ++k) {
            if (adapterList.get(k) == adapter) {
                return 0;
            }
        }
        adapterList.add(adapter);
        return 0;
    });
}

int LegacyParser::handleAllAdapters(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_ALL_ADAPTER) != 0) {
        return -1;
    }
    adapterList.add(ADAPTER_ALL);
    return 0;
}

int LegacyParser::handleUnexpected(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (!token) {
        return 0;
    }
    TokenValue* value = token->getValue();
    TokenValueInt* number = dynamic_cast<TokenValueInt*>(value);
    if (token->getId() == TOKEN_NUMBER && number) {
        printMessage(MSG_UNEXPECTED_NUMBER, int(number->getValue()));
    } else {
        std::string text = value ? value->toString() : std::string();
        printMessage(MSG_UNEXPECTED_PARAMETER, text.c_str());
    }
    return 0;
}
