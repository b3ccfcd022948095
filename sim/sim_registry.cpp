// The handler tables and the frame check.
#include "sim_registry.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace sim {

namespace {
// A few entries, looked for on every packet: a short list scanned beats a tree.
std::vector<std::pair<uint16_t, PacketEntry>>& packets() {
    static std::vector<std::pair<uint16_t, PacketEntry>> table;
    return table;
}
template <class Fn, class Key> std::map<Key, Entry<Fn>>& table() {
    static std::map<Key, Entry<Fn>> t;
    return t;
}
template <class Fn, class Key> void add(Key key, Dir dir, LenRule len, Fn fn, const char* file) {
    auto& t = table<Fn, Key>();
    auto it = t.find(key);
    if (it != t.end()) {
        it->second.duplicate = true;
        return;
    }
    t.emplace(key, Entry<Fn>{dir, len, fn, file, false});
}
template <class Fn, class Key> const Entry<Fn>* lookup(Key key) {
    auto& t = table<Fn, Key>();
    auto it = t.find(key);
    return it == t.end() ? nullptr : &it->second;
}
const char* lenKind(LenRule r) {
    switch (r.kind) {
    case LenRule::Fixed:
        return "";
    case LenRule::AtLeast:
        return ">=";
    default:
        return "any";
    }
}
} // namespace

PacketRegistrar::PacketRegistrar(uint8_t type, uint8_t command, uint32_t length, bool addressesController,
                                 PacketHandler fn) {
    const uint16_t key = uint16_t(type << 8 | command);
    for (auto& p : packets()) {
        if (p.first == key) {
            p.second = PacketEntry{length, addressesController, fn};
            return;
        }
    }
    packets().emplace_back(key, PacketEntry{length, addressesController, fn});
}

DcmdRegistrar::DcmdRegistrar(uint32_t opcode, Dir dir, LenRule len, DcmdHandler fn, const char* file) {
    add<DcmdHandler, uint32_t>(opcode, dir, len, fn, file);
}
ScsiRegistrar::ScsiRegistrar(uint8_t cdbOpcode, ScsiHandler fn, const char* file) {
    add<ScsiHandler, uint8_t>(cdbOpcode, Dir::Both, anyLength(), fn, file);
}
SataRegistrar::SataRegistrar(uint8_t ataCommand, SataHandler fn, const char* file) {
    add<SataHandler, uint16_t>(ataCommand, Dir::FromFw, anyLength(), fn, file);
}

const PacketEntry* findPacket(uint8_t type, uint8_t command) {
    const uint16_t key = uint16_t(type << 8 | command);
    for (const auto& p : packets()) {
        if (p.first == key) {
            return &p.second;
        }
    }
    return nullptr;
}
const Entry<DcmdHandler>* findDcmd(uint32_t opcode) {
    return lookup<DcmdHandler, uint32_t>(opcode);
}
std::vector<uint32_t> dcmdOpcodes() {
    std::vector<uint32_t> out;
    for (const auto& kv : table<DcmdHandler, uint32_t>()) {
        out.push_back(kv.first);
    }
    return out;
}
const Entry<ScsiHandler>* findScsi(uint8_t cdbOpcode) {
    return lookup<ScsiHandler, uint8_t>(cdbOpcode);
}
const Entry<SataHandler>* findSata(uint8_t ataCommand) {
    return lookup<SataHandler, uint16_t>(ataCommand);
}

int refuse(TraceRecord& rec, const std::string& why) {
    rec.mark("REFUSED", why);
    return kStatusInvalidArgs;
}

bool frameMatches(Dir want, LenRule len, uint8_t dir, uint32_t length, std::string* why) {
    char buf[128];
    if (uint8_t(want) != dir) {
        std::snprintf(buf, sizeof buf, "direction-%c-expected-%c", dirLetter(dir), dirLetter(uint8_t(want)));
        *why = buf;
        return false;
    }
    if (length > kMostDataBytes) {
        std::snprintf(buf, sizeof buf, "length-%u-above-%u", length, kMostDataBytes);
        *why = buf;
        return false;
    }
    bool ok = len.kind == LenRule::Any || (len.kind == LenRule::Fixed && length == len.n) ||
              (len.kind == LenRule::AtLeast && length >= len.n);
    if (!ok) {
        std::snprintf(buf, sizeof buf, "length-%u-expected-%s%u", length, lenKind(len), len.n);
        *why = buf;
    }
    return ok;
}

} // namespace sim
