// Visitors over the JSON elements, for the writers.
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
#define JSON_KIND(T) virtual void Visit(T&) = 0;
#include "core/json/ElementKinds.def"
};

class ConstVisitor {
public:
    virtual ~ConstVisitor() {}
#define JSON_KIND(T) virtual void Visit(const T&) = 0;
#include "core/json/ElementKinds.def"
};

} // namespace json
