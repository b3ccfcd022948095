// Drive security. The controller's record ctrl["security"] keeps the key and the passphrase only as
// saltedDigest records (new salt on every create), the key id as typed, "external" when the key comes
// from a key management server, and a key change waiting for the old key ("pending"). Without drive
// security (info byte 1507 bit 2) every command of the group is refused with 0x42.
// The escrow key (kOpEscrowKeySet, a key text record) is kept as ctrl["escrowKey"], a saltedDigest
// record; a record without its terminating NUL, or with an empty key, is refused with 3. The key id
// read (kOpKeyIdRead, mailbox u16 the device id) answers the controller's key id for 0xFFFF and the
// drive's "keyId" otherwise, "" when unset; an unknown device is refused with 0x0C.
#include "security.h"

#include "ctrl_info.h"
#include "sim_fields.h"
#include "wire/blocks/LockKeyBlocks.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

const uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

const size_t kSaltBytes = 16;

uint32_t rotr(uint32_t x, unsigned n) {
    return x >> n | x << (32 - n);
}

void compress(uint32_t state[8], const uint8_t block[64]) {
    uint32_t w[64];
    for (unsigned i = 0; i < 16; ++i) {
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
               uint32_t(block[4 * i + 2]) << 8 | block[4 * i + 3];
    }
    for (unsigned i = 16; i < 64; ++i) {
        uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t v[8];
    std::memcpy(v, state, sizeof v);
    for (unsigned i = 0; i < 64; ++i) {
        uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
        uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
        uint32_t t1 = v[7] + s1 + ch + kRound[i] + w[i];
        uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
        uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        uint32_t t2 = s0 + maj;
        std::memmove(v + 1, v, 7 * sizeof v[0]);
        v[4] += t1;
        v[0] = t1 + t2;
    }
    for (unsigned i = 0; i < 8; ++i) {
        state[i] += v[i];
    }
}

// Random bytes from the system's source; the standard engine only where that cannot be read.
std::string randomBytes(size_t count) {
    std::string bytes(count, '\0');
    FILE* source = std::fopen("/dev/urandom", "rb");
    size_t got = source ? std::fread(&bytes[0], 1, count, source) : 0;
    if (source) {
        std::fclose(source);
    }
    if (got != count) {
        std::random_device device;
        for (char& c : bytes) {
            c = char(device());
        }
    }
    return bytes;
}

std::string digestOf(const std::string& salt, const std::string& secret) {
    std::string salted = salt + secret;
    return sim::sha256Hex(salted.data(), salted.size());
}

} // namespace

namespace sim {

std::string sha256Hex(const void* data, size_t size) {
    uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const uint8_t* at = static_cast<const uint8_t*>(data);
    size_t left = size;
    for (; left >= 64; left -= 64, at += 64) {
        compress(state, at);
    }
    uint8_t tail[128] = {};
    std::memcpy(tail, at, left);
    tail[left] = 0x80;
    const size_t tailSize = left < 56 ? 64 : 128;
    const uint64_t bits = uint64_t(size) * 8;
    for (unsigned i = 0; i < 8; ++i) {
        tail[tailSize - 1 - i] = uint8_t(bits >> (8 * i));
    }
    compress(state, tail);
    if (tailSize == 128) {
        compress(state, tail + 64);
    }
    uint8_t out[32];
    for (unsigned i = 0; i < 8; ++i) {
        for (unsigned b = 0; b < 4; ++b) {
            out[4 * i + b] = uint8_t(state[i] >> (24 - 8 * b));
        }
    }
    return bytesHex(out, sizeof out);
}

Json saltedDigest(const std::string& secret) {
    const std::string salt = randomBytes(kSaltBytes);
    return Json{{"salt", bytesHex(salt.data(), salt.size())}, {"digest", digestOf(salt, secret)}};
}

bool matchesDigest(const Json& record, const std::string& secret) {
    const std::string salt = hexBytes(text(record, "salt", ""));
    return salt.size() == kSaltBytes && digestOf(salt, secret) == text(record, "digest", "");
}

} // namespace sim

