// The base of the output writers.
#pragma once

#include "core/json/Elements.h"
#include "core/json/Output.h"
#include "core/json/ShortText.h"

namespace json {

// Renders a document into the output text. Writers live for the whole run and are never deleted
// through this interface.
class Writer {
public:
#define JSON_KIND(T) virtual void Write(const T&) = 0;
#include "core/json/ElementKinds.def"
    virtual void Write(const UnknownElement& element) = 0;

protected:
    ~Writer() {}
};

// A writer that reaches each kind's Write through the element's visitor.
class VisitingWriter : private ConstVisitor, public Writer {
public:
    virtual ~VisitingWriter() {}

    void Write(const UnknownElement& element) override { element.Accept(*this); }
    using Writer::Write;

    // Numbers, booleans and null read the same in every layout.
    void Write(const Number& number) override { appendText(numberText(number.Value()).c_str()); }
    void Write(const bool& boolean) override { appendText(boolean ? "true" : "false"); }
    void Write(const Null&) override { appendText("null"); }

private:
#define JSON_KIND(T)                                                                                         \
    void Visit(const T& v) override {                                                                        \
        Write(v);                                                                                            \
    }
#include "core/json/ElementKinds.def"
};

} // namespace json
