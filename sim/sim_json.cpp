// Lenient readers and writers of the state document, shared by every firmware area.
#include "sim_api.h"
#include "sim_fields.h"
#include "sim_state.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {
const Json& emptyJson(bool array) {
    static const Json emptyArray = Json::array();
    static const Json emptyObject = Json::object();
    return array ? emptyArray : emptyObject;
}

} // namespace

int hexNibble(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string hexBytes(const std::string& hex) {
    std::string bytes;
    int hi = -1;
    for (char c : hex) {
        int v = hexNibble(c);
        if (v < 0) {
            continue;
        }
        if (hi < 0) {
            hi = v;
        } else {
            bytes += char(hi << 4 | v);
            hi = -1;
        }
    }
    return bytes;
}

std::string bytesHex(const void* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    const uint8_t* at = static_cast<const uint8_t*>(data);
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        hex += digits[at[i] >> 4];
        hex += digits[at[i] & 15];
    }
    return hex;
}

void applyPatches(const Json& patches, uint8_t* reply, uint32_t length) {
    if (!reply) {
        return;
    }
    for (const Json& p : patches) {
        uint64_t off = num(p, "offset", 0);
        std::string bytes;
        if (p.contains("bytes")) {
            bytes = hexBytes(text(p, "bytes", ""));
        } else {
            uint64_t value = num(p, "value", 0);
            uint64_t width = num(p, "width", 1);
            for (uint64_t i = 0; i < width && i < 8; ++i) {
                bytes += char(value >> (8 * i));
            }
        }
        for (size_t i = 0; off < length && i < bytes.size() && i < length - off; ++i) {
            reply[off + i] = uint8_t(bytes[i]);
        }
    }
}

const Json* present(const Json& obj, MemberName key) {
    if (!obj.is_object()) {
        return nullptr;
    }
    for (const auto& m : obj.get_ref<const Json::object_t&>()) {
        if (key.names(m.first)) {
            return &m.second;
        }
    }
    return nullptr;
}

const std::vector<uint8_t>* bigInteger(const Json& v) {
    if (!v.is_binary()) {
        return nullptr;
    }
    const Json::binary_t& b = *v.get_ptr<const Json::binary_t*>();
    return b.has_subtype() && b.subtype() == kBigIntegerSubtype ? &static_cast<const std::vector<uint8_t>&>(b)
                                                                 : nullptr;
}

bool isNumber(const Json& v) {
    return v.is_number() || bigInteger(v);
}

namespace {

// Cut and clamped to the 64-bit range: converting a double outside it is undefined.
bool clampedNumber(double d, uint64_t* out) {
    if (d != d) {
        return false;
    }
    if (d <= -9223372036854775808.0) {
        *out = uint64_t(INT64_MIN);
    } else if (d < 0) {
        *out = uint64_t(int64_t(d));
    } else if (d >= 18446744073709551616.0) {
        *out = UINT64_MAX;
    } else {
        *out = uint64_t(d);
    }
    return true;
}

} // namespace

