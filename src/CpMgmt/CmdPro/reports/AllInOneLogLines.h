// The line pieces of the all-in-one log: texts through message 1, padded columns, numbers, and
// printf-formatted texts.
#pragma once

#include <string>

#include "core/Messages.h"
#include "fwdata/ReportText.h"

namespace aiolog {

inline void text(const std::string& s) {
    printMessage(MSG_TEXT, s.c_str());
}
inline void newline() {
    printMessage(MSG_NEWLINE);
}
inline void number(long long value) {
    printMessage(MSG_NUMBER, int(value));
}
inline void column10(const std::string& s) {
    printMessage(MSG_FIELD10, s.c_str());
}
inline void column20(const std::string& s) {
    printMessage(MSG_FIELD20, s.c_str());
}
inline void column25(const std::string& s) {
    printMessage(MSG_FIELD25, s.c_str());
}
inline void plain(const std::string& s) {
    printMessage(MSG_FIELD_LEFT, s.c_str());
}
template <class... A> std::string formatted(const char* pattern, A... args) {
    std::string out;
    appendf(out, pattern, args...);
    return out;
}
template <class... A> void textf(const char* pattern, A... args) {
    text(formatted(pattern, args...));
}

// Blocks of a drive in MB with its user data block size: half a KB a block for 0 or 512, else the
// block's whole KB.
inline long long sizeInMb(u64 blocks, u32 blockSize) {
    const u64 kb = blockSize == 0 || blockSize == 512 ? blocks / 2 : blocks * (blockSize / 1024);
    return static_cast<long long>(kb / 1024);
}

} // namespace aiolog
