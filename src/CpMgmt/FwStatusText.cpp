// Short firmware status texts of the object syntax's "ErrMsg" column.
#include "CpMgmt/FwStatusText.h"

#include "core/TableLookup.h"

namespace {

const CodeText fwStatusShortTexts[] = {
#include "CpMgmt/FwStatusShortTexts.def"
};

} // namespace

std::string fwStatusShortText(int code) {
    if (code < 1 || code > 254) {
        return std::string();
    }
    return textOfCode(fwStatusShortTexts, u32(code), "");
}

std::string fwStatusDescription(int code) {
    std::string text = fwStatusShortText(code);
    return text.empty() ? std::to_string(code) : text;
}
