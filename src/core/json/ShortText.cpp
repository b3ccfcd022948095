// The text of an integer as every writer shows it.
#include "core/json/ShortText.h"

#include <cstdio>

namespace json {

void appendIntegerText(std::string& out, long value, bool hex) {
    // Computed wide so that the most negative value cannot overflow; never negative.
    unsigned long long shown = value < 0 ? 1000ULL - (unsigned long long)(long long)value : (unsigned long long)value;
    char buffer[24];
    char* p = buffer + sizeof buffer;
    const unsigned base = hex ? 16 : 10;
    while (shown > 0xFFFFFFFFu) {
        *--p = "0123456789ABCDEF"[shown % base];
        shown /= base;
    }
    // The rest in 32 bits, which a 32-bit build divides without a library call.
    u32 low = u32(shown);
    do {
        *--p = "0123456789ABCDEF"[low % base];
        low /= base;
    } while (low != 0);
    if (hex) {
        *--p = 'x';
        *--p = '0';
    }
    out.append(p, size_t(buffer + sizeof buffer - p));
}

std::string integerText(long value, bool hex) {
    std::string text;
    appendIntegerText(text, value, hex);
    return text;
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
