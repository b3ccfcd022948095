// Text pieces the legacy drive and virtual-drive reports share.
#pragma once

#include <string>

#include "core/SizeText.h"
#include "core/Types.h"

// The room a report text starts with: most reports then fit without the string growing line by line.
constexpr size_t kReportRoom = 1024;

// Appends the formatted text (any length) to out.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Two lower-case hexadecimal digits and a blank per byte ("%02x "), appended to out.
void appendHexBytes(std::string& out, const u8* bytes, u32 count);
// Each printable byte unchanged, any other byte as a blank.
std::string printableText(const void* bytes, u32 count);
// Each byte written with "%c" as it is: a zero byte adds nothing.
std::string rawChars(const void* bytes, u32 count);
