// The key=value files of the adapter settings commands: the line reader.
#include "CpMgmt/SettingsFile.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include "cmdline/TextUtil.h"
#include "core/FileIO.h"
#include "wire/blocks/MfcDefaultsBlock.h"

namespace settings {

namespace {

#define MFC_KEY(key, field, shift, bits, accept, low, high, limited, text)                                   \
    {#key,                                                                                                   \
     static_cast<u8>(offsetof(MfcDefaultsBlock, field)),                                                     \
     static_cast<u8>(sizeof(MfcDefaultsBlock::field)),                                                       \
     shift,                                                                                                  \
     bits,                                                                                                   \
     Accept::accept,                                                                                         \
     low,                                                                                                    \
     high,                                                                                                   \
     limited,                                                                                                \
     text},
const MfcKey kMfcKeys[] = {
#include "CpMgmt/MfcSettingKeys.def"
};

const u32 kMfcKeyCount = sizeof kMfcKeys / sizeof kMfcKeys[0];

// Where the address is read from, and how many groups it has.
const size_t kSasTextLength = 31;
const int kSasGroups = 8;

u32 fieldMask(const MfcKey& key) {
    u32 bits = key.bits ? key.bits : key.size * 8u;
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
}

bool isBlank(char c) {
    return isspace(static_cast<unsigned char>(c)) != 0;
}

void trimRight(char* text) {
    size_t n = strlen(text);
    while (n > 0 && isBlank(text[n - 1])) {
        text[--n] = '\0';
    }
}

char* trimmed(char* text, bool trimLeft) {
    trimRight(text);
    while (trimLeft && isBlank(*text)) {
        ++text;
    }
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One group: blanks, an optional "0x", hexadecimal digits; -1 above 0xFF.
int sasGroup(const char* text) {
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text += 2;
    }
    int value = 0;
    for (int d; (d = hexDigit(*text)) >= 0; ++text) {
        value = value * 16 + d;
        if (value > 0xFF) {
            return -1;
        }
    }
    return value;
}

} // namespace

const MfcKey* mfcKeys(u32* count) {
    if (count) {
        *count = kMfcKeyCount;
    }
    return kMfcKeys;
}

const MfcKey* findMfcKey(const char* key, u8 limit) {
    if (!key) {
        return nullptr;
    }
    for (const MfcKey& row : kMfcKeys) {
        if (strcmp(row.key, key) == 0) {
            return row.limited && limit <= 64 ? nullptr : &row;
        }
    }
    return nullptr;
}

u32 fieldValue(const MfcDefaultsBlock& block, const MfcKey& key) {
    const u8* bytes = reinterpret_cast<const u8*>(&block) + key.offset;
    u32 whole = 0;
    for (u8 i = 0; i < key.size && i < 4; ++i) {
        whole |= u32(bytes[i]) << (8 * i);
    }
    return (whole >> key.shift) & fieldMask(key);
}

void storeField(MfcDefaultsBlock* block, const MfcKey& key, u32 value) {
    u8* bytes = reinterpret_cast<u8*>(block) + key.offset;
    u32 whole = 0;
    for (u8 i = 0; i < key.size && i < 4; ++i) {
        whole |= u32(bytes[i]) << (8 * i);
    }
    const u32 mask = fieldMask(key) << key.shift;
    whole = (whole & ~mask) | ((value << key.shift) & mask);
    for (u8 i = 0; i < key.size && i < 4; ++i) {
        bytes[i] = static_cast<u8>(whole >> (8 * i));
    }
}

u8 extendedLimit(const MfcDefaultsBlock& block) {
    return block.validLength ? block.validLength : 64;
}

i64 decimalValue(const char* text) {
    if (!text) {
        return 0;
    }
    while (isBlank(*text)) {
        ++text;
    }
    bool negative = *text == '-';
    if (*text == '+' || *text == '-') {
        ++text;
    }
    // Held just past the 32-bit range, so a longer run of digits cannot wrap back into a range.
    const i64 cap = i64(1) << 33;
    i64 value = 0;
    for (; isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = value * 10 + (*text - '0');
        if (value > cap) {
            value = cap;
        }
    }
    return negative ? -value : value;
}

int parseSasAddress(const char* text, u64* out) {
    if (!out) {
        return 1;
    }
    *out = 0;
    if (!text) {
        return 0;
    }
    char copy[kSasTextLength + 1];
    strncpy(copy, text, kSasTextLength);
    copy[kSasTextLength] = '\0';
    u64 address = 0;
    int groups = 0;
    for (char* group = copy; group; ++groups) {
        char* colon = strchr(group, ':');
        if (colon) {
            *colon = '\0';
        }
        int value = sasGroup(group);
        if (value < 0 || groups == kSasGroups) {
            return 1;
        }
        address |= u64(value) << (8 * (kSasGroups - 1 - groups));
        group = colon ? colon + 1 : nullptr;
    }
    *out = address;
    return 0;
}

bool splitKeyValue(char* line, bool trimLeft, char** key, char** value) {
    if (!line || !key || !value) {
        return false;
    }
    cutAtHash(line);
    char* equals = strchr(line, '=');
    if (!equals) {
        return false;
    }
    *equals = '\0';
    char* rest = equals + 1;
    char* second = strchr(rest, '=');
    if (second) {
        *second = '\0';
    }
    *key = trimmed(line, trimLeft);
    *value = trimmed(rest, trimLeft);
    if (**key == '\0' || **value == '\0') {
        return false;
    }
    for (char* c = *key; *c; ++c) {
        *c = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
    }
    return true;
}

KeyValueFile::KeyValueFile(const std::string& name) : file(FileIO::getInstance()->openInput(name.c_str())) {
    line[0] = '\0';
}

KeyValueFile::~KeyValueFile() {
    if (file) {
        FileIO::getInstance()->close(file);
    }
}

bool KeyValueFile::next(bool trimLeft, char** key, char** value) {
    if (!file) {
        return false;
    }
    while (FileIO::getInstance()->getLine(line, sizeof line, file)) {
        if (splitKeyValue(line, trimLeft, key, value)) {
            return true;
        }
    }
    return false;
}

} // namespace settings
