// Scans and parses one command line: the legacy attempt, the object attempt, the help fallback.
#include "cmdline/Tokenizer.h"

#include "cmdline/Scanner.h"
#include "cmdline/Token.h"

#if ARCO_OBJECT_GRAMMAR
#include "cmdline/ObclParse.h"
#else
class CmdObject;
// Without the object grammar the object attempt refuses every line.
static void setObclCommandObject(CmdObject*) {}
static int parseObjectSyntax(void*) {
    return 1;
}
#endif

namespace {

const char HELP_LINE[] = "pleh ? ";

// One attempt: a fresh token list and scanner handle; the list survives only an accepted parse.
int attempt(ScanSession& session, const char* text, int (*parse)(void*)) {
    session.startInput(text);
    void* scanner = nullptr;
    int r = 1;
    if (createScanner(&session, &scanner) == 0) {
        r = parse(scanner);
    }
    if (r != 0) {
        session.dropTokenList();
    }
    destroyScanner(scanner);
    return r;
}

} // namespace

ArrayList<Token*>* parseCommandLine(ScanSession& session, const char* text, CmdObject* command) {
    setObclCommandObject(command);
    if (attempt(session, text, parseLegacySyntax) != 0) {
        objectSyntaxMode = 1;
        attempt(session, text, parseObjectSyntax);
    }
    return session.takeTokenList();
}

Tokenizer::~Tokenizer() {
    deleteTokenList(tokens);
}

ArrayList<Token*>* Tokenizer::tokenize(const std::string& line, CmdObject* command) {
    deleteTokenList(tokens);
    // A new line scans from a new session; the help fallback goes on in the refused line's.
    session.reset();
    tokens = parseCommandLine(session, line.c_str(), command);
    if (!tokens) {
        fellBack = 1;
        tokens = parseCommandLine(session, HELP_LINE, command);
    }
    return tokens;
}
