#pragma once

#include <string>

#include "core/json/Writer.h"

namespace json {

// Renders a document as JSON text: one TAB per level, " : " between name and value. Members that only
// the text layout uses ("Legacy Message", "Begin Table", "End Table") are left out.
class JWriter : public VisitingWriter {
public:
    JWriter() : depth(0) {}
    ~JWriter() override {}

    using VisitingWriter::Write;
    void Write(const Array& array) override;
    void Write(const Object& object) override;
    void Write(const Integer& integer) override;
    void Write(const String& string) override;

private:
    void writeQuoted(const std::string& text);
    void indent();

    u32 depth;
};

} // namespace json
