// The JSON element model: scalars, objects and arrays.
#include "core/json/Elements.h"

#include <cstdio>
#include <new>

#include "core/StrayText.h"

namespace json {

UnknownElement::UnknownElement() : kind(Kind::Null) {}
UnknownElement::UnknownElement(const UnknownElement& other) : kind(Kind::Null) {
    copy(other);
}
UnknownElement::UnknownElement(UnknownElement&& other) noexcept : kind(Kind::Null) {
    take(other);
}
UnknownElement::UnknownElement(int value) : kind(Kind::Integer), integer(long(value)) {}
UnknownElement::UnknownElement(unsigned int value) : kind(Kind::Integer), integer(long(value)) {}
UnknownElement::UnknownElement(long value) : kind(Kind::Integer), integer(value) {}
UnknownElement::UnknownElement(unsigned long value) : kind(Kind::Integer), integer(long(value)) {}
UnknownElement::UnknownElement(double value) : kind(Kind::Number), number(value) {}
UnknownElement::UnknownElement(const char* value)
    : kind(Kind::String), string(value ? std::string(value) : std::string()) {}
UnknownElement::UnknownElement(const std::string& value) : kind(Kind::String), string(value) {}
UnknownElement::UnknownElement(std::string&& value) : kind(Kind::String), string(std::move(value)) {}
UnknownElement::UnknownElement(const Integer& value) : kind(Kind::Integer), integer(value) {}
UnknownElement::UnknownElement(const Number& value) : kind(Kind::Number), number(value) {}
UnknownElement::UnknownElement(const String& value) : kind(Kind::String), string(value) {}
UnknownElement::UnknownElement(String&& value) : kind(Kind::String), string(std::move(value)) {}
UnknownElement::UnknownElement(const Object& value) : kind(Kind::Null) {
    holdObject(new Object(value));
}
UnknownElement::UnknownElement(const Array& value) : kind(Kind::Null) {
    holdArray(new Array(value));
}
UnknownElement::UnknownElement(Object&& value) : kind(Kind::Null) {
    holdObject(new Object(std::move(value)));
}
UnknownElement::UnknownElement(Array&& value) : kind(Kind::Null) {
    holdArray(new Array(std::move(value)));
}
UnknownElement::UnknownElement(const Null&) : kind(Kind::Null) {}

UnknownElement::~UnknownElement() {
    destroy();
}

void UnknownElement::destroy() {
    switch (kind) {
    case Kind::String:
        string.~String();
        break;
    case Kind::Object:
        delete object;
        break;
    case Kind::Array:
        delete array;
        break;
    default:
        break;
    }
    kind = Kind::Null;
}

// The allocator returns null when memory runs out.
void UnknownElement::holdObject(Object* value) {
    kind = value ? Kind::Object : Kind::Nothing;
    object = value;
}

void UnknownElement::holdArray(Array* value) {
    kind = value ? Kind::Array : Kind::Nothing;
    array = value;
}

void UnknownElement::take(UnknownElement& other) {
    switch (other.kind) {
    case Kind::Integer:
        new (&integer) Integer(other.integer);
        break;
    case Kind::Number:
        new (&number) Number(other.number);
        break;
    case Kind::String:
        new (&string) String(std::move(other.string));
        other.string.~String();
        break;
    case Kind::Object:
        object = other.object;
        break;
    case Kind::Array:
        array = other.array;
        break;
    default:
        break;
    }
    kind = other.kind;
    other.kind = Kind::Null;
}

void UnknownElement::copy(const UnknownElement& other) {
    switch (other.kind) {
    case Kind::Integer:
        new (&integer) Integer(other.integer);
        kind = Kind::Integer;
        break;
    case Kind::Number:
        new (&number) Number(other.number);
        kind = Kind::Number;
        break;
    case Kind::String:
        new (&string) String(other.string);
        kind = Kind::String;
        break;
    case Kind::Object:
        holdObject(new Object(*other.object));
        break;
    case Kind::Array:
        holdArray(new Array(*other.array));
        break;
    default:
        kind = other.kind;
        break;
    }
}

UnknownElement& UnknownElement::operator=(const UnknownElement& other) {
    if (this != &other) {
        // Copied first: the other may live inside this element's value.
        UnknownElement copied(other);
        destroy();
        take(copied);
    }
    return *this;
}

UnknownElement& UnknownElement::operator=(UnknownElement&& other) noexcept {
    if (this != &other) {
        // Taken first: the other may live inside this element's value.
        UnknownElement taken(std::move(other));
        destroy();
        take(taken);
    }
    return *this;
}

template <> Object& UnknownElement::convertTo<Object>() {
    if (kind != Kind::Object) {
        *this = UnknownElement(Object());
    }
    if (kind != Kind::Object) {
        static Object none;
        none = Object();
        return none;
    }
    return *object;
}

template <> String& UnknownElement::convertTo<String>() {
    if (kind != Kind::String) {
        *this = UnknownElement(String());
    }
    return string;
}

UnknownElement::operator Object&() {
    return convertTo<Object>();
}
UnknownElement::operator String&() {
    return convertTo<String>();
}

// Hands the element's value to the visitor of either kind.
template <class Self, class V> void UnknownElement::acceptBy(Self& self, V& visitor) {
    switch (self.kind) {
    case Kind::Null: {
        Null none;
        visitor.Visit(none);
        break;
    }
    case Kind::Integer:
        visitor.Visit(self.integer);
        break;
    case Kind::Number:
        visitor.Visit(self.number);
        break;
    case Kind::String:
        visitor.Visit(self.string);
        break;
    case Kind::Object:
        visitor.Visit(*self.object);
        break;
    case Kind::Array:
        visitor.Visit(*self.array);
        break;
    case Kind::Nothing:
        break;
    }
}

void UnknownElement::Accept(ConstVisitor& visitor) const {
    acceptBy(*this, visitor);
}

void UnknownElement::Accept(Visitor& visitor) {
    acceptBy(*this, visitor);
}

// Objects equal objects and arrays equal arrays whatever they hold.
bool UnknownElement::operator==(const UnknownElement& other) const {
    if (kind != other.kind) {
        return false;
    }
    switch (kind) {
    case Kind::Integer:
        return integer == other.integer;
    case Kind::Number:
        return number == other.number;
    case Kind::String:
        return string == other.string;
    default:
        return true;
    }
}

namespace {

bool isLegacyMessage(const std::string& name) {
    return name.size() == std::char_traits<char>::length(LEGACY_MESSAGE) && name == LEGACY_MESSAGE;
}

} // namespace

Object& Object::operator=(const Object& other) {
    if (this != &other) {
        members = other.members;
        index.reset();
    }
    return *this;
}

void Object::indexMember(iterator it) const {
    index->emplace(std::string_view(it->name), it); // a repeated name keeps its first member
}

Object::iterator Object::Find(const std::string& name) const {
    if (!index && members.size() >= kIndexedFrom) {
        index.reset(new NameIndex(members.size() * 2));
        for (iterator it = Begin(); it != End(); ++it) {
            indexMember(it);
        }
    }
    if (index) {
        NameIndex::const_iterator found = index->find(std::string_view(name));
        return found == index->end() ? End() : found->second;
    }
    iterator it = Begin();
    for (; it != End(); ++it) {
        if (it->name == name) {
            break;
        }
    }
    return it;
}

Object& Object::operator=(Object&& other) {
    if (this != &other) {
        members = std::move(other.members);
        index = std::move(other.index);
    }
    return *this;
}

Object::iterator Object::append(Member&& member) {
    members.push_back(std::move(member));
    iterator added = members.last();
    if (index) {
        indexMember(added);
    }
    return added;
}

Object::iterator Object::duplicateOf(const std::string& name) const {
    if (isLegacyMessage(name)) {
        return End();
    }
    iterator existing = Find(name);
    if (existing != End()) {
        printStrayText("\nObject member already exists\n");
    }
    return existing;
}

Object::iterator Object::Insert(const Member& member, iterator position) {
    iterator existing = duplicateOf(member.name);
    if (existing != End()) {
        return existing;
    }
    if (position == End()) {
        return append(Member(member));
    }
    position = members.insertAfter(position, member);
    if (index) {
        indexMember(position);
    }
    return position;
}

Object::iterator Object::Insert(Member&& member, iterator position) {
    if (position != End()) {
        return Insert(static_cast<const Member&>(member), position);
    }
    iterator existing = duplicateOf(member.name);
    if (existing != End()) {
        return existing;
    }
    return append(std::move(member));
}

template <typename Name> UnknownElement& Object::memberNamed(Name&& name) {
    iterator it = isLegacyMessage(name) ? End() : Find(name);
    if (it == End()) {
        it = append(Member(std::forward<Name>(name)));
    }
    return it->element;
}

UnknownElement& Object::operator[](const std::string& name) {
    return memberNamed(name);
}

UnknownElement& Object::operator[](std::string&& name) {
    return memberNamed(std::move(name));
}

Array& Array::operator=(const Array& other) {
    if (this != &other) {
        elements = other.elements;
    }
    return *this;
}

Array& Array::operator=(Array&& other) {
    elements = std::move(other.elements);
    return *this;
}

} // namespace json
