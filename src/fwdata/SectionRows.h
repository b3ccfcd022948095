// Row pieces the controller report sections share.
#pragma once

#include <cstring>
#include <string>

namespace json {
class Object;
}

// A text of a fixed field, ending at its first NUL or at the end of the field.
template <size_t N> std::string fieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// "Driver Name" and "Driver Version" from the system services: 0, or the status of the request that
// failed, with the row before it kept.
int addDriverRows(json::Object& out);
