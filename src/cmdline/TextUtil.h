// Text helpers of the command-line language.
#pragma once

#include "core/Types.h"

// Text helpers of the command-line language. The functions returning const char* hand out one
// process-wide buffer each, overwritten by the next call.

const char* findText(const char* text, const char* pattern);
char* intToTextBuf(int value, char* buffer);
const char* intToText(int value);
// The size (digits, optionally '.' and up to three fraction digits) in 512-byte blocks, as decimal text;
// the unit token is TOKEN_SZ_MB, TOKEN_SZ_GB or TOKEN_SZ_TB (anything else counts as MB).
const char* sizeToBlockText(const char* number, u16 unitToken);
// Hexadecimal digits after blanks and an optional 0x, up to the first other character; no digits (or
// no text) give 0.
u64 hexToU64(const char* text);
void cutAtHash(char* text);
// "N/A" for 0xFFFF.
const char* u16ToText(u16 value);
// The object-syntax grammar's error report: an empty line, the message and a blank line, held in the
// scanner's session until the line's output stream is known.
void objectSyntaxError(void* scanner, const char* message);
