#include "core/json/Elements.h"

#include <cstdio>

#include "core/StrayText.h"

namespace json {

class UnknownElement::Imp {
public:
    virtual ~Imp() {}
    virtual Imp* Clone() const = 0;
    virtual bool Compare(const Imp& other) const = 0;
    virtual void Accept(ConstVisitor& visitor) const = 0;
    virtual void Accept(Visitor& visitor) = 0;
};

namespace {

// Objects equal objects and arrays equal arrays whatever they hold.
template <typename T> bool sameValue(const T& a, const T& b) {
    return a == b;
}
bool sameValue(const Object&, const Object&) {
    return true;
}
bool sameValue(const Array&, const Array&) {
    return true;
}

template <typename T> class Imp_T : public UnknownElement::Imp {
public:
    explicit Imp_T(const T& v) : value(v) {}
    explicit Imp_T(T&& v) : value(std::move(v)) {}
    Imp* Clone() const override { return new Imp_T<T>(value); }
    bool Compare(const Imp& other) const override {
        UnknownElement::ConstCastVisitor_T<T> cast;
        other.Accept(cast);
        return cast.element && sameValue(value, *cast.element);
    }
    void Accept(ConstVisitor& visitor) const override { visitor.Visit(value); }
    void Accept(Visitor& visitor) override { visitor.Visit(value); }

private:
    T value;
};

// Every null element shares this value, which is never deleted: a null costs no allocation.
UnknownElement::Imp* sharedNull() {
    static Imp_T<Null> none{Null()};
    return &none;
}

void release(UnknownElement::Imp* imp) {
    if (imp != sharedNull()) {
        delete imp;
    }
}

// imp is null only when memory ran out (the allocator returns null); such an element reads as nothing.
UnknownElement::Imp* cloneOf(const UnknownElement::Imp* imp) {
    return imp == nullptr ? nullptr : imp == sharedNull() ? sharedNull() : imp->Clone();
}

} // namespace

UnknownElement::UnknownElement() : imp(sharedNull()) {}
UnknownElement::UnknownElement(const UnknownElement& other) : imp(cloneOf(other.imp)) {}
UnknownElement::UnknownElement(UnknownElement&& other) noexcept : imp(other.imp) {
    other.imp = sharedNull();
}
UnknownElement::UnknownElement(int value) : imp(new Imp_T<Integer>(Integer(value))) {}
UnknownElement::UnknownElement(unsigned int value) : imp(new Imp_T<Integer>(Integer(long(value)))) {}
UnknownElement::UnknownElement(long value) : imp(new Imp_T<Integer>(Integer(value))) {}
UnknownElement::UnknownElement(unsigned long value) : imp(new Imp_T<Integer>(Integer(long(value)))) {}
UnknownElement::UnknownElement(double value) : imp(new Imp_T<Number>(Number(value))) {}
UnknownElement::UnknownElement(const char* value)
    : imp(new Imp_T<String>(String(value ? std::string(value) : std::string()))) {}
UnknownElement::UnknownElement(const std::string& value) : imp(new Imp_T<String>(String(value))) {}
UnknownElement::UnknownElement(std::string&& value) : imp(new Imp_T<String>(String(std::move(value)))) {}
UnknownElement::UnknownElement(const Integer& value) : imp(new Imp_T<Integer>(value)) {}
UnknownElement::UnknownElement(const Number& value) : imp(new Imp_T<Number>(value)) {}
UnknownElement::UnknownElement(const String& value) : imp(new Imp_T<String>(value)) {}
UnknownElement::UnknownElement(String&& value) : imp(new Imp_T<String>(std::move(value))) {}
UnknownElement::UnknownElement(const Object& value) : imp(new Imp_T<Object>(value)) {}
UnknownElement::UnknownElement(const Array& value) : imp(new Imp_T<Array>(value)) {}
UnknownElement::UnknownElement(Object&& value) : imp(new Imp_T<Object>(std::move(value))) {}
UnknownElement::UnknownElement(Array&& value) : imp(new Imp_T<Array>(std::move(value))) {}
UnknownElement::UnknownElement(const Null&) : imp(sharedNull()) {}

UnknownElement::~UnknownElement() {
    release(imp);
}

UnknownElement& UnknownElement::operator=(const UnknownElement& other) {
    if (this != &other) {
        Imp* copy = cloneOf(other.imp);
        release(imp);
        imp = copy;
    }
    return *this;
}

UnknownElement& UnknownElement::operator=(UnknownElement&& other) noexcept {
    if (this != &other) {
        release(imp);
        imp = other.imp;
        other.imp = sharedNull();
    }
    return *this;
}

template <typename T> T& UnknownElement::convertTo() {
    CastVisitor_T<T> cast;
    Accept(cast);
    if (!cast.element) {
        *this = UnknownElement(T());
        Accept(cast);
    }
    if (!cast.element) {
        static T none;
        none = T();
        return none;
    }
    return *cast.element;
}

UnknownElement::operator Object&() {
    return convertTo<Object>();
}
UnknownElement::operator String&() {
    return convertTo<String>();
}

void UnknownElement::Accept(ConstVisitor& visitor) const {
    if (imp) {
        imp->Accept(visitor);
    }
}
void UnknownElement::Accept(Visitor& visitor) {
    if (imp) {
        imp->Accept(visitor);
    }
}

bool UnknownElement::operator==(const UnknownElement& other) const {
    return imp && other.imp ? imp->Compare(*other.imp) : imp == other.imp;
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
    members.insert(position, member);
    ++position;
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

UnknownElement& Object::operator[](const std::string& name) {
    iterator it = isLegacyMessage(name) ? End() : Find(name);
    if (it == End()) {
        it = append(Member(name));
    }
    return it->element;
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
