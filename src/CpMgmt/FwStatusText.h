// Short firmware status texts of the object syntax's "ErrMsg" column.
#pragma once

#include <string>

#include "core/Types.h"

// The text of a code of 1 to 254 that has a row, else "".
std::string fwStatusShortText(int code);
// The short text of a failed status, or its number when the status has no text.
std::string fwStatusDescription(int code);
