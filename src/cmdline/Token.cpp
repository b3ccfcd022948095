// Token values as text.
#include "cmdline/Token.h"

#include <cstdio>

std::string TokenValueInt::toString() const {
    char buf[16];
    snprintf(buf, sizeof buf, "%d", value);
    return buf;
}