namespace {

const size_t kSecurityByte = 1507;
const uint8_t kSecurityBit = 1u << 2;
const uint8_t kKeyMgmtModeEmptyKey = 4; // the old key of a change is sent all zero

bool securitySupported(const sim::Json& ctrl) {
    CtrlInfoBlock info;
    sim::buildCtrlInfo(ctrl, &info);
    return (reinterpret_cast<const uint8_t*>(&info)[kSecurityByte] & kSecurityBit) != 0;
}

// The controller's security record, for writing.
sim::Json& securityRecord(sim::DcmdCall& call) {
    return sim::member(call.ctrl, "security");
}

// The key or pending change of a creation record: digests of the texts given, the key id when given.
sim::Json keyOfRecord(const LockKeyCreateBlock& record, bool external) {
    sim::Json key = sim::Json::object();
    if (external) {
        key["external"] = true;
        return key;
    }
    key["key"] = sim::saltedDigest(keyFieldText(record.key, sizeof record.key));
    const std::string passphrase = keyFieldText(record.passphrase, sizeof record.passphrase);
    if (!passphrase.empty()) {
        key["passphrase"] = sim::saltedDigest(passphrase);
    }
    const std::string keyId = keyFieldText(record.keyId, sizeof record.keyId);
    if (!keyId.empty()) {
        key["keyId"] = keyId;
    }
    return key;
}

// Makes a key (from keyOfRecord) the controller's: the old key and passphrase go.
void makeCurrent(sim::Json& security, const sim::Json& key) {
    security.erase("key");
    security.erase("passphrase");
    security.erase("external");
    for (const auto& item : key.items()) {
        security[item.key()] = item.value();
    }
}

std::string keyTextOf(const sim::DcmdCall& call) {
    return keyFieldText(reinterpret_cast<const char*>(call.in), call.length);
}

// Every command of the group is refused without drive security.
#define SECURITY_DCMD(opcode, dir, len)                                                                      \
    int opcode##Secured(sim::DcmdCall& call);                                                                \
    SIM_DCMD(opcode, dir, len) {                                                                             \
        return securitySupported(call.ctrl) ? opcode##Secured(call) : kFwStatusSecurityOff;                  \
    }                                                                                                        \
    int opcode##Secured(sim::DcmdCall& call)

} // namespace

namespace sim {

bool lockKeyHeld(const Json& ctrl) {
    const Json& security = list(ctrl, "security");
    return security.contains("key") || flag(security, "external", false);
}

} // namespace sim

