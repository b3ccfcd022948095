// Secrets the simulated firmware is handed: it keeps a salted digest, never the text.
#pragma once

#include <cstddef>
#include <string>

#include "sim_api.h"

namespace sim {

// SHA-256 of the bytes as 64 lower-case hex digits.
std::string sha256Hex(const void* data, size_t size);
// {"salt": 16 random bytes as hex, "digest": sha256Hex(salt followed by the secret)}.
Json saltedDigest(const std::string& secret);
// Whether the secret gives the digest of a saltedDigest record.
bool matchesDigest(const Json& record, const std::string& secret);
// Whether the controller holds a security key (typed or from the key server).
bool lockKeyHeld(const Json& ctrl);

} // namespace sim
