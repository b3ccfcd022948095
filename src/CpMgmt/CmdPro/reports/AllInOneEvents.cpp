// The event history of the all-in-one log: the event log's sequence numbers, then every event from the
// oldest to the newest in chunks of 32, one line each.
#include <cstring>
#include <vector>

#include "CpMgmt/CmdPro/events/EventLogReads.h"
#include "CpMgmt/CmdPro/reports/AdpAllInOneLogCp.h"
#include "CpMgmt/CmdPro/reports/AllInOneLogLines.h"
#include "fwdata/SectionRows.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

using namespace aiolog;

namespace {

constexpr u32 kChunkRecords = 32;
// Argument type 1 carries a SCSI command and its sense data: the length at record byte 37, the bytes
// from 56.
constexpr u8 kArgScsiSense = 1;
constexpr u32 kSenseLengthAt = 37 - kEventArgsOffset;
constexpr u32 kSenseDataAt = 56 - kEventArgsOffset;
constexpr u32 kSenseRoom = 64;

std::string classText(i8 eventClass) {
    static const char* const kNames[] = {"DEBUG", "BG Work", "Info", "WARNING", "CRITICAL", "FATAL", "DEAD"};
    if (eventClass >= -2 && eventClass <= 4) {
        return formatted("%s:", kNames[eventClass + 2]);
    }
    return formatted("%s %-2X:", "UNDEF-", unsigned(int(eventClass)));
}

// The description up to the character after its first "Sense:", then the sense bytes (at most the 64 the
// record holds).
std::string senseText(const EventRecord& record) {
    std::string description = fieldText(record.description);
    const size_t at = description.find("Sense:");
    if (at != std::string::npos) {
        description = description.substr(0, at + 7);
    }
    u32 length = record.args[kSenseLengthAt];
    length = length < kSenseRoom ? length : kSenseRoom;
    for (u32 i = 0; i < length; ++i) {
        appendf(description, "%.2X ", unsigned(record.args[kSenseDataAt + i]));
    }
    return description + "\n";
}

} // namespace

int AdpAllInOneLogCp::printEventHistory(CpController* unit) {
    const int number = unitControllerNumber(unit);
    if (manager->refresh() != 0) {
        printMessage(MSG_RM_INIT_FAILED, number);
        return -1;
    }
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(MSG_ADAPTER_NOT_REACHED, number);
        return -1;
    }
    EventLogInfoBlock* log = nullptr;
    int status = adapter->getEventLogInfo(&log);
    if (status != 0 || log == nullptr) {
        return status != 0 ? status : -1;
    }
    const EventLogInfoBlock seq = *log;
    text("                            NVRAM Event History");
    text("\n                           ===================");
    newline();
    newline();
    text("EVENT SEQUENCE INFORMATION");
    text("\n--------------------------");
    const struct {
        const char* label;
        u32 value;
    } kNumbers[] = {
        {"Sequence # of newest event in the log", seq.newest},
        {"Sequence # of oldest event in the log", seq.oldest},
        {"Sequence # of last log clear", seq.clear},
        {"Sequence # of last clean shutdown", seq.shutdown},
        {"Sequence # of this session boot", seq.boot},
    };
    for (const auto& entry : kNumbers) {
        textf("\n%-40s : %ld", entry.label, long(entry.value));
    }
    newline();
    text("EVENT DETAILS");
    text("\n------------\n");
    // From the oldest to the newest in log order, wherever the numbers wrapped.
    const EventLogOrder order(seq);
    i64 remaining = i64(order.place(seq.newest)) - i64(order.place(seq.oldest)) + 1;
    u32 next = seq.oldest;
    std::vector<u8> chunk;
    while (remaining > 0) {
        const u32 wanted = remaining <= kChunkRecords ? u32(remaining) : kChunkRecords;
        chunk.assign(eventListLength(wanted), 0);
        status = adapter->getEventList(next, chunk.data(), u32(chunk.size()), kEventSelectAll);
        if (status != 0) {
            return status;
        }
        // Records past the bytes read are not there, whatever the count says.
        const u32 returned = eventlog::recordsIn(chunk.data(), u32(chunk.size()));
        for (u32 i = 0; i < returned; ++i) {
            const EventRecord& record = eventlog::recordAt(chunk.data(), i);
            std::string line = formatted("%d: ", int(eventlog::recordAt(chunk.data(), 0).seq + i));
            line += formatEventTime(record.time);
            line += classText(record.eventClass);
            line += record.argType == kArgScsiSense ? senseText(record) : fieldText(record.description) + "\n";
            text(line);
        }
        if (returned < kChunkRecords) {
            remaining = 0;
        } else {
            remaining -= returned;
            next += returned;
        }
    }
    return 0;
}
