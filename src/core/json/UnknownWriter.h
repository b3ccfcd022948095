// The writer of an output mode other than JSON or text: writes nothing.
#pragma once

#include "core/json/Writer.h"

namespace json {

// The writer of an output mode other than JSON or text: writes nothing.
class UnknownWriter : public VisitingWriter {
public:
    ~UnknownWriter() override {}

    using VisitingWriter::Write;
#define JSON_KIND(T)                                                                                         \
    void Write(const T&) override {}
#include "core/json/ElementKinds.def"
};

} // namespace json
