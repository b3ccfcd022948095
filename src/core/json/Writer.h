#pragma once

#include "core/json/Elements.h"

namespace json {

// Renders a document into the output text. Writers live for the whole run and are never deleted
// through this interface.
class Writer {
public:
    virtual void Write(const Object& object) = 0;
    virtual void Write(const Array& array) = 0;
    virtual void Write(const String& string) = 0;
    virtual void Write(const Integer& integer) = 0;
    virtual void Write(const Number& number) = 0;
    virtual void Write(const bool& boolean) = 0;
    virtual void Write(const Null& null) = 0;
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

private:
    void Visit(const Array& v) override { Write(v); }
    void Visit(const Object& v) override { Write(v); }
    void Visit(const Integer& v) override { Write(v); }
    void Visit(const Number& v) override { Write(v); }
    void Visit(const String& v) override { Write(v); }
    void Visit(const bool& v) override { Write(v); }
    void Visit(const Null& v) override { Write(v); }
};

} // namespace json
