// What a firmware area of the simulator uses: the state of its controller, the calls its handlers
// receive and the registration macros. An area file registers its handlers with static objects:
//
//     SIM_DCMD(kOpOemRecordRead, sim::Dir::FromFw, sim::fixedLength(sizeof(OemRecordBlock))) {
//         OemRecordBlock rec{};
//         rec.mode = uint8_t(sim::num(call.ctrl["oem"], "mode", 0));
//         return call.reply(&rec, sizeof rec);
//     }
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "wire/FwOpcodes.h"

namespace sim {

using Json = nlohmann::ordered_json;

// Firmware statuses the framework itself answers, as the handlers name them: the wire's own values, of
// its own type, so that they mix with its other statuses.
constexpr auto kStatusOk = kFwStatusOk;
constexpr auto kStatusNotSupported = kFwStatusNotSupported; // opcode or CDB without a handler
constexpr auto kStatusInvalidArgs = kFwStatusInvalidArgs;   // frame refused by the frame check
constexpr auto kStatusNoDevice = kFwStatusNoDevice;
constexpr auto kStatusNoHardware = kFwStatusNoHardware;

// Data direction as the descriptor carries it.
enum class Dir : uint8_t { None = 0, ToFw = 1, FromFw = 2, Both = 3 };

// The length a handler accepts: exactly n bytes, any length, or at least n bytes.
struct LenRule {
    enum Kind : uint8_t { Fixed, Any, AtLeast } kind;
    uint32_t n;
};
inline constexpr LenRule fixedLength(uint32_t n) {
    return {LenRule::Fixed, n};
}
inline constexpr LenRule anyLength() {
    return {LenRule::Any, 0};
}
inline constexpr LenRule atLeast(uint32_t n) {
    return {LenRule::AtLeast, n};
}

// A member name and its length, worked out where the name is written (at build time for a literal).
struct MemberName {
    constexpr MemberName(const char* name) : text(name), size(std::char_traits<char>::length(name)) {}
    constexpr MemberName(const char* name, size_t length) : text(name), size(length) {}
    // Whether a member's name is this one (compared here: most names differ in their first bytes).
    bool names(const std::string& name) const {
        if (name.size() != size) {
            return false;
        }
        for (size_t i = 0; i < size; ++i) {
            if (name[i] != text[i]) {
                return false;
            }
        }
        return true;
    }
    const char* text;
    size_t size;
};

// The member of an object, or null when it has none. A missing member reads as the row's default; an
// area that gives absence its own meaning (no battery fitted, the default images) says so where it asks.
// Where a name is repeated the first member counts.
const Json* present(const Json& obj, MemberName key);

// Reading the state leniently: a missing member, or one of the wrong kind, gives the default.
// Numbers may be written as JSON numbers or as text ("0x1000", "42"); flags as true/false or numbers.
uint64_t num(const Json& obj, MemberName key, uint64_t def);
bool flag(const Json& obj, MemberName key, bool def);
std::string text(const Json& obj, MemberName key, const std::string& def);
// The same readings of a member already found (null when missing).
uint64_t numValue(const Json* v, uint64_t def);
bool flagValue(const Json* v, bool def);
// A member that is an array (or an object), or a shared empty one.
const Json& list(const Json& obj, MemberName key);
const Json& listValue(const Json* v);
// The member of that name, created as an object (or array) when missing, for writing.
Json& member(Json& obj, const char* key);
Json& arrayMember(Json& obj, const char* key);
// The state changed: it is written back after the packet.
void markDirty();
// The packet reads a block the caller may change and write back whole with its next packet: the run
// keeps the machine from this packet to the end of the next, so that no other run changes it in
// between (the write would be refused as stale, or for a stale sequence number).
void keepForUpdate();

// Blocks the tool reads, changes and writes back whole (block_views.cpp). A view builds such a block's
// bytes from the controller as its read answers them; key tells apart the blocks of one kind (a virtual
// drive's target id), 0 for a block the controller has once; false when there is no such block.
using BlockView = bool (*)(const Json& ctrl, uint32_t key, std::string* bytes);
// A block's bytes as a view gives them.
inline bool viewOf(const void* block, size_t size, std::string* bytes) {
    bytes->assign(static_cast<const char*>(block), size);
    return true;
}
// The view of a block a builder makes from the controller, one block per controller.
template <class Block, void (*build)(const Json& ctrl, Block* block)>
bool builtView(const Json& ctrl, uint32_t, std::string* bytes) {
    Block b;
    build(ctrl, &b);
    return viewOf(&b, sizeof b, bytes);
}
// The read of such a block: the run now knows it as it is, as the view gives it or as the read built it
// (the bytes the view gives).
void blockRead(const Json& ctrl, BlockView view, uint32_t key);
void blockRead(const Json& ctrl, BlockView view, uint32_t key, const void* answered, size_t size);
// Before the write of such a block: 0 when the block is as the run last read or wrote it (or the run
// never read it); else 0x2D ("device busy", trace STATE=stale), another run changed it meanwhile and
// the write must change nothing.
int blockWrite(const Json& ctrl, BlockView view, uint32_t key);

// Firmware state code of a drive ("state": a name of sim_drive_states.def or a code; default 0x00),
// and writing a code back (as its name when it has one).
uint8_t driveState(const Json& drive);
void setDriveState(Json& drive, uint8_t code);

// Interface (2 SAS, 3 SATA; "SAS"/"SATA" accepted) and media (0 hard disk, other solid state;
// "HDD"/"SSD" accepted) of a drive.
enum : uint8_t { kInterfaceSas = 2, kInterfaceSata = 3 };
uint8_t driveInterface(const Json& drive);
bool isSolidState(const Json& drive);
// The same from the drive's "interface" and "media" members already found (null when missing).
uint8_t interfaceValue(const Json* interface);
bool solidStateValue(const Json* media);

// The drive or enclosure device of the controller with this device id, or null.
Json* findDevice(Json& ctrl, uint16_t deviceId);

// Copies min(size, room) bytes of a block into a reply; returns the count copied.
uint32_t copyReply(uint8_t* out, uint32_t room, const void* block, size_t size);

// One DCMD or driver command.
struct DcmdCall {
    Json& machine; // the whole state: a handler changes its top-level members, never another controller
    Json& ctrl;    // this controller's object
    uint32_t opcode;
    uint32_t commandWord;
    uint8_t mbox[12]; // little-endian mailbox bytes
    Dir dir;
    uint32_t length;   // descriptor data length
    const uint8_t* in; // caller's data when it goes to the firmware, else null
    uint8_t* out;      // caller's buffer when data come back, else null; never write past length

