// printf-style formatting into a string without the C library's formatter for the common conversions.
#pragma once

#include <cstdarg>
#include <string>

// Appends the text vsnprintf would produce for the format and arguments, embedded NULs included. The
// conversions d i u x X c s and %% with the flags - 0 + and blank, a width, a precision and the length
// modifiers hh h l ll are built here; any other format goes to vsnprintf whole.
void appendFormatV(std::string& out, const char* format, va_list args);
