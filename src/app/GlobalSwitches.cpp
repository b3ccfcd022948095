// The global switches of a command line: paging, silent mode, log files and levels.
#include "core/KarvoManager.h"

#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/KrPrint.h"
#include "core/Log.h"
#include "core/json/Output.h"

namespace {

const u8 kDefaultPageLines = 24;

// Walks the token list; a switch and its value are marked processed.
class SwitchWalk {
public:
    explicit SwitchWalk(List<Token*>* list) : tokens(list), index(0) {}

    bool done() const { return index >= tokens->size(); }
    Token* current() const { return tokens->get(index); }
    Token* peek() const { return index + 1 < tokens->size() ? tokens->get(index + 1) : nullptr; }

    // Marks and returns the token after the current one, which becomes current; null at the end.
    Token* takeValue() {
        Token* value = peek();
        if (value) {
            ++index;
            value->setProcessed(1);
        }
        return value;
    }
    void advance() { ++index; }

private:
    List<Token*>* tokens;
    u32 index;
};

TokenValueInt* intValue(Token* token) {
    return token ? dynamic_cast<TokenValueInt*>(token->getValue()) : nullptr;
}

TokenValueStr* strValue(Token* token) {
    return token ? dynamic_cast<TokenValueStr*>(token->getValue()) : nullptr;
}

void applyPage(SwitchWalk& walk) {
    Token* next = walk.peek();
    if (!next) {
        KrPrint::getInstance()->setPageLines(kDefaultPageLines);
        return;
    }
    if (next->getId() == TOKEN_EQUAL) {
        walk.takeValue();
        next = walk.peek();
        if (!next) {
            return;
        }
    } else if (next->getId() != TOKEN_NUMBER) {
        KrPrint::getInstance()->setPageLines(kDefaultPageLines);
        return;
    }
    if (TokenValueInt* number = intValue(walk.takeValue())) {
        KrPrint::getInstance()->setPageLines(static_cast<u8>(number->getValue()));
    }
}

} // namespace

void KarvoManager::applyGlobalSwitches(List<Token*>* tokens) {
    if (!tokens) {
        return;
    }
    for (SwitchWalk walk(tokens); !walk.done(); walk.advance()) {
        Token* token = walk.current();
        if (!token) {
            continue;
        }
        switch (token->getId()) {
        case TOKEN_PAGEBRK:
        case TOKEN_PAGE:
            token->setProcessed(1);
            applyPage(walk);
            break;
        case TOKEN_SILENT:
            token->setProcessed(1);
            disableConsoleOutput();
            break;
        case TOKEN_SET_LOG_LEVEL:
            token->setProcessed(1);
            if (TokenValueInt* level = intValue(walk.takeValue())) {
                setDebugLogLevel(static_cast<u8>(level->getValue()));
            }
            break;
        case TOKEN_SET_LOG_FILE_NAME:
            token->setProcessed(1);
            if (TokenValueStr* name = strValue(walk.takeValue())) {
                setAppLogFile(name->getString());
            }
            break;
        case TOKEN_APP_LOG_FILE_NAME:
            token->setProcessed(1);
            if (TokenValueStr* name = strValue(walk.takeValue())) {
                KrPrint::getInstance()->setFileName(name->getString());
            }
            break;
        case TOKEN_NOLOG:
            token->setProcessed(1);
            setAppLogMode(LOG_MODE_OFF);
            setDebugLogMode(LOG_MODE_OFF);
            disableFileCopy();
            break;
        case TOKEN_NEWLOGFILE:
            token->setProcessed(1);
            setAppLogMode(LOG_MODE_NEW_FILE);
            setDebugLogMode(LOG_MODE_NEW_FILE);
            break;
        case TOKEN_APPENDLOGFILE:
            // The default mode: only consumed, so no parser meets it.
            token->setProcessed(1);
            break;
        default:
            break;
        }
    }
}
