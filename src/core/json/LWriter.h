// Renders a document as the aligned text layout.
#pragma once

#include <string>

#include "core/json/Writer.h"

namespace json {

// Renders a document as the aligned text layout: "name = value" lines, underlined sections for nested
// objects and arrays, a dashed table per array of objects, a one-row table for the members between
// "Begin Table" and "End Table", and "Legacy Message" texts as they are.
class LWriter : public VisitingWriter {
public:
    LWriter() : inArray(0), columnGap(1) {}
    ~LWriter() override {}

    using VisitingWriter::Write;
#define JSON_KIND(T) void Write(const T&) override;
#include "core/json/LayoutKinds.def"
#undef JSON_KIND

private:
    void writeMember(const Object::Member& member);
    void writeOneRowTable(LinkedList<std::string>& cells);
    void writeArrayTable(const Array& array);
    void setColumnsFrom(const Array& array);
    u32 columnOf(const std::string& name) const;
    void writeDashedLine();
    void writeHeadingLine();
    void writeCell(const std::string& text, u32 column, bool blankOut);

    u8 inArray;
    LinkedList<std::string> columnNames;
    LinkedList<unsigned int> columnWidths;
    LinkedList<std::string> columnTexts;
    LinkedList<unsigned int> columnCounters;
    LinkedList<unsigned int> columnKinds;
    u32 columnGap;
};

} // namespace json
