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
#define JSON_KIND(T) void Write(const T&) override;
#include "core/json/LayoutKinds.def"
#undef JSON_KIND

private:
    static void writeQuoted(std::string& out, const char* text, size_t length);

    u32 depth;
};

} // namespace json
