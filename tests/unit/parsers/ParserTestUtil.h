// Token lines and output capture for the parser tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdline/ParsedObject.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/List.h"

namespace fwtest {

// A scanned legacy line built by hand: words carry text, numbers an integer value.
class TokenLine {
public:
    TokenLine() : tokens(new ArrayList<Token*>(4)) {}
    ~TokenLine() {
        for (u32 i = 0; i < tokens->size(); ++i) {
            delete tokens->get(i);
        }
        delete tokens;
    }
    TokenLine& word(u16 code, const std::string& text = "w") {
        tokens->add(new Token(code, new TokenValueStr(text)));
        return *this;
    }
    TokenLine& number(i32 value) {
        tokens->add(new Token(TOKEN_NUMBER, new TokenValueInt(value)));
        return *this;
    }
    TokenLine& bare(u16 code) {
        tokens->add(new Token(code, nullptr));
        return *this;
    }
    // -a with numbers
    TokenLine& adapters(std::initializer_list<i32> numbers) {
        word(TOKEN_ADAPTER, "a");
        for (i32 n : numbers) {
            number(n);
        }
        return *this;
    }
    List<Token*>* list() { return tokens; }
    Token* at(u32 i) { return tokens->get(i); }

private:
    ArrayList<Token*>* tokens;
};

// Owns a parse result and its objects.
struct Parsed {
    explicit Parsed(ArrayList<ParsedObject*>* list) : list(list) {}
    ~Parsed() {
        if (list) {
            for (u32 i = 0; i < list->size(); ++i) {
                delete list->get(i);
            }
            delete list;
        }
    }
    u32 size() const { return list ? list->size() : 0; }
    ParsedObject* at(u32 i) const { return list->get(i); }
    ArrayList<ParsedObject*>* list;
};

// The adapter numbers of the parsed objects, in order.
inline std::vector<int> adaptersOf(const Parsed& parsed) {
    std::vector<int> out;
    for (u32 i = 0; i < parsed.size(); ++i) {
        out.push_back(parsed.at(i)->getAdapter());
    }
    return out;
}

} // namespace fwtest
