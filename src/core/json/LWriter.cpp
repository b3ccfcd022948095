// Renders a document as the aligned text layout.
#include "core/json/LWriter.h"

#include "core/json/Output.h"
#include "core/json/ShortText.h"

namespace json {

namespace {

typedef UnknownElement::const_toStringVisitor ShortText;

const u32 WRAP_WIDTH = 48;
// Stands in for a row number while the widths are measured.
const u32 WIDEST_ROW_NUMBER = 999;

// A nested object or array of a table row, written after the table under its title.
struct NestedValue {
    std::string title;
    UnknownElement value;
    bool operator==(const NestedValue& other) const { return title == other.title && value == other.value; }
};

bool isContainer(const UnknownElement& element) {
    UnknownElement::ConstCastVisitor_T<Object> object;
    UnknownElement::ConstCastVisitor_T<Array> array;
    element.Accept(object);
    element.Accept(array);
    return object.element || array.element;
}

const Object* asObject(const UnknownElement& element) {
    UnknownElement::ConstCastVisitor_T<Object> cast;
    element.Accept(cast);
    return cast.element;
}

ShortText shortText(const UnknownElement& element) {
    ShortText text;
    element.Accept(text);
    return text;
}

bool endsWithAmpersand(const std::string& name) {
    return !name.empty() && name[name.size() - 1] == '&';
}

bool isSizeColumn(const std::string& name) {
    return name == "SIZE" || name == "Size" || name == "size";
}

std::string nestedTitle(const std::string& name, u32 row) {
    return "<" + name + " " + std::to_string(row) + ">";
}

void appendUnderlinedTitle(const std::string& title, const char* suffix) {
    appendChar('\n');
    appendText(title.c_str());
    appendText(suffix);
    appendChar('\n');
    appendRepeat('=', u32(title.size()));
    appendChar('\n');
}

} // namespace

void LWriter::Write(const Object& object) {
    bool inTable = false;
    LinkedList<std::string> cells;
    for (Object::const_iterator it = object.Begin(); it != object.End(); ++it) {
        const std::string& name = it->name;
        if (name == BEGIN_TABLE) {
            inTable = true;
            columnTexts.clear();
            columnWidths.clear();
            columnKinds.clear();
            cells.clear();
        } else if (name == END_TABLE) {
            if (inTable) {
                writeOneRowTable(cells);
            }
            inTable = false;
        } else if (name == OBJECT_INFORMATION) {
            continue;
        } else if (inTable) {
            ShortText text = shortText(it->element);
            columnTexts.push_back(name);
            columnWidths.push_back(u32(name.size() > text.text.size() ? name.size() : text.text.size()));
            columnKinds.push_back(text.kind);
            cells.push_back(text.text);
        } else {
            writeMember(*it);
        }
    }
}

void LWriter::writeMember(const Object::Member& member) {
    const std::string& name = member.name;
    if (name != LEGACY_MESSAGE && name != COMMAND_STATUS && name != RESPONSE_DATA) {
        if (isContainer(member.element)) {
            appendUnderlinedTitle(name, " :");
        } else {
            appendText((endsWithAmpersand(name) ? name.substr(0, name.size() - 1) : name).c_str());
            appendText(" = ");
        }
    }
    Write(member.element);
    appendChar('\n');
}

void LWriter::writeOneRowTable(LinkedList<std::string>& cells) {
    writeHeadingLine();
    writeDashedLine();
    for (u32 column = 0; column < columnTexts.size(); ++column) {
        writeCell(cells[column], column, false);
    }
    appendChar('\n');
}

void LWriter::Write(const Array& array) {
    if (inArray || array.Empty()) {
        return;
    }
    inArray = 1;
    appendChar('\n');
    if (!asObject(*array.Begin())) {
        // An array of scalars or of arrays is not laid out.
        inArray = 0;
        return;
    }
    writeArrayTable(array);
}

void LWriter::writeArrayTable(const Array& array) {
    setColumnsFrom(array);
    writeDashedLine();
    writeHeadingLine();
    writeDashedLine();

    const u32 columns = columnNames.size();
    LinkedList<NestedValue> nested;
    for (Array::const_iterator it = array.Begin(); it != array.End(); ++it) {
        const Object* row = asObject(*it);
        if (!row) {
            continue;
        }
        // Columns the row has no member for stay empty.
        for (u32 column = 0; column < columns; ++column) {
            columnTexts[column] = std::string();
        }
        for (Object::const_iterator m = row->Begin(); m != row->End(); ++m) {
            if (m->name == LEGACY_MESSAGE) {
                continue;
            }
            const u32 column = columnOf(m->name);
            std::string text;
            if (isContainer(m->element)) {
                text = nestedTitle(m->name, columnCounters[column]);
                nested.push_back(NestedValue{text, m->element});
            } else {
                text = shortText(m->element).text;
            }
            columnTexts[column] = text;
            ++columnCounters[column];
        }
        for (u32 column = 0; column < columns; ++column) {
            writeCell(columnTexts[column], column, false);
        }
        appendChar('\n');
    }
    writeDashedLine();
    inArray = 0;

    for (LinkedList<NestedValue>::Iterator it = nested.begin(); it != nested.end(); ++it) {
        appendUnderlinedTitle(it->title, ":");
        Write(it->value);
    }
}

// One column per member name of any row, in the order the names first appear; a column takes its kind
// from the first value under it and is as wide as its widest cell or its heading.
void LWriter::setColumnsFrom(const Array& array) {
    columnNames.clear();
    columnKinds.clear();
    columnTexts.clear();
    columnWidths.clear();
    columnCounters.clear();
    for (Array::const_iterator it = array.Begin(); it != array.End(); ++it) {
        const Object* row = asObject(*it);
        if (!row) {
            continue;
        }
        for (Object::const_iterator m = row->Begin(); m != row->End(); ++m) {
            if (m->name == LEGACY_MESSAGE) {
                continue;
            }
            const u32 column = columnOf(m->name);
            if (column == columnNames.size()) {
                columnNames.push_back(m->name);
                columnTexts.push_back(m->name);
                columnWidths.push_back(u32(m->name.size()));
                columnCounters.push_back(0);
                columnKinds.push_back(isSizeColumn(m->name) ? u32(ShortText::KIND_NUMBER)
                                                            : shortText(m->element).kind);
            }
            std::string text =
                isContainer(m->element) ? nestedTitle(m->name, WIDEST_ROW_NUMBER) : shortText(m->element).text;
            if (text.size() > columnWidths[column]) {
                columnWidths[column] = u32(text.size());
            }
        }
    }
}

// The column of that member name, or the column count when it has none.
u32 LWriter::columnOf(const std::string& name) const {
    u32 column = 0;
    for (LinkedList<std::string>::Iterator it = columnNames.begin(); it != columnNames.end(); ++it) {
        if (*it == name) {
            return column;
        }
        ++column;
    }
    return column;
}

void LWriter::writeDashedLine() {
    for (LinkedList<unsigned int>::Iterator it = columnWidths.begin(); it != columnWidths.end(); ++it) {
        appendRepeat('-', *it + columnGap);
    }
    appendChar('\n');
}

// A heading that ends in '&' is shown as blanks.
void LWriter::writeHeadingLine() {
    for (u32 column = 0; column < columnTexts.size(); ++column) {
        writeCell(columnTexts[column], column, endsWithAmpersand(columnTexts[column]));
    }
    appendChar('\n');
}

// Numbers (kind 2) are right-aligned, everything else left-aligned; then the gap.
void LWriter::writeCell(const std::string& text, u32 column, bool blankOut) {
    u32 width = columnWidths[column];
    u32 length = u32(text.size());
    u32 pad = width > length ? width - length : 0;
    bool right = columnKinds[column] == ShortText::KIND_NUMBER;
    if (right) {
        appendRepeat(' ', pad);
    }
    if (blankOut) {
        appendRepeat(' ', length);
    } else {
        appendText(text.c_str());
    }
    if (!right) {
        appendRepeat(' ', pad);
    }
    appendRepeat(' ', columnGap);
}

void LWriter::Write(const String& string) {
    const bool wrap = string.Flag() != 0;
    if (wrap) {
        appendChar('\n');
    }
    const char* text = string.Value().c_str();
    for (u32 i = 0; text[i] != '\0'; ++i) {
        appendChar(text[i]);
        if (wrap && (i + 1) % WRAP_WIDTH == 0) {
            appendChar('\n');
        }
    }
}

void LWriter::Write(const Integer& integer) {
    appendText(integerText(integer.Value(), integer.Flag() != 0).c_str());
}

} // namespace json
