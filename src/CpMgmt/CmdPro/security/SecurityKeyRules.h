// What the security key commands of both syntaxes share: the rules they hold typed keys, passphrases
// and key ids to, and the controller's security state.
#pragma once

#include <string>

#include "core/Types.h"

class Adapter;

// The longest key id the commands accept.
const size_t kMaxKeyIdLength = 256;
// The longest old key a change can show the firmware (a key text record keeps its terminator).
const size_t kMaxOldKeyLength = 103;

// 8 to 32 bytes holding a digit, a lower-case and an upper-case letter and a printable ASCII character
// that is neither; other bytes count for the length only. A text that breaks the rule prints
// MSG_KEY_TEXT_RULES naming the label.
bool checkKeyText(const std::string& text, const char* label);

// Whether the controller has drive security; MSG_ENCRYPTION_DISABLED with the number when not.
bool securityEnabled(Adapter* adapter, int number);
// The controller's key-assigned bit, 0 when it cannot be read.
u8 lockKeyAssigned(Adapter* adapter);
