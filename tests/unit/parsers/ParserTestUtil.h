// Token lines and output capture for the parser tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdline/ParsedObject.h"
#include "cmdline/Parser.h"
#include "cmdline/ParserFactory.h"
#include "cmdline/Scanner.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "cmdline/Tokenizer.h"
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

// Parses one legacy line the way the command manager does; owns the result.
class ParsedLine {
public:
    explicit ParsedLine(const std::string& line) {
        resetScannerState();
        tokens = tokenizer.tokenize(line + " ", nullptr);
        resetScannerState();
        if (tokenizer.fellBackToHelp()) {
            ADD_FAILURE() << "the legacy grammar refused: " << line;
            return;
        }
        if (tokens == nullptr || tokens->size() == 0) {
            return;
        }
        Parser* parser = ParserFactory::getInstance()->createParser(tokens->get(0)->getId());
        if (parser != nullptr) {
            parsed = true;
            objects = parser->parse(tokens);
            delete parser;
        }
    }
    ~ParsedLine() {
        for (u32 i = 0; objects && i < objects->size(); ++i) {
            delete objects->get(i);
        }
        delete objects;
    }
    ParsedLine(const ParsedLine&) = delete;
    ParsedLine& operator=(const ParsedLine&) = delete;

    bool parsed = false; // a parser was found
    ArrayList<ParsedObject*>* objects = nullptr;

private:
    Tokenizer tokenizer;
    ArrayList<Token*>* tokens = nullptr;
};

// The ids of a getTokens list, which it deletes.
inline std::vector<int> idsOf(ArrayList<unsigned short>* list) {
    std::vector<int> out;
    for (u32 i = 0; list && i < list->size(); ++i) {
        out.push_back(list->get(i));
    }
    delete list;
    return out;
}

} // namespace fwtest
