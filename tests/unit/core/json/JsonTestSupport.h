// Helpers of the JSON unit tests.
#pragma once

#include <string>

#include "core/json/Elements.h"
#include "core/json/Output.h"
#include "core/json/Writer.h"

namespace jsontest {

// The text one writer makes of a document.
inline std::string render(json::Writer& writer, const json::Object& document) {
    outputText().clear();
    writer.Write(document);
    return outputText();
}

// An object of members given as name/value pairs, in order.
struct Pair {
    const char* name;
    json::UnknownElement value;
};
inline json::Object objectOf(std::initializer_list<Pair> pairs) {
    json::Object object;
    for (const Pair& p : pairs) {
        object.Insert(json::Object::Member(p.name, p.value), object.End());
    }
    return object;
}
inline json::Array arrayOf(std::initializer_list<json::UnknownElement> elements) {
    json::Array array;
    for (const json::UnknownElement& e : elements) {
        array.Insert(e);
    }
    return array;
}

} // namespace jsontest
