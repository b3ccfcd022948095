#pragma once

#include <string>

namespace json {

class Object;
class Array;
class Null;
template <typename T> class TrivialType_T;

typedef TrivialType_T<long> Integer;
typedef TrivialType_T<double> Number;
typedef TrivialType_T<std::string> String;

// Reaches the kind of an element. There is no boolean element; the operation exists for the writers.
class Visitor {
public:
    virtual ~Visitor() {}
    virtual void Visit(Array& array) = 0;
    virtual void Visit(Object& object) = 0;
    virtual void Visit(Integer& integer) = 0;
    virtual void Visit(Number& number) = 0;
    virtual void Visit(String& string) = 0;
    virtual void Visit(bool& boolean) = 0;
    virtual void Visit(Null& null) = 0;
};

class ConstVisitor {
public:
    virtual ~ConstVisitor() {}
    virtual void Visit(const Array& array) = 0;
    virtual void Visit(const Object& object) = 0;
    virtual void Visit(const Integer& integer) = 0;
    virtual void Visit(const Number& number) = 0;
    virtual void Visit(const String& string) = 0;
    virtual void Visit(const bool& boolean) = 0;
    virtual void Visit(const Null& null) = 0;
};

} // namespace json
