// OEM ids from the OEM value of a verify file: a number, or a name known by its hash.
#include "CpMgmt/OemManager.h"

#include <cstdlib>

namespace {

constexpr i32 hashOf(const char* name) {
    u32 sum = 0;
    for (u32 i = 0; name[i] != '\0'; ++i) {
        sum += (i + 1) * static_cast<u32>(static_cast<i32>(static_cast<signed char>(name[i])));
    }
    return static_cast<i32>(sum);
}

struct OemEntry {
    u32 id;
    i32 nameHash;
};

// The table holds the hashes of the names, not the names; {kNoOem, 0} ends it.
constexpr OemEntry kOems[] = {
#define OEM_NAME(id, name) {id, hashOf(name)},
#include "CpMgmt/OemNames.def"
    {OemManager::kNoOem, 0},
};

} // namespace

i32 OemManager::hashName(const char* name) {
    return name ? hashOf(name) : 0;
}

u32 OemManager::getOemId(const char* text) {
    if (!text) {
        return kNoOem;
    }
    if (*text >= '0' && *text <= '9') {
        // Read like atoi, with a long run of digits held above the largest id instead of wrapping.
        u32 value = 0;
        for (const char* c = text; *c >= '0' && *c <= '9' && value <= kNoOem; ++c) {
            value = value * 10 + u32(*c - '0');
        }
        return value > kNoOem ? kNoOem : value;
    }
    const i32 hash = hashName(text);
    for (const OemEntry* entry = kOems; entry->id != kNoOem; ++entry) {
        if (entry->nameHash == hash) {
            return entry->id;
        }
    }
    return kNoOem;
}
