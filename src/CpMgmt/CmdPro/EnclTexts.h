// Texts of the enclosure reports that both syntaxes show.
#pragma once

#include <string>

#include "core/Types.h"

// The text of an element status code: the legacy reports' (ending with a line end) and the object
// syntax's; codes past 7 are invalid.
const char* legacyElementStatusText(u32 code);
const char* elementStatusText(u32 code);
// "SAFTE", "SES", "SGPIO", any other type "Unknown".
const char* enclTypeName(u8 type);
// The bytes as characters, a blank for each one that is not printable.
std::string printableText(const u8* at, u32 length);
