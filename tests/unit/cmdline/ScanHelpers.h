// Helpers of the command-line language tests.
#pragma once

#include <string>
#include <vector>

#include "cmdline/ParsedObject.h"
#include "cmdline/Scanner.h"
#include "cmdline/Token.h"
#include "cmdline/Tokenizer.h"

namespace cmdtest {

struct Scanned {
    int code;
    std::string text;
};

struct ListedToken {
    int code;
    std::string text;
    bool isInt;
    bool exact = true; // a number token's value is the number typed
};

// The process-wide scanner state of a fresh run, in the given mode.
inline void resetMode(bool objectMode) {
    resetScannerState();
    objectSyntaxMode = objectMode ? 1 : 0;
}

inline std::vector<ListedToken> listed(ArrayList<Token*>* list) {
    std::vector<ListedToken> out;
    for (u32 i = 0; list && i < list->size(); ++i) {
        Token* t = list->get(i);
        TokenValueInt* number = dynamic_cast<TokenValueInt*>(t->getValue());
        out.push_back({t->getId(), t->getValue()->toString(), number != nullptr, !number || number->isExact()});
    }
    return out;
}

// Scans the whole text in the session (a new one by default): the codes and texts the grammar would
// see, and the token list.
inline std::vector<Scanned> scanAll(const std::string& text, bool objectMode,
                                    std::vector<ListedToken>* tokens = nullptr, ScanSession* session = nullptr) {
    ScanSession fresh;
    if (!session) {
        resetMode(objectMode);
        session = &fresh;
    }
    session->startInput(text.c_str());
    void* scanner = nullptr;
    createScanner(session, &scanner);
    std::vector<Scanned> out;
    for (int guard = 0; guard < 1000000; ++guard) {
        char* value = nullptr;
        int code = scanNextToken(&value, scanner);
        out.push_back({code, value ? value : ""});
        if (code == 0)
            break;
    }
    destroyScanner(scanner);
    if (tokens)
        *tokens = listed(session->tokenList());
    session->dropTokenList();
    return out;
}

// Entries belong to nobody in the program (they live for the run); tests free them.
inline void deleteEntries(CmdObject& command) {
    for (KeyValue* entry : *command.getObjectList())
        delete entry;
    command.getObjectList()->clear();
}

// The legacy grammar's answer for the text, from a fresh state.
inline int legacyParse(const std::string& text) {
    resetMode(false);
    ScanSession session;
    session.startInput(text.c_str());
    void* scanner = nullptr;
    createScanner(&session, &scanner);
    int r = parseLegacySyntax(scanner);
    destroyScanner(scanner);
    return r;
}

} // namespace cmdtest
