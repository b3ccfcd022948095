// The legacy command parser interface.
#pragma once

#include "core/List.h"

class ParsedObject;
class Token;

// A legacy command parser: turns the token list into one parsed object per adapter-list entry.
class Parser {
public:
    // Null when the command line is not acceptable.
    virtual ArrayList<ParsedObject*>* parse(List<Token*>* tokens) = 0;
    virtual ~Parser() {}
};
