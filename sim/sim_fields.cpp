// Reading and storing the rows of the field tables.
#include "sim_fields.h"
#include "sim_state.h"

#include <cstdlib>
#include <sstream>

namespace sim {

namespace {

void putInt(uint8_t* at, size_t width, uint64_t value) {
    for (size_t i = 0; i < width; ++i) {
        at[i] = uint8_t(value >> (8 * i));
    }
}

uint64_t getInt(const uint8_t* at, size_t width, bool isSigned) {
    uint64_t v = 0;
    for (size_t i = 0; i < width && i < 8; ++i) {
        v |= uint64_t(at[i]) << (8 * i);
    }
    if (isSigned && width < 8 && (v >> (8 * width - 1)) & 1) {
        v |= ~uint64_t(0) << (8 * width);
    }
    return v;
}

// A list element: a number, or a [minimum, maximum] drive-count pair.
uint64_t listElement(const Json& e) {
    uint64_t n = 0;
    if (e.is_array() && e.size() == 2) {
        uint64_t lo = 0, hi = 0;
        numberOf(e[0], &lo);
        numberOf(e[1], &hi);
        return hi << 4 | (lo & 0xF);
    }
    return numberOf(e, &n) ? n : 0;
}

void putList(uint8_t* at, const FieldSpec& f, const Json* given) {
    std::memset(at, 0, f.width);
    size_t i = 0;
    if (given && given->is_array()) {
        for (const Json& e : *given) {
            if ((i + 1) * f.elementWidth > f.width) {
                break;
            }
            putInt(at + i * f.elementWidth, f.elementWidth, listElement(e));
            ++i;
        }
        return;
    }
    std::istringstream words(f.defText);
    std::string w;
    while (words >> w && (i + 1) * f.elementWidth <= f.width) {
        putInt(at + i * f.elementWidth, f.elementWidth, std::strtoull(w.c_str(), nullptr, 0));
        ++i;
    }
}

} // namespace

uint32_t packedDate(const Json& obj, const char* key, uint32_t def, DateParts parts, uint32_t yearMask) {
    const Json* d = present(obj, key);
    if (!d || !d->is_object()) {
        return uint32_t(num(obj, key, def));
    }
    uint32_t day = uint32_t(num(*d, "day", parts.day)) & 0x1F;
    uint32_t month = uint32_t(num(*d, "month", parts.month)) & 0x0F;
    uint32_t year = uint32_t(num(*d, "year", parts.year)) & yearMask;
    return day | month << 5 | year << 9;
}

void readField(const Json& obj, const FieldSpec& f, uint8_t* at) {
    switch (f.kind) {
    case FieldKind::Number:
        putInt(at, f.width, num(obj, f.name, f.def));
        break;
    case FieldKind::Flag:
        putInt(at, f.width, flag(obj, f.name, f.def != 0) ? 1 : 0);
        break;
    case FieldKind::Bit:
        if (flag(obj, f.name, f.def != 0)) {
            *at = uint8_t(*at | 1u << f.bit);
        }
        break;
    case FieldKind::Text:
        putText(at, f.width, text(obj, f.name, f.defText), f.pad);
        break;
    case FieldKind::List:
        putList(at, f, present(obj, f.name));
        break;
    }
}

void storeField(Json& obj, const FieldSpec& f, const uint8_t* at) {
    switch (f.kind) {
    case FieldKind::Number:
        if (f.isSigned) {
            obj[f.name] = int64_t(getInt(at, f.width, true));
        } else {
            obj[f.name] = getInt(at, f.width, false);
        }
        break;
    case FieldKind::Flag:
        obj[f.name] = getInt(at, f.width, false) != 0;
        break;
    case FieldKind::Bit:
        obj[f.name] = ((*at >> f.bit) & 1u) != 0;
        break;
    case FieldKind::Text:
    case FieldKind::List:
        break;
    }
}

} // namespace sim
