// The parser registry: one creator per command token code.
#include "cmdline/ParserFactory.h"

#include "core/Messages.h"

// Keeps the table of parser creators in a function-local static, built on the first call, so a
// registration run during static initialization finds it ready whatever order the units start in.
ParserFactory* ParserFactory::getInstance() {
    static ParserFactory instance;
    return &instance;
}

void ParserFactory::registerCreator(u16 code, const ParserCreator& creator) {
    if (code >= SLOT_COUNT) {
        printMessage(MSG_TOKEN_ID_TOO_BIG, (int)code, (int)SLOT_COUNT);
        return;
    }
    slots[code] = creator;
}

Parser* ParserFactory::createParser(u16 code) {
    // An empty slot equals a default-constructed creator; the range test must come first.
    if (code >= SLOT_COUNT || slots[code] == ParserCreator()) {
        return nullptr;
    }
    return slots[code](code);
}

void parserRegistrationAnchor() {}
