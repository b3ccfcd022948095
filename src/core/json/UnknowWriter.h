#pragma once

#include "core/json/Writer.h"

namespace json {

// The writer of an output mode other than JSON or text: writes nothing.
class UnknowWriter : public VisitingWriter {
public:
    ~UnknowWriter() override {}

    using VisitingWriter::Write;
    void Write(const Object&) override {}
    void Write(const Array&) override {}
    void Write(const String&) override {}
    void Write(const Integer&) override {}
    void Write(const Number&) override {}
    void Write(const bool&) override {}
    void Write(const Null&) override {}
};

} // namespace json
