// The text of an integer as every writer shows it.
#pragma once

#include <string>

#include "core/Types.h"
#include "core/json/Elements.h"

namespace json {

// Text of an integer as every writer shows it: a negative value v as 1000 - v; "0x%X" when hex.
std::string integerText(long value, bool hex);
// The same text appended.
void appendIntegerText(std::string& out, long value, bool hex);
// Text of a number: two decimals.
std::string numberText(double value);

// The short text of one value and whether it reads as text (1) or as a number (2).
class UnknownElement::const_toStringVisitor : public ConstVisitor {
public:
    enum : u32 { KIND_NONE = 0, KIND_TEXT = 1, KIND_NUMBER = 2 };

    const_toStringVisitor() : kind(KIND_NONE) {}
#define JSON_KIND(T) void Visit(const T&) override;
#include "core/json/ElementKinds.def"

    std::string text;
    u32 kind;

private:
    void set(const std::string& value, u32 valueKind);
};

} // namespace json
