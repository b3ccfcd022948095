// Trace line format (one line per packet, fields separated by one blank, always in this order):
//   pkt=T/C ctrl=0xXXXXXXXX op=0xXXXXXXXX|- cw=0xXXXXXXXX|- mbox=HEX24|- cdb=HEX|- tgt=N len=N dir=N|T|F|B|-
//   status=0xX scsi=0xXX|- [FAULT=i] [REFUSED=reason] [STATE=...] [DECODED=N]
#include "sim_trace.h"
#include "sim_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {
unsigned decodedDrives = 0;
} // namespace

void countDecodedDrive() {
    ++decodedDrives;
}

char dirLetter(uint8_t dir) {
    static const char letters[] = {'N', 'T', 'F', 'B'};
    return letters[dir & 3];
}

void TraceRecord::mark(const std::string& name, const std::string& value) {
    std::string v = value;
    for (char& c : v) {
        if (c == ' ' || c == '\n' || c == '\t') {
            c = '_';
        }
    }
    marks += " " + name + "=" + v;
}

void TraceRecord::keepCdb(const uint8_t* bytes, size_t n) {
    cdbLength = uint8_t(n < sizeof cdb ? n : sizeof cdb);
    std::memcpy(cdb, bytes, cdbLength);
}

namespace {
// Upper-case hex of the bytes, appended.
void appendHex(std::string& s, const uint8_t* bytes, size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < n; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
}
} // namespace

std::string TraceRecord::line() const {
    char buf[256];
    std::string s;
    std::snprintf(buf, sizeof buf, "pkt=%u/%u ctrl=0x%08X", type, command, controllerId);
    s += buf;
    if (hasOpcode) {
        std::snprintf(buf, sizeof buf, " op=0x%08X cw=0x%08X mbox=", opcode, commandWord);
        s += buf;
        appendHex(s, mbox, sizeof mbox);
    } else {
        s += " op=- cw=- mbox=-";
    }
    s += " cdb=";
    if (cdbLength == 0) {
        s += "-";
    }
    appendHex(s, cdb, cdbLength);
    std::snprintf(buf, sizeof buf, " tgt=%u len=%u dir=%c status=0x%X", target, length, dir,
                  unsigned(status));
    s += buf;
    if (scsiStatus >= 0) {
        std::snprintf(buf, sizeof buf, " scsi=0x%02X", unsigned(scsiStatus));
        s += buf;
    } else {
        s += " scsi=-";
    }
    return s + marks;
}

void appendTrace(const TraceRecord& rec) {
    const unsigned decoded = decodedDrives;
    decodedDrives = 0;
    const char* path = envValue(EnvVar::Trace);
    if (!path || !*path) {
        return;
    }
    FILE* f = std::fopen(path, "a");
    if (!f) {
        return;
    }
    std::string l = rec.line();
    const char* counting = envValue(EnvVar::TraceDecoded);
    if (counting != nullptr && std::strcmp(counting, "1") == 0) {
        l += " DECODED=" + std::to_string(decoded);
    }
    l += "\n";
    std::fwrite(l.data(), 1, l.size(), f);
    std::fclose(f);
}

} // namespace sim
