// The text of one controller event record: its header lines and the description of its arguments.
#include "fwdata/events/EventText.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/Messages.h"
#include "fwdata/ControllerTime.h"

namespace eventtext {

namespace {

// Type 22's array list starts here and must end inside the record's argument area.
const u32 kSpareArraysOffset = 44;
const u32 kArgsEnd = kEventArgsOffset + kEventArgsBytes;
const u32 kCdbBytes = 16;
const u32 kSenseBytes = 64;

// One record's lines to the console or into a file; the file form stops at the first failed write.
class Lines {
public:
    Lines(const EventRecord& record, FileHandle* file)
        : bytes(reinterpret_cast<const u8*>(&record)), file(file) {}

    template <class... A> int put(u32 id, A... args) {
        if (file == nullptr) {
            printMessage(id, args...);
            return 0;
        }
        return fprintfMessage(file, id, args...);
    }

    u8 byte(u32 at) const { return at < sizeof(EventRecord) ? bytes[at] : 0; }
    u32 u16At(u32 at) const { return u32(byte(at)) | u32(byte(at + 1)) << 8; }
    u32 u32At(u32 at) const { return u16At(at) | u16At(at + 2) << 16; }
    unsigned long long u64At(u32 at) const {
        return static_cast<unsigned long long>(u32At(at)) | static_cast<unsigned long long>(u32At(at + 4)) << 32;
    }
    // A text field of the record, at most width characters, always terminated.
    const char* textAt(u32 at, u32 width, char* out) const {
        u32 n = 0;
        while (n < width && at + n < sizeof(EventRecord) && bytes[at + n] != 0) {
            out[n] = char(bytes[at + n]);
            ++n;
        }
        out[n] = 0;
        return out;
    }

