// What the security key commands of both syntaxes share: the rules for typed keys and passphrases.
#include "CpMgmt/CmdPro/security/SecurityKeyRules.h"

#include "core/Messages.h"
#include "raid/Adapter.h"

namespace {

const size_t kShortestKey = 8;
const size_t kLongestKey = 32;

bool isSymbol(unsigned char c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

bool followsKeyRule(const std::string& text) {
    if (text.size() < kShortestKey || text.size() > kLongestKey) {
        return false;
    }
    bool digit = false, lower = false, upper = false, symbol = false;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        digit = digit || (c >= '0' && c <= '9');
        lower = lower || (c >= 'a' && c <= 'z');
        upper = upper || (c >= 'A' && c <= 'Z');
        symbol = symbol || isSymbol(c);
    }
    return digit && lower && upper && symbol;
}

} // namespace

bool checkKeyText(const std::string& text, const char* label) {
    if (followsKeyRule(text)) {
        return true;
    }
    printMessage(MSG_KEY_TEXT_RULES, label);
    return false;
}

bool securityEnabled(Adapter* adapter, int number) {
    u8 supported = 0;
    adapter->isSecuritySupported(&supported);
    if (supported == 0) {
        printMessage(MSG_ENCRYPTION_DISABLED, number);
        return false;
    }
    return true;
}

u8 lockKeyAssigned(Adapter* adapter) {
    u8 assigned = 0;
    adapter->isLockKeyAssigned(&assigned);
    return assigned;
}
