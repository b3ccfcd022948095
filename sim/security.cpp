// Drive security: the escrow key (kOpEscrowKeySet, a key text record to the firmware). The firmware keeps
// ctrl["escrowKey"] = {"salt", "digest"} (saltedDigest below), never the key; a record without its
// terminating NUL, or with an empty key, is refused with 3. The key id read (kOpKeyIdRead, mailbox u16 the
// device id) answers ctrl["security"]["keyId"] for 0xFFFF (the controller) and the drive's "keyId"
// otherwise, "" when unset; an unknown device is refused with 0x0C.
#include "security.h"

#include "sim_fields.h"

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

SIM_DCMD(kOpEscrowKeySet, sim::Dir::ToFw, sim::fixedLength(kLenKeyText)) {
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

SIM_DCMD(kOpKeyIdRead, sim::Dir::FromFw, sim::fixedLength(kLenKeyId)) {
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
