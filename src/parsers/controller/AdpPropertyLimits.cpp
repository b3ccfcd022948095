// The largest value -AdpSetProp takes for each property keyword that reads a number.
#include "parsers/controller/AdpPropertyLimits.h"

#include "cmdline/TokenCodes.h"

namespace {

struct ValueKeyword {
    u16 token;
    u32 largest;
};

const ValueKeyword kValueKeywords[] = {
#define VALUE_KEYWORD(token, largest) {token, largest},
#define FIXED_KEYWORD(token, id, value)
#include "parsers/controller/AdpPropertyKeywords.def"
};

} // namespace

bool largestPropertyValue(u16 token, u32* largest) {
    for (const ValueKeyword& k : kValueKeywords) {
        if (k.token == token) {
            *largest = k.largest;
            return true;
        }
    }
    return false;
}
