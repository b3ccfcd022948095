// Scans and parses one command line; owns the token list of the grammar that accepted it.
#pragma once

#include <string>

#include "cmdline/Scanner.h"
#include "core/List.h"
#include "core/Types.h"

class CmdObject;
class Token;

// Scans and parses one command line; owns the token list of the grammar that accepted it.
class Tokenizer {
public:
    Tokenizer() : fellBack(0), tokens(nullptr) {}
    virtual ~Tokenizer();

    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    // The token list of the line, or of the help line "pleh ? " when no grammar accepts it (then
    // fellBackToHelp() is 1); null when even the help line is refused.
    ArrayList<Token*>* tokenize(const std::string& line, CmdObject* command);
    u32 fellBackToHelp() const { return fellBack; }
    ArrayList<Token*>* getTokenList() const { return tokens; }
    // Prints what the scanner and the grammars held back while the line was parsed (the echo of
    // unmatched bytes, the syntax error) to stream, once the line's output stream is known.
    void releaseHeldText(FILE* stream) { session.releaseHeld(stream); }

private:
    u32 fellBack;
    ArrayList<Token*>* tokens;
    ScanSession session;
};

// The legacy attempt, then the object attempt, in the line's session; the token list of the accepting
// grammar, or null.
ArrayList<Token*>* parseCommandLine(ScanSession& session, const char* text, CmdObject* command);

// 0 accepted, 1 refused, 2 stack exhausted, -1 no command word or an unknown first word.
int parseLegacySyntax(void* scanner);
