#include "CpMgmt/CmdPro/EnclTexts.h"

#include <cctype>

#include "fwdata/blocks/DeviceLists.h"

namespace {

struct StatusText {
    const char* legacy;
    const char* object;
};
const StatusText kStatusTexts[] = {
    {"Unsupported\n", "Unsupported"},     {"OK\n", "OK"},
    {"Critical\n", "Critical"},           {"Non Critical\n", "Non Critical"},
    {"Unrecoverable\n", "Unrecoverable"}, {"Not Installed\n", "Missing"},
    {"Unknown\n", "Unknown"},             {"Not Available\n", "Not Available"},
};
const StatusText kInvalidStatus = {"INVALID STATUS VALUE\n", "INVALID STATUS VALUE"};

const StatusText& statusText(u32 code) {
    return code < sizeof kStatusTexts / sizeof kStatusTexts[0] ? kStatusTexts[code] : kInvalidStatus;
}

} // namespace

const char* legacyElementStatusText(u32 code) {
    return statusText(code).legacy;
}

const char* elementStatusText(u32 code) {
    return statusText(code).object;
}

const char* enclTypeName(u8 type) {
    switch (type) {
    case kEnclTypeSafte: return "SAFTE";
    case kEnclTypeSes: return "SES";
    case kEnclTypeSgpio: return "SGPIO";
    default: return "Unknown";
    }
}

std::string printableText(const u8* at, u32 length) {
    std::string text(length, ' ');
    for (u32 i = 0; i < length; ++i) {
        if (std::isprint(at[i])) {
            text[i] = char(at[i]);
        }
    }
    return text;
}
