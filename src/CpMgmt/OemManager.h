// OEM ids from the OEM value of a verify file: a number, or a name known by its hash.
#pragma once

#include "core/Types.h"

class OemManager {
public:
    enum : u32 { kNoOem = 10 };

    virtual ~OemManager() {}

    // The number the text starts with (kNoOem above it) when it starts with a digit, else the id whose
    // name hashes as the text does; kNoOem when none does.
    static u32 getOemId(const char* text);
    // The sum of (position + 1) x character, the characters taken as signed bytes, wrapping at 32 bits.
    static i32 hashName(const char* name);
};
