// Drive ids as held in drive-id lists.
#pragma once

#include <string>

#include "core/Types.h"

// A drive id held by value in drive-id lists; the entries of a new list start undefined.
struct __pdId {
    u8 slot;
    u16 enclosure;
    __pdId() {}
    __pdId(u8 s, u16 e) : slot(s), enclosure(e) {}
};

// "enclosure:slot".
std::string pdIdToText(const __pdId& id);
