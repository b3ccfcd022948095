#include "core/json/ShortText.h"

#include <cstdio>

namespace json {

std::string integerText(long value, bool hex) {
    // Computed wide so that the most negative value cannot overflow.
    long long shown = value < 0 ? 1000LL - value : value;
    char buffer[32];
    snprintf(buffer, sizeof buffer, hex ? "0x%llX" : "%lld", shown);
    return buffer;
}

std::string numberText(double value) {
    char buffer[512];
    snprintf(buffer, sizeof buffer, "%.2lf", value);
    return buffer;
}

void UnknownElement::const_toStringVisitor::set(const std::string& value, u32 valueKind) {
    text = value;
    kind = valueKind;
}

void UnknownElement::const_toStringVisitor::Visit(const Array&) {
    set("<Array>", KIND_TEXT);
}
void UnknownElement::const_toStringVisitor::Visit(const Object&) {
    set("<Object>", KIND_TEXT);
}
void UnknownElement::const_toStringVisitor::Visit(const Integer& integer) {
    set(integerText(integer.Value(), integer.Flag() != 0), KIND_NUMBER);
}
void UnknownElement::const_toStringVisitor::Visit(const Number& number) {
    set(numberText(number.Value()), KIND_NUMBER);
}
void UnknownElement::const_toStringVisitor::Visit(const String& string) {
    // Text up to the first NUL, as the writers print it.
    set(string.Value().c_str(), KIND_TEXT);
}
void UnknownElement::const_toStringVisitor::Visit(const bool& boolean) {
    set(boolean ? "true" : "false", KIND_TEXT);
}
void UnknownElement::const_toStringVisitor::Visit(const Null&) {
    set("<Null>", KIND_TEXT);
}

} // namespace json
