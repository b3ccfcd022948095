// The JSON element model: scalars, objects and arrays held by one element type.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/List.h"
#include "core/Types.h"
#include "core/json/NodeList.h"
#include "core/json/SpecialNames.h"
#include "core/json/Visitor.h"

namespace json {

// A scalar: integer (flag: hexadecimal in text), number (flag unused) or string (flag: wrap at 48
// characters in text). Equality compares the value only.
template <typename T> class TrivialType_T {
public:
    TrivialType_T() : value(), flag(0) {}
    TrivialType_T(const T& v) : value(v), flag(0) {}
    TrivialType_T(T&& v) : value(std::move(v)), flag(0) {}
    TrivialType_T(const T& v, bool f) : value(v), flag(f ? 1 : 0) {}
    TrivialType_T(T&& v, bool f) : value(std::move(v)), flag(f ? 1 : 0) {}

    T& Value() { return value; }
    const T& Value() const { return value; }
    u32 Flag() const { return flag; }

    bool operator==(const TrivialType_T& other) const { return value == other.value; }

private:
    T value;
    u32 flag;
};

class Null {
public:
    bool operator==(const Null&) const { return true; }
};

// A value of one of the kinds above, an object or an array, owned by the element: scalars held in it,
// an object or an array on the heap. A moved-from element is null.
class UnknownElement {
public:
    UnknownElement();
    UnknownElement(const UnknownElement& other);
    UnknownElement(UnknownElement&& other) noexcept;
    UnknownElement(int value);
    UnknownElement(unsigned int value);
    UnknownElement(long value);
    UnknownElement(unsigned long value);
    UnknownElement(double value);
    UnknownElement(const char* value);
    UnknownElement(const std::string& value);
    UnknownElement(std::string&& value);
    UnknownElement(const Integer& value);
    UnknownElement(const Number& value);
    UnknownElement(const String& value);
    UnknownElement(String&& value);
    UnknownElement(const Object& value);
    UnknownElement(const Array& value);
    UnknownElement(Object&& value);
    UnknownElement(Array&& value);
    UnknownElement(const Null& value);
    // The model has no boolean kind; this keeps a bool from turning into an integer by accident.
    UnknownElement(bool value) = delete;
    ~UnknownElement();

    UnknownElement& operator=(const UnknownElement& other);
    UnknownElement& operator=(UnknownElement&& other) noexcept;

    // Replace a value of another kind by an empty one, then give access to it.
    operator Object&();
    operator String&();

    void Accept(ConstVisitor& visitor) const;
    void Accept(Visitor& visitor);

    // Same kind and equal value; any two objects (or arrays) are equal.
    bool operator==(const UnknownElement& other) const;

    template <typename T> class CastVisitor_T;
    template <typename T> class ConstCastVisitor_T;
    class const_toStringVisitor;

private:
    // Nothing: an object or array that found no memory; such an element reads as nothing.
    enum class Kind : u8 { Null, Integer, Number, String, Object, Array, Nothing };

    template <typename T> T& convertTo();
    // The value is destroyed and the element left without one (the kind is then set by the caller).
    template <class Self, class V> static void acceptBy(Self& self, V& visitor);
    void destroy();
    // Takes the other's value; the other is left null.
    void take(UnknownElement& other);
    void copy(const UnknownElement& other);
    void holdObject(Object* value);
    void holdArray(Array* value);

