#include "CpMgmt/FwStatusText.h"

namespace {

struct FwStatusRow {
    u32 code;
    const char* text;
};

const FwStatusRow fwStatusShortTexts[] = {
#include "CpMgmt/FwStatusShortTexts.def"
};

} // namespace

std::string fwStatusShortText(int code) {
    if (code < 1 || code > 254) {
        return std::string();
    }
    for (const FwStatusRow& row : fwStatusShortTexts) {
        if (row.code == u32(code)) {
            return row.text;
        }
    }
    return std::string();
}

std::string fwStatusDescription(int code) {
    std::string text = fwStatusShortText(code);
    return text.empty() ? std::to_string(code) : text;
}
