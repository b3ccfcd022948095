// The tool's version text, the version banner and the one-string console print.
#include "help/Version.h"

#include <cstring>

#include "core/KrPrint.h"

namespace {

#define VERSION_TEXT(text) const char kVersionText[] = text;
#define BANNER(form, head, tail) const char* const k##form##Banner[2] = {head, tail};
#define NOTICE(text) const char kNotice[] = text;
#include "help/VersionBanner.def"
#undef VERSION_TEXT
#undef BANNER
#undef NOTICE

static_assert(sizeof kVersionText == kCliVersionSize, "the version text and its NUL");

} // namespace

void getCliVersion(char* out) {
    if (out) {
        std::memcpy(out, kVersionText, kCliVersionSize);
    }
}

u32 printString(const std::string& text) {
    KrPrint* printer = KrPrint::getInstance();
    if (printer) {
        printer->print(text);
    }
    return 0;
}

std::string versionBanner(u8 oemMode) {
    const char* const* form = oemMode == kOemModeEdition ? kEditionBanner : kStandardBanner;
    return std::string(form[0]) + kVersionText + form[1] + kNotice;
}

std::string cliVersionBanner() {
    return std::string(kCliBanner[0]) + kVersionText + kCliBanner[1] + kNotice;
}
