// The key=value files of the adapter settings commands: the line reader, the keys that name a field of
// the manufacturing defaults (MfcSettingKeys.def) and the value readers.
#pragma once

#include <string>

#include "core/Types.h"

class FileHandle;
struct MfcDefaultsBlock;

namespace settings {

// One line of a settings file holds at most this many characters, line break included.
enum : int { kLineSize = 255 };

// Which values the settings file may write into a field.
enum class Accept : u8 { ANY, RANGE, ZCR, STRIP, SPINDOWN, NONE };

struct MfcKey {
    const char* key;
    u8 offset; // of the field in the block
    u8 size;   // bytes of the field
    u8 shift;
    u8 bits; // 0: the whole field
    Accept accept;
    u32 low;
    u32 high;
    bool limited; // only when the block's valid length is above 64
    const char* verifyText;
};

// The row of an upper-case key; null for another key, and for a limited key unless limit is above 64.
const MfcKey* findMfcKey(const char* key, u8 limit);
// The rows in table order.
const MfcKey* mfcKeys(u32* count);

// The field (or its bits) of the block, and its replacement with the low bits of a value.
u32 fieldValue(const MfcDefaultsBlock& block, const MfcKey& key);
void storeField(MfcDefaultsBlock* block, const MfcKey& key, u32 value);

// Byte 62 of the block, 64 when it is 0: the byte-64 keys exist only above 64.
u8 extendedLimit(const MfcDefaultsBlock& block);

// The decimal number a value starts with (blanks and a sign first, no digits give 0); a number beyond
// the 32-bit range stays beyond it.
i64 decimalValue(const char* text);
// Up to eight hexadecimal groups separated by ":", the first the most significant byte, read from the
// first 31 characters: 0 with the address in out, 1 with out 0 for a group above 0xFF or more than eight
// groups.
int parseSasAddress(const char* text, u64* out);

// Splits a line at "=" after cutting its comment: the key before the first "=", the value up to the next
// one; trailing white space goes from both, leading white space too when trimLeft is set. The key is
// folded to upper case. False when the key or the value is missing or empty.
bool splitKeyValue(char* line, bool trimLeft, char** key, char** value);

// A settings file open for reading, line by line; a line over kLineSize - 1 characters is read as its
// first kLineSize - 1 and the rest is dropped.
class KeyValueFile {
public:
    // Not open when the name is not a regular file that can be read.
    explicit KeyValueFile(const std::string& name);
    ~KeyValueFile();
    KeyValueFile(const KeyValueFile&) = delete;
    KeyValueFile& operator=(const KeyValueFile&) = delete;

    bool isOpen() const { return file != nullptr; }
    // The next line that has a key and a value; false at the end of the file.
    bool next(bool trimLeft, char** key, char** value);

private:
    FileHandle* file;
    char line[kLineSize];
};

} // namespace settings
