// Row pieces the controller report sections share.
#pragma once

#include <cstring>
#include <string>

namespace json {
class Object;
}
struct CtrlInfoBlock;

// A text of a field of room bytes, ending at its first NUL or at the end of the field.
inline std::string fieldText(const char* field, size_t room) {
    return std::string(field, strnlen(field, room));
}
template <size_t N> std::string fieldText(const char (&field)[N]) {
    return fieldText(field, N);
}

// The names of the pending image components, in table order, separated by ", ".
std::string pendingImageNames(const CtrlInfoBlock& info);

// "Driver Name" and "Driver Version" from the system services: 0, or the status of the request that
// failed, with the row before it kept.
int addDriverRows(json::Object& out);
