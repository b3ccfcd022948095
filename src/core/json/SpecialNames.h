// Member names the writers treat apart.
#pragma once

namespace json {

// Member names the writers treat apart.
constexpr const char* LEGACY_MESSAGE = "Legacy Message"; // repeatable; preformatted text, text layout only
constexpr const char* BEGIN_TABLE = "Begin Table";       // members up to End Table form a one-row table
constexpr const char* END_TABLE = "End Table";
constexpr const char* OBJECT_INFORMATION = "Object Information"; // JSON only
constexpr const char* COMMAND_STATUS = "Command Status";         // printed without a heading in text
constexpr const char* RESPONSE_DATA = "Response Data";

} // namespace json