bool numberOf(const Json& v, uint64_t* out) {
    using Type = Json::value_t;
    switch (v.type()) {
    case Type::number_unsigned:
        *out = *v.get_ptr<const Json::number_unsigned_t*>();
        return true;
    case Type::number_integer:
        *out = uint64_t(*v.get_ptr<const Json::number_integer_t*>());
        return true;
    case Type::number_float:
        return clampedNumber(*v.get_ptr<const Json::number_float_t*>(), out);
    case Type::binary: {
        // Beyond 64 bits either way: only the sign counts.
        const std::vector<uint8_t>* digits = bigInteger(v);
        if (!digits || digits->empty()) {
            return false;
        }
        return clampedNumber((*digits)[0] == '-' ? -1e300 : 1e300, out);
    }
    case Type::boolean:
        *out = *v.get_ptr<const Json::boolean_t*>() ? 1 : 0;
        return true;
    case Type::string: {
        const std::string& s = *v.get_ptr<const Json::string_t*>();
        if (s.empty()) {
            return false;
        }
        char* end = nullptr;
        unsigned long long n = std::strtoull(s.c_str(), &end, 0);
        if (end && *end == '\0') {
            *out = n;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

uint64_t numValue(const Json* v, uint64_t def) {
    if (v != nullptr && v->is_number_unsigned()) {
        return *v->get_ptr<const Json::number_unsigned_t*>();
    }
    uint64_t n = def;
    return v && numberOf(*v, &n) ? n : def;
}

bool flagValue(const Json* v, bool def) {
    if (!v) {
        return def;
    }
    if (v->is_boolean()) {
        return *v->get_ptr<const Json::boolean_t*>();
    }
    uint64_t n = 0;
    return numberOf(*v, &n) ? n != 0 : def;
}

uint64_t num(const Json& obj, MemberName key, uint64_t def) {
    return numValue(present(obj, key), def);
}

bool flag(const Json& obj, MemberName key, bool def) {
    return flagValue(present(obj, key), def);
}

std::string text(const Json& obj, MemberName key, const std::string& def) {
    const Json* v = present(obj, key);
    return v && v->is_string() ? *v->get_ptr<const Json::string_t*>() : def;
}

const Json& listValue(const Json* v) {
    if (v && (v->is_array() || v->is_object())) {
        return *v;
    }
    return emptyJson(true);
}

const Json& list(const Json& obj, MemberName key) {
    return listValue(present(obj, key));
}

namespace {

// The member of that name, made an empty array or object unless it is one already.
Json& memberOfKind(Json& obj, const char* key, bool array) {
    if (!obj.is_object()) {
        obj = Json::object();
    }
    Json& m = obj[key];
    if (array ? !m.is_array() : !m.is_object()) {
        m = array ? Json::array() : Json::object();
    }
    return m;
}

} // namespace

Json& member(Json& obj, const char* key) {
    return memberOfKind(obj, key, false);
}

Json& arrayMember(Json& obj, const char* key) {
    return memberOfKind(obj, key, true);
}

void markDirty() {
    State::get().markDirty();
}

void keepForUpdate() {
    State::get().keepToNextPacket();
}

namespace {
struct DriveStateName {
    const char* name;
    uint8_t code;
};
const DriveStateName kDriveStates[] = {
#define SIM_DRIVE_STATE(name, code) {name, code},
#include "sim_drive_states.def"
#undef SIM_DRIVE_STATE
};
} // namespace

uint8_t driveState(const Json& drive) {
    std::string name = text(drive, "state", "");
    for (const DriveStateName& s : kDriveStates) {
        if (name == s.name) {
            return s.code;
        }
    }
    return uint8_t(num(drive, "state", 0x00));
}

void setDriveState(Json& drive, uint8_t code) {
    for (const DriveStateName& s : kDriveStates) {
        if (s.code == code) {
            drive["state"] = s.name;
            return;
        }
    }
    drive["state"] = code;
}

uint8_t interfaceValue(const Json* interface) {
    if (interface != nullptr && interface->is_string()) {
        const std::string& name = interface->get_ref<const std::string&>();
        if (name == "SAS" || name == "SATA") {
            return name == "SAS" ? kInterfaceSas : kInterfaceSata;
        }
    }
    return uint8_t(numValue(interface, kInterfaceSas));
}

bool solidStateValue(const Json* media) {
    if (media != nullptr && media->is_string()) {
        const std::string& name = media->get_ref<const std::string&>();
        if (name == "HDD" || name == "SSD") {
            return name == "SSD";
        }
    }
    return numValue(media, 0) != 0;
}

uint8_t driveInterface(const Json& drive) {
    return interfaceValue(present(drive, "interface"));
}

bool isSolidState(const Json& drive) {
    return solidStateValue(present(drive, "media"));
}

uint32_t copyReply(uint8_t* out, uint32_t room, const void* block, size_t size) {
    if (!out || !block) {
        return 0;
    }
    uint32_t n = size < room ? uint32_t(size) : room;
    std::memcpy(out, block, n);
    return n;
}

int DcmdCall::reply(const void* block, size_t size) const {
    copyReply(out, length, block, size);
    return kStatusOk;
}

int DcmdCall::request(void* block, size_t size, size_t need) const {
    std::memset(block, 0, size);
    if (length < need || (need && !in)) {
        return kStatusInvalidArgs;
    }
    if (in) {
        std::memcpy(block, in, length < size ? length : size);
    }
    return kStatusOk;
}

} // namespace sim
