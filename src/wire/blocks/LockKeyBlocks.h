// Security key records: the new key of kOpLockKeyCreate, the key text of kOpLockKeyVerify,
// kOpLockKeyChange and kOpEscrowKeySet, and the key id of kOpKeyIdRead and kOpKeyIdWrite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "wire/FwOpcodes.h"

struct LockKeyCreateBlock {
    char key[36];
    char passphrase[72]; // empty when none
    char keyId[256];
};

static_assert(sizeof(LockKeyCreateBlock) == kLenLockKeyCreate, "key creation record is 364 bytes");
static_assert(offsetof(LockKeyCreateBlock, passphrase) == 36, "passphrase at 36");
static_assert(offsetof(LockKeyCreateBlock, keyId) == 108, "key id at 108");

// Mailbox flags of kOpLockKeyCreate.
enum : uint8_t {
    kLockKeyCreateFirst = 0,   // the first key
    kLockKeyCreateChange = 4,  // a new key, current once the old one is shown
    kLockKeyCreateExternal = 16, // the key comes from a key management server
    kLockKeyCreateToExternal = 20, // a change to the key management server
};

// A text field filled from the start, zero after the text; a text that fills the field keeps no
// terminator. False, with the field untouched, for a text longer than the field.
inline bool putKeyField(char* field, size_t width, const std::string& text) {
    if (text.size() > width) {
        return false;
    }
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), text.size());
    return true;
}

// The text of a field, read up to its width.
inline std::string keyFieldText(const char* field, size_t width) {
    size_t length = 0;
    while (length < width && field[length] != '\0') {
        ++length;
    }
    return std::string(field, length);
}