    uint8_t mboxByte(unsigned n) const { return n < 12 ? mbox[n] : 0; }
    uint16_t mboxU16(unsigned n) const { return uint16_t(mboxByte(n) | mboxByte(n + 1) << 8); }
    uint32_t mboxWord(unsigned w) const {
        return w < 3 ? uint32_t(mboxU16(4 * w) | mboxU16(4 * w + 2) << 16) : 0;
    }
    // Writes the block cut to the data length; returns 0.
    int reply(const void* block, size_t size) const;
    // Copies the caller's data into a block (zero-filled past the data); returns 0 or 3 when the
    // data are shorter than need.
    int request(void* block, size_t size, size_t need) const;
};

// One SCSI pass-through command to a drive (or an enclosure device).
struct ScsiCall {
    Json& machine;
    Json& ctrl;
    Json& drive; // the drive (or enclosure) object whose device id is the target
    uint16_t targetId;
    uint8_t lun;
    const uint8_t* cdb;
    uint8_t cdbLength;
    Dir dir;
    uint32_t length;
    uint8_t* data;      // the data area of the pass-through block (length bytes)
    uint8_t scsiStatus; // 0 good; the handler sets it

    int reply(const void* block, size_t size) const { return copyReply(data, length, block, size), 0; }
};

// One SATA pass-through command (the ATA command of the FIS).
struct SataCall {
    Json& machine;
    Json& ctrl;
    Json& drive;
    uint8_t targetId;
    uint8_t command;      // FIS byte 2
    const uint8_t* fis;   // the 20-byte command FIS
    uint8_t* responseFis; // responseFisLength bytes, filled by the framework unless the handler does
    uint32_t responseFisLength;
    uint8_t* data; // after the response FIS
    uint32_t length;

