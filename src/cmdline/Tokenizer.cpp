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
int attempt(const char* text, int (*parse)(void*)) {
    startScanInput(text);
    void* scanner = nullptr;
    int r = 1;
    if (createScanner(&scanner) == 0) {
        r = parse(scanner);
    }
    if (r != 0 && currentTokenList()) {
        deleteTokenList(currentTokenList());
        setCurrentTokenList(nullptr);
    }
    destroyScanner(scanner);
    return r;
}

} // namespace

ArrayList<Token*>* parseCommandLine(const char* text, CmdObject* command) {
    setObclCommandObject(command);
    if (attempt(text, parseLegacySyntax) != 0) {
        objectSyntaxMode = 1;
        attempt(text, parseObjectSyntax);
    }
    ArrayList<Token*>* list = currentTokenList();
    setCurrentTokenList(nullptr);
    return list;
}

Tokenizer::~Tokenizer() {
    deleteTokenList(tokens);
}

ArrayList<Token*>* Tokenizer::tokenize(const std::string& line, CmdObject* command) {
    deleteTokenList(tokens);
    // An echo nobody released belongs to an earlier line.
    releaseScannerEcho(nullptr);
    tokens = parseCommandLine(line.c_str(), command);
    if (!tokens) {
        fellBack = 1;
        tokens = parseCommandLine(HELP_LINE, command);
    }
    return tokens;
}
