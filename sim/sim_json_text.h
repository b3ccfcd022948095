// What the reader and the writer of the state text share: the bytes a string takes as they are, and
// what a string and a member take of the heap.
#pragma once

#include <cstddef>
#include <string>

#include "sim_state.h"

namespace sim {
namespace jsontext {

// Bytes a string takes as they are: printable ASCII but the quote and the backslash.
struct PlainBytes {
    bool plain[256];
    PlainBytes() : plain() {
        for (int c = 0x20; c < 0x80; ++c) {
            plain[c] = c != '"' && c != '\\';
        }
    }
};
inline const PlainBytes kPlain;

// A string's own block: none while its bytes fit the string's inline room (what its size of three
// words leaves beside its pointer and length, less the NUL).
constexpr size_t kInlineText = sizeof(std::string) - sizeof(char*) - sizeof(size_t) - 1;
inline size_t textBlock(size_t n) {
    return n <= kInlineText ? 0 : heapBlock(n + 1);
}

using Member = Json::object_t::value_type;

} // namespace jsontext
} // namespace sim