    int reply(const void* block, size_t size) const { return copyReply(data, length, block, size), 0; }
};

using DcmdHandler = int (*)(DcmdCall& call);
using ScsiHandler = int (*)(ScsiCall& call);
using SataHandler = int (*)(SataCall& call);

struct DcmdRegistrar {
    DcmdRegistrar(uint32_t opcode, Dir dir, LenRule len, DcmdHandler fn, const char* file);
};
struct ScsiRegistrar {
    ScsiRegistrar(uint8_t cdbOpcode, ScsiHandler fn, const char* file);
};
struct SataRegistrar {
    SataRegistrar(uint8_t ataCommand, SataHandler fn, const char* file);
};

} // namespace sim

#define SIM_CAT2(a, b) a##b
#define SIM_CAT(a, b) SIM_CAT2(a, b)

// A DCMD (or driver command) handler; the body sees `sim::DcmdCall& call` and returns a status.
#define SIM_DCMD(opcode, dir, len)                                                                           \
    static int SIM_CAT(simDcmd_, __LINE__)(sim::DcmdCall & call);                                            \
    static const sim::DcmdRegistrar SIM_CAT(simDcmdReg_, __LINE__)(opcode, dir, len,                         \
                                                                   &SIM_CAT(simDcmd_, __LINE__), __FILE__);  \
    static int SIM_CAT(simDcmd_, __LINE__)([[maybe_unused]] sim::DcmdCall & call)

// A SCSI pass-through handler for one CDB operation code; the body sees `sim::ScsiCall& call`.
#define SIM_SCSI(cdbOpcode)                                                                                  \
    static int SIM_CAT(simScsi_, __LINE__)(sim::ScsiCall & call);                                            \
    static const sim::ScsiRegistrar SIM_CAT(simScsiReg_, __LINE__)(cdbOpcode, &SIM_CAT(simScsi_, __LINE__),  \
                                                                   __FILE__);                                \
    static int SIM_CAT(simScsi_, __LINE__)([[maybe_unused]] sim::ScsiCall & call)

// A SATA pass-through handler for one ATA command; the body sees `sim::SataCall& call`.
#define SIM_SATA(ataCommand)                                                                                 \
    static int SIM_CAT(simSata_, __LINE__)(sim::SataCall & call);                                            \
    static const sim::SataRegistrar SIM_CAT(simSataReg_, __LINE__)(ataCommand, &SIM_CAT(simSata_, __LINE__), \
                                                                   __FILE__);                                \
    static int SIM_CAT(simSata_, __LINE__)([[maybe_unused]] sim::SataCall & call)

namespace sim {

// Hex text ("0a1B", blanks and other characters skipped) as bytes, and bytes as lower-case hex.
std::string hexBytes(const std::string& hex);
// The value of a hexadecimal digit (either case), or -1.
int hexNibble(char c);
std::string bytesHex(const void* data, size_t size);

// The events a controller's log keeps (sim/STATE.md says why this many).
constexpr size_t kMaxEvents = 1024;
// Appends an event to the controller's log (ctrl["events"]): the next sequence number, the controller
// clock's time; args (at most 96 bytes) are the record's argument area, the description at most 127
// characters. The oldest events go past kMaxEvents, and those half the numbers behind the new one.
// Returns the sequence number.
uint32_t postEvent(Json& ctrl, uint32_t code, int8_t eventClass, uint16_t locale, uint8_t argType,
                   const void* args, size_t argBytes, const std::string& description);
// The 4-byte argument references: a drive (device id, enclosure index, slot) and a virtual drive.
void pdRefArg(const Json& ctrl, const Json& drive, uint8_t out[4]);
void ldRefArg(uint16_t targetId, uint8_t out[4]);

// A posted event of the code table (event_codes.def).
struct EventCode {
    uint32_t code;
    int8_t eventClass;
    uint16_t locale;
    uint8_t argType;
    const char* description;
};
#define SIM_EVENT_CODE(name, code, eventClass, locale, argType, description) extern const EventCode name;
#include "event_codes.def"
#undef SIM_EVENT_CODE
uint32_t postEvent(Json& ctrl, const EventCode& event, const void* args, size_t argBytes);

} // namespace sim