    const u8* bytes;
    FileHandle* file;
};

// The asctime text of a local time, which ends with its own line feed.
int putTime(Lines& out, const struct tm& local) {
    char text[64];
    if (asctime_r(&local, text) == nullptr) {
        return 0;
    }
    return out.put(MSG_EVENT_TIME, text);
}

int putLdRef(Lines& out, u32 at) {
    return out.put(MSG_EVENT_LD_REF, int(out.u16At(at)));
}

int putPdRef(Lines& out, u32 at) {
    return out.put(MSG_EVENT_PD_REF, int(out.u16At(at)), int(out.byte(at + 2)), int(out.byte(at + 3)));
}

int putHexBytes(Lines& out, u32 at, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        if (out.put(MSG_HEX_WORD, unsigned(out.byte(at + i))) == -1) {
            return -1;
        }
    }
    return 0;
}

#define STEP(expr)                                                                                           \
    do {                                                                                                     \
        if ((expr) == -1) {                                                                                  \
            return -1;                                                                                       \
        }                                                                                                    \
    } while (0)

int putLdProps(Lines& out, u32 at) {
    char name[17];
    return out.put(MSG_EVENT_LD_PROPS, int(out.byte(at + 17)), int(out.byte(at + 19)), int(out.byte(at + 16)),
                   int(out.byte(at + 18)), out.textAt(at, 16, name), int(out.byte(at + 20)));
}

int putSpare(Lines& out) {
    const u8 flags = out.byte(40);
    STEP(putPdRef(out, 32));
    STEP(out.put(MSG_EVENT_SPARE, flags & 0x01 ? "Dedicated" : "", flags & 0x02 ? "Revertible" : "",
                 flags & 0x04 ? "Enclosure Affinity" : ""));
    // The count is the firmware's: never read past the argument area.
    u32 arrays = out.byte(43);
    const u32 room = (kArgsEnd - kSpareArraysOffset) / 2;
    if (arrays > room) {
        arrays = room;
    }
    for (u32 i = 0; i < arrays; ++i) {
        STEP(out.put(MSG_NUMBER, int(out.u16At(kSpareArraysOffset + 2 * i))));
    }
    return out.put(MSG_NEWLINE);
}

// Type 26: the message's %lu would take a 64-bit value apart, so the numbers are written in full.
int putRemap(Lines& out) {
    STEP(putPdRef(out, 48));
    char text[96];
    std::snprintf(text, sizeof text, "Bad LBA     : %llu\nRemapped LBA: %llu\n", out.u64At(32), out.u64At(40));
    return out.put(MSG_TEXT, text);
}

int putArguments(Lines& out, u8 type) {
    char text[kEventArgsBytes + 1];
    switch (type) {
    case 0:
        return out.put(MSG_EVENT_NONE);
    case 1:
        STEP(putPdRef(out, 32));
        STEP(out.put(MSG_EVENT_CDB, int(out.byte(36))));
        STEP(putHexBytes(out, 40, kCdbBytes));
        STEP(out.put(MSG_EVENT_SENSE, int(out.byte(37))));
        return putHexBytes(out, 56, kSenseBytes);
    case 2:
        return putLdRef(out, 32);
    case 3:
        STEP(out.put(MSG_EVENT_LD_COUNT, int(out.u32At(36))));
        return putLdRef(out, 32);
    case 4:
        STEP(out.put(MSG_EVENT_LBA, out.u64At(32)));
        return putLdRef(out, 40);
    case 5:
        STEP(out.put(MSG_EVENT_OWNER, int(out.u32At(36)), int(out.u32At(40))));
        return putLdRef(out, 32);
    case 6:
        STEP(out.put(MSG_EVENT_VD_LBA, out.u64At(32)));
        STEP(out.put(MSG_EVENT_PD_LBA, out.u64At(40)));
        STEP(putLdRef(out, 48));
        return putPdRef(out, 52);
    case 8:
        STEP(putLdRef(out, 32));
        return out.put(MSG_EVENT_STATE, int(out.u32At(36)), int(out.u32At(40)));
    case 9:
        STEP(putLdRef(out, 40));
        return out.put(MSG_EVENT_STRIP, out.u64At(32));
    case 10:
        return putPdRef(out, 32);
    case 11:
        STEP(putPdRef(out, 32));
        return out.put(MSG_EVENT_ERROR, int(out.u32At(36)));
    case 12:
        STEP(putPdRef(out, 40));
        return out.put(MSG_EVENT_LBA, out.u64At(32));
    case 13:
        STEP(putPdRef(out, 40));
        STEP(putLdRef(out, 44));
        return out.put(MSG_EVENT_LBA, out.u64At(32));
    case 14:
        return 0;
    case 15:
        STEP(putPdRef(out, 32));
        return out.put(MSG_EVENT_STATE, int(out.u32At(36)), int(out.u32At(40)));
    case 16:
        return out.put(MSG_EVENT_PCI_IDS, out.u16At(32), out.u16At(34), out.u16At(36), out.u16At(38));
    case 17:
        return out.put(MSG_EVENT_RATE, int(out.u32At(32)));
    case 18:
        return out.put(MSG_EVENT_STRING, out.textAt(32, kEventArgsBytes, text));
    case 19: {
        STEP(out.put(MSG_EVENT_ELAPSED, int(out.u32At(36))));
        // Without the daylight-saving correction of the header.
        long long at = static_cast<long long>(ctrltime::timeBase()) + out.u32At(32);
        time_t t = static_cast<time_t>(at);
        struct tm local;
        if (static_cast<long long>(t) != at || localtime_r(&t, &local) == nullptr) {
            return 0;
        }
        return putTime(out, local);
    }
    case 20:
        return out.put(MSG_EVENT_REGISTERS, out.u32At(32), out.u32At(36), out.textAt(40, 64, text));
    case 21:
        STEP(putLdRef(out, 32));
        STEP(out.put(MSG_EVENT_PREVIOUS_LD_PROPS));
        STEP(putLdProps(out, 40));
        STEP(out.put(MSG_EVENT_NEW_LD_PROPS));
        return putLdProps(out, 72);
    case 22:
        return putSpare(out);
    case 23:
        STEP(putPdRef(out, 32));
        return out.put(MSG_EVENT_INDEX, long(out.u32At(36)));
    case 24:
        return out.put(MSG_EVENT_DIAG, long(out.u32At(32)), out.textAt(36, 64, text));
    case 25:
        return out.put(MSG_EVENT_DIAG_FAILURE, long(out.u32At(32)), long(out.u32At(36)), int(out.byte(40)),
                       int(out.byte(41)), out.textAt(44, 64, text));
    case 26:
        return putRemap(out);
    case 27:
        return out.put(MSG_EVENT_PORT_PHY, static_cast<unsigned long>(out.u32At(32)),
                       static_cast<unsigned long>(out.u32At(36)));
    case 28:
        STEP(putPdRef(out, 32));
        return out.put(MSG_EVENT_ARRAY_ROW, static_cast<unsigned long>(out.u32At(36)),
                       static_cast<unsigned long>(out.u32At(40)));
    case 29:
        STEP(out.put(MSG_EVENT_SAS_DEVICE, int(out.u16At(32)), int(out.u16At(34)), int(out.byte(36)),
                     int(out.byte(37)), out.u64At(40)));
        return out.put(MSG_EVENT_SAS_ADDRESS_2, out.u64At(48));
    case 34:
        return out.put(MSG_EVENT_REDUNDANT_PATH, int(out.u32At(36)));
    default:
        // 7, 30 to 33 and every type past 34.
        return out.put(MSG_EVENT_NO_DATA);
    }
}

} // namespace

int writeLdRef(const EventRecord& record, u32 offset, FileHandle* file) {
    Lines out(record, file);
    return putLdRef(out, offset);
}

int writePdRef(const EventRecord& record, u32 offset, FileHandle* file) {
    Lines out(record, file);
    return putPdRef(out, offset);
}

int writeEvent(const EventRecord& record, FileHandle* file) {
    Lines out(record, file);
    STEP(out.put(MSG_EVENT_SEQ, record.seq));
    if ((record.time & ~kEventTimeSinceRebootMask) == kEventTimeSinceRebootMark) {
        STEP(out.put(MSG_EVENT_SINCE_REBOOT, int(record.time & kEventTimeSinceRebootMask)));
    } else {
        struct tm local;
        if (!ctrltime::toLocal(record.time, &local)) {
            return 0;
        }
        STEP(putTime(out, local));
    }
    STEP(out.put(MSG_EVENT_CODE, record.code, int(record.eventClass), unsigned(record.locale)));
    char description[kEventDescriptionBytes];
    STEP(out.put(MSG_EVENT_DESCRIPTION, out.textAt(128, kEventDescriptionBytes - 1, description)));
    STEP(out.put(MSG_EVENT_DATA));
    return putArguments(out, record.argType);
}

} // namespace eventtext
