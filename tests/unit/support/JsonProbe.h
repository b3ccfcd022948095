// Reading values back out of rows and documents in the object-syntax tests.
#pragma once

#include <string>

#include "core/json/Elements.h"
#include "core/json/ShortText.h"

namespace probe {

// Runs the library's string visitor over the element and returns the text it collected; member()
// builds on this, so values of different types compare as plain strings.
inline std::string text(const json::UnknownElement& e) {
    json::UnknownElement::const_toStringVisitor v;
    e.Accept(v);
    return v.text;
}

inline bool has(const json::Object& o, const std::string& name) {
    return o.Find(name) != o.End();
}

// The "<absent>" marker keeps a missing member distinct from one whose text is empty.
inline std::string member(const json::Object& o, const std::string& name) {
    json::Object::iterator it = o.Find(name);
    return it == o.End() ? std::string("<absent>") : text(it->element);
}

inline const json::Array* array(const json::Object& o, const std::string& name) {
    json::Object::iterator it = o.Find(name);
    // A missing name gives null, which property() accepts, so the two calls can be nested without
    // a check between them.
    if (it == o.End()) {
        return nullptr;
    }
    json::UnknownElement::ConstCastVisitor_T<json::Array> v;
    it->element.Accept(v);
    return v.element;
}

inline const json::Object* object(const json::UnknownElement& e) {
    json::UnknownElement::ConstCastVisitor_T<json::Object> v;
    e.Accept(v);
    return v.element;
}

// The "Value" of the property row named name in a section, or "<absent>".
inline std::string property(const json::Array* rows, const std::string& name) {
    if (rows == nullptr) {
        return "<no section>";
    }
    for (json::Array::iterator it = rows->Begin(); it != rows->End(); ++it) {
        const json::Object* row = object(*it);
        // The first match wins and later duplicates are ignored; a matching row without "Value"
        // also yields "<absent>", through member().
        if (row && member(*row, "Property") == name) {
            return member(*row, "Value");
        }
    }
    return "<absent>";
}

} // namespace probe