namespace {

// Flags 0 and 16 create the first key (16: from the key server); 4 and 20 a change (20: to the key
// server), which waits for the old key (kOpLockKeyChange).
SECURITY_DCMD(kOpLockKeyCreate, sim::Dir::ToFw, sim::fixedLength(kLenLockKeyCreate)) {
    LockKeyCreateBlock record;
    std::memcpy(&record, call.in, sizeof record);
    const uint8_t flags = call.mboxByte(0);
    const bool external = flags == kLockKeyCreateExternal || flags == kLockKeyCreateToExternal;
    const bool change = flags == kLockKeyCreateChange || flags == kLockKeyCreateToExternal;
    if (!change && flags != kLockKeyCreateFirst && flags != kLockKeyCreateExternal) {
        return sim::kStatusInvalidArgs;
    }
    if (!external && record.key[0] == '\0') {
        return sim::kStatusInvalidArgs;
    }
    const bool held = sim::lockKeyHeld(call.ctrl);
    if (!change && held) {
        return kFwStatusKeyHeld;
    }
    if (change && !held) {
        return kFwStatusNoKeyToChange;
    }
    sim::Json& security = securityRecord(call);
    if (change) {
        security["pending"] = keyOfRecord(record, external);
    } else {
        makeCurrent(security, keyOfRecord(record, external));
    }
    sim::markDirty();
    return 0;
}

// The old key confirms the pending change; a wrong one drops it.
SECURITY_DCMD(kOpLockKeyChange, sim::Dir::ToFw, sim::fixedLength(kLenKeyText)) {
    sim::Json& security = securityRecord(call);
    if (!security.contains("pending")) {
        return kFwStatusWrongState;
    }
    const std::string old = keyTextOf(call);
    const bool emptyAllowed = sim::num(sim::list(call.ctrl, "info"), "keyMgmtMode", 0) == kKeyMgmtModeEmptyKey;
    const bool matches = old.empty() ? emptyAllowed
                                     : security.contains("key") && sim::matchesDigest(security["key"], old);
    const sim::Json pending = security["pending"];
    security.erase("pending");
    sim::markDirty();
    if (!matches) {
        return kFwStatusKeyMismatch;
    }
    makeCurrent(security, pending);
    return 0;
}

SECURITY_DCMD(kOpLockKeyVerify, sim::Dir::ToFw, sim::fixedLength(kLenKeyText)) {
    const sim::Json& security = sim::list(call.ctrl, "security");
    const std::string key = keyTextOf(call);
    const bool matches = !key.empty() && security.contains("key") && sim::matchesDigest(security["key"], key);
    return matches ? 0 : kFwStatusKeyMismatch;
}

SECURITY_DCMD(kOpLockKeyDestroy, sim::Dir::None, sim::fixedLength(0)) {
    for (const sim::Json& vd : sim::list(call.ctrl, "vds")) {
        if (sim::num(vd, "encryption", 0) == 1) {
            return kFwStatusSecureVds;
        }
    }
    sim::Json& security = securityRecord(call);
    makeCurrent(security, sim::Json::object());
    security.erase("pending");
    sim::markDirty();
    return 0;
}

// A digest gives no key back: the firmware has nothing to answer.
SECURITY_DCMD(kOpLockKeyInfoRead, sim::Dir::FromFw, sim::fixedLength(kLenLockKeyInfo)) {
    (void)call;
    return sim::kStatusNotSupported;
}

SECURITY_DCMD(kOpKeyIdWrite, sim::Dir::ToFw, sim::fixedLength(kLenKeyId)) {
    const std::string keyId = keyTextOf(call);
    const uint16_t deviceId = call.mboxU16(0);
    if (deviceId == kKeyIdOfController) {
        securityRecord(call)["keyId"] = keyId;
    } else {
        sim::Json* dev = sim::findDevice(call.ctrl, deviceId);
        if (dev == nullptr) {
            return sim::kStatusNoDevice;
        }
        (*dev)["keyId"] = keyId;
    }
    sim::markDirty();
    return 0;
}

SECURITY_DCMD(kOpEscrowKeySet, sim::Dir::ToFw, sim::fixedLength(kLenKeyText)) {
    const char* record = reinterpret_cast<const char*>(call.in);
    const size_t length = strnlen(record, kLenKeyText);
    if (length == 0 || length == kLenKeyText) {
        return sim::kStatusInvalidArgs;
    }
    std::string key(record, length);
    call.ctrl["escrowKey"] = sim::saltedDigest(key);
    sim::markDirty();
    return 0;
}

SECURITY_DCMD(kOpKeyIdRead, sim::Dir::FromFw, sim::fixedLength(kLenKeyId)) {
    const uint16_t deviceId = call.mboxU16(0);
    std::string keyId;
    if (deviceId == kKeyIdOfController) {
        keyId = sim::text(sim::list(call.ctrl, "security"), "keyId", "");
    } else {
        const sim::Json* dev = sim::findDevice(call.ctrl, deviceId);
        if (dev == nullptr) {
            return sim::kStatusNoDevice;
        }
        keyId = sim::text(*dev, "keyId", "");
    }
    uint8_t record[kLenKeyId];
    sim::putText(record, sizeof record, keyId, sim::Pad::Nul);
    return call.reply(record, sizeof record);
}

} // namespace
