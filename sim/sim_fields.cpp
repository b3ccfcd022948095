// Reading and storing the rows of the field tables.
#include "sim_fields.h"
#include "sim_state.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace sim {

namespace {

void putInt(uint8_t* at, size_t width, uint64_t value) {
    switch (width) {
    case 1:
        *at = uint8_t(value);
        return;
    case 2:
        at[0] = uint8_t(value);
        at[1] = uint8_t(value >> 8);
        return;
    default:
        for (size_t i = 0; i < width; ++i) {
            at[i] = uint8_t(value >> (8 * i));
        }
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
        return uint32_t(numValue(d, def));
    }
    uint32_t day = uint32_t(num(*d, "day", parts.day)) & 0x1F;
    uint32_t month = uint32_t(num(*d, "month", parts.month)) & 0x0F;
    uint32_t year = uint32_t(num(*d, "year", parts.year)) & yearMask;
    return day | month << 5 | year << 9;
}

void readFieldValue(const Json* v, const FieldSpec& f, uint8_t* at) {
    switch (f.kind) {
    case FieldKind::Number:
        putInt(at, f.width, numValue(v, f.def));
        break;
    case FieldKind::Flag:
        putInt(at, f.width, flagValue(v, f.def != 0) ? 1 : 0);
        break;
    case FieldKind::Bit:
        if (flagValue(v, f.def != 0)) {
            *at = uint8_t(*at | 1u << f.bit);
        }
        break;
    case FieldKind::Text:
        if (v != nullptr && v->is_string()) {
            putText(at, f.width, v->get_ref<const std::string&>(), f.pad);
        } else {
            putText(at, f.width, f.defText, f.pad);
        }
        break;
    case FieldKind::List:
        putList(at, f, v);
        break;
    }
}

void readField(const Json& obj, const FieldSpec& f, uint8_t* at) {
    readFieldValue(present(obj, f.name), f, at);
}

size_t RowNames::hash(const char* name, size_t size) {
    if (size == 0) {
        return 0;
    }
    return size * 41 + uint8_t(name[0]) * 7 + uint8_t(name[size / 2]) * 3 + uint8_t(name[size - 1]) * 17;
}

RowNames::RowNames(const char* const* names, size_t count) : count_(count) {
    size_t room = 8;
    while (room < 4 * count) {
        room *= 2;
    }
    slots_.assign(room, Slot{nullptr, 0, 0});
    mask_ = room - 1;
    for (size_t r = 0; r < count; ++r) {
        const char* name = names[r];
        const size_t size = std::strlen(name);
        for (size_t i = hash(name, size) & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.name == nullptr) {
                s = Slot{name, uint32_t(size), uint32_t(r)};
                break;
            }
            if (s.size == size && std::memcmp(s.name, name, size) == 0) {
                repeats_.emplace_back(s.row, r);
                break;
            }
        }
    }
}

void RowNames::find(const Json& obj, const Json** at) const {
    std::fill(at, at + count_, nullptr);
    if (!obj.is_object()) {
        return;
    }
    size_t left = count_ - repeats_.size(); // rows to find
    for (const auto& m : obj.get_ref<const Json::object_t&>()) {
        const std::string& name = m.first;
        for (size_t i = hash(name.data(), name.size()) & mask_; slots_[i].name != nullptr;
             i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (MemberName(s.name, s.size).names(name)) {
                if (at[s.row] == nullptr) {
                    at[s.row] = &m.second;
                    --left;
                }
                break;
            }
        }
        if (left == 0) {
            break;
        }
    }
    for (const auto& r : repeats_) {
        at[r.second] = at[r.first];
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