    Kind kind;
    union {
        Integer integer;
        Number number;
        String string;
        Object* object;
        Array* array;
    };
};

// Visitors that find an element of kind T: `element` is null unless the visited element is a T.
template <typename T> class UnknownElement::CastVisitor_T : public Visitor {
public:
    CastVisitor_T() : element(nullptr) {}
#define JSON_KIND(K)                                                                                         \
    void Visit(K& v) override {                                                                              \
        take(v);                                                                                             \
    }
#include "core/json/ElementKinds.def"

    T* element;

private:
    void take(T& v) {
        element = &v;
    }
    template <typename U> void take(U&) {}
};

template <typename T> class UnknownElement::ConstCastVisitor_T : public ConstVisitor {
public:
    ConstCastVisitor_T() : element(nullptr) {}
#define JSON_KIND(K)                                                                                         \
    void Visit(const K& v) override {                                                                        \
        take(v);                                                                                             \
    }
#include "core/json/ElementKinds.def"

    const T* element;

private:
    void take(const T& v) {
        element = &v;
    }
    template <typename U> void take(const U&) {}
};

// Members in insertion order. A name appears once, except "Legacy Message", which repeats.
class Object {
public:
    struct Member {
        Member(const std::string& memberName = std::string(), const UnknownElement& value = UnknownElement())
            : name(memberName), element(value) {}
        Member(const std::string& memberName, UnknownElement&& value)
            : name(memberName), element(std::move(value)) {}
        explicit Member(std::string&& memberName) : name(std::move(memberName)), element() {}
        bool operator==(const Member& other) const { return name == other.name && element == other.element; }

        std::string name;
        UnknownElement element;
    };
    typedef NodeList<Member>::Iterator iterator;
    typedef NodeList<Member>::Iterator const_iterator;

    Object() {}
    Object(const Object& other) : members(other.members) {}
    Object& operator=(const Object& other);
    // Takes the other object's members; the other object is left empty.
    Object(Object&& other) : members(std::move(other.members)), index(std::move(other.index)) {}
    Object& operator=(Object&& other);
    ~Object() {}

    bool Empty() const { return members.empty(); }
    iterator Begin() const { return members.begin(); }
    iterator End() const { return members.end(); }
    iterator Find(const std::string& name) const;
    // Adds a copy of the member; a repeated name (other than "Legacy Message") is refused with a line
    // on the stray-text stream (core/StrayText.h) and the position of the existing member is returned.
    iterator Insert(const Member& member, iterator position);
    // The same, taking the member when it goes at the end.
    iterator Insert(Member&& member, iterator position);
    // The member's element, created as null at the end when missing ("Legacy Message": always new).
    UnknownElement& operator[](const std::string& name);
    // The same, the new member taking the name (a member named by a literal builds its name once).
    UnknownElement& operator[](std::string&& name);
    void Clear() {
        members.clear();
        index.reset();
    }

private:
    // The first member of each name, over the members' own names (a member never moves nor renames).
    typedef std::unordered_map<std::string_view, iterator> NameIndex;
    // Objects of fewer members are searched in order.
    static constexpr u32 kIndexedFrom = 32;

    // The existing member of that name, or End() when the name may be added.
    iterator duplicateOf(const std::string& name) const;
    // Appends the member and returns its position.
    iterator append(Member&& member);
    // operator[] for a name to copy or to take.
    template <typename Name> UnknownElement& memberNamed(Name&& name);
    void indexMember(iterator it) const;

    NodeList<Member> members;
    // Built by the first look-up in a large object, then kept up by every addition.
    mutable std::unique_ptr<NameIndex> index;
};

class Array {
public:
    typedef NodeList<UnknownElement>::Iterator iterator;
    typedef NodeList<UnknownElement>::Iterator const_iterator;

    Array() {}
    Array(const Array& other) : elements(other.elements) {}
    Array& operator=(const Array& other);
    // Takes the other array's elements; the other array is left empty.
    Array(Array&& other) : elements(std::move(other.elements)) {}
    Array& operator=(Array&& other);
    ~Array() {}

    bool Empty() const { return elements.empty(); }
    u32 Size() const { return elements.size(); }
    iterator Begin() const { return elements.begin(); }
    iterator End() const { return elements.end(); }
    void Insert(const UnknownElement& element) { elements.push_back(element); }
    void Insert(UnknownElement&& element) { elements.push_back(std::move(element)); }
    // Grows with null elements up to the index when needed.
    UnknownElement& operator[](u32 index) { return elements[index]; }
    void Clear() { elements.clear(); }

private:
    NodeList<UnknownElement> elements;
};

} // namespace json
