// A scanned word: its token id, value and flags.
#pragma once

#include <string>

#include "core/Types.h"

// The value of a scanned word.
class TokenValue {
public:
    virtual void reserved() {}
    virtual std::string toString() const = 0;
    virtual ~TokenValue() {}
};

class TokenValueInt : public TokenValue {
public:
    // exact is false for digits beyond the signed 32-bit range, whose value is not the number typed.
    explicit TokenValueInt(i32 v, bool exact = true) : value(v), exact(exact) {}
    i32 getValue() const { return value; }
    bool isExact() const { return exact; }
    std::string toString() const override;

private:
    i32 value;
    bool exact;
};

class TokenValueStr : public TokenValue {
public:
    explicit TokenValueStr(const std::string& s) : text(s) {}
    const std::string& getString() const { return text; }
    std::string toString() const override { return text; }

private:
    std::string text;
};

// One scanned word: its token code, its value (owned) and whether a handler consumed it.
class Token {
public:
    Token(u16 code, TokenValue* v) : id(code), value(v), processed(0) {}
    virtual ~Token() { delete value; }

    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    u16 getId() const { return id; }
    TokenValue* getValue() const { return value; }
    u8 isProcessed() const { return processed; }
    void setProcessed(u8 flag) { processed = flag; }

private:
    u16 id;
    TokenValue* value;
    u8 processed;
};
