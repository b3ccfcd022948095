// Firmware settings texts (kOpFwSettingsRead): ctrl["settings"], a list of "name=value" texts, written from
// byte 4 each with its NUL and ended by an empty text; the texts from the first that no longer
// fits are left out.
#include "sim_api.h"
#include "wire/blocks/FwSettingsBlock.h"

#include <cstring>
#include <string>

SIM_DCMD(kOpFwSettingsRead, sim::Dir::FromFw, sim::atLeast(1)) {
    FwSettingsBlock b{};
    size_t at = 0;
    for (const sim::Json& t : sim::list(call.ctrl, "settings")) {
        const std::string s = t.is_string() ? t.get<std::string>() : std::string();
        // Room for the text, its NUL and the closing empty text; an empty text would end the list.
        if (s.empty()) {
            continue;
        }
        if (at + s.size() + 2 > sizeof b.texts) {
            break;
        }
        std::memcpy(b.texts + at, s.data(), s.size());
        at += s.size() + 1;
    }
    return call.reply(&b, sizeof b);
}
