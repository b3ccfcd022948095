// The rules the security key commands of both syntaxes hold typed keys, passphrases and key ids to.
#pragma once

#include <string>

#include "core/Types.h"

// The longest key id the commands accept.
const size_t kMaxKeyIdLength = 256;
// The longest old key a change can show the firmware (a key text record keeps its terminator).
const size_t kMaxOldKeyLength = 103;

// 8 to 32 bytes holding a digit, a lower-case and an upper-case letter and a printable ASCII character
// that is neither; other bytes count for the length only. A text that breaks the rule prints
// MSG_KEY_TEXT_RULES naming the label.
bool checkKeyText(const std::string& text, const char* label);
