// The text of a drive id.
#include "core/PdId.h"

#include <cstdio>

std::string pdIdToText(const __pdId& id) {
    static char text[16];
    snprintf(text, sizeof(text), "%d:%d", id.enclosure, id.slot);
    return text;
}
