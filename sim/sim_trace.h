// The packet trace: one line per packet, appended to the file ARDSIM_TRACE names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

struct TraceRecord {
    uint8_t type = 0;
    uint8_t command = 0;
    uint32_t controllerId = 0;
    bool hasOpcode = false; // DCMD and driver commands
    uint32_t opcode = 0;
    uint32_t commandWord = 0;
    uint8_t mbox[12] = {};
    // The bytes of a SCSI CDB, or the ATA command of a SATA FIS, shown in hex by the trace line.
    uint8_t cdb[16] = {};
    uint8_t cdbLength = 0;
    uint16_t target = 0;
    uint32_t length = 0;
    char dir = '-';
    int status = 0;
    int scsiStatus = -1;      // -1: not a SCSI pass-through
    std::string marks;        // " FAULT=1 REFUSED=..." etc.
    int64_t faultOpcode = -1; // what a fault's "opcode" matches: DCMD opcode, CDB byte 0, ATA command

    void mark(const std::string& name, const std::string& value);
    // Keeps the first (at most 16) bytes of a CDB or FIS.
    void keepCdb(const uint8_t* bytes, size_t n);
    std::string line() const;
};

// Direction letter of a descriptor direction code: N, T, F, B.
char dirLetter(uint8_t dir);
// Writes the packet's line; with ARDSIM_TRACE_DECODED=1 the line ends in " DECODED=N", the drive
// records the packet decoded from the state. Starts the count of the next packet.
void appendTrace(const TraceRecord& rec);

// A handler decoded a drive's record from the state.
void countDecodedDrive();

} // namespace sim
