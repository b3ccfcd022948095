// Walks a configuration data buffer: the header and the three record regions, located with the header's
// record sizes and stepped with the fixed record lengths.
#pragma once

#include "core/Types.h"
#include "fwdata/FwRead.h"
#include "wire/blocks/ConfigData.h"

class ConfigView {
public:
    explicit ConfigView(u8* buffer) : buffer(buffer), places(nullptr), placeCount(0) {}
    ~ConfigView() { delete[] places; }
    ConfigView(const ConfigView&) = delete;
    ConfigView& operator=(const ConfigView&) = delete;
    // Views another buffer (null for none), without a drive look-up.
    void reset(u8* other);

    ConfigHead* header() const { return reinterpret_cast<ConfigHead*>(buffer); }
    u16 arrayCount() const { return header()->arrayCount; }
    u16 ldCount() const { return header()->ldCount; }
    u16 spareCount() const { return header()->spareCount; }
    // Inline: the walks over every record call these once per record.
    ArrayRecord* array(u32 i) const {
        return reinterpret_cast<ArrayRecord*>(buffer + kConfigHeaderSize + i * kArrayRecordSize);
    }
    LdRecord* ld(u32 i) const {
        return reinterpret_cast<LdRecord*>(buffer + ldRegion(*header()) + i * kLdRecordSize);
    }
    // Offset of the LD records: after the header and the array records of the header's size.
    static u32 ldRegion(const ConfigHead& h) {
        return kConfigHeaderSize + u32(h.arrayCount) * h.arraySize;
    }
    SpareRecord* spare(u32 i) const;
    // The array record with that reference, or null.
    ArrayRecord* findArray(u16 arrayRef) const;
    // Index of the first array record that holds the drive, or -1.
    i32 arrayIndexOfDrive(u16 deviceId) const;
    // Index and row of the drive in the first array record that holds it; false when none does.
    bool locateDrive(u16 deviceId, u32* arrayIndex, u32* row) const;
    // Builds a look-up of the array drives for a view that answers many questions (the kept
    // configuration of a controller); without it the records are searched. False without room for it.
    bool indexDrives();
    // The device id of the array record's first row that holds a drive; kNoDevice when every row is missing.
    u16 firstPresentDrive(u32 arrayIndex) const;
    // Whether an LD record has that target id.
    bool hasLdTargetId(u8 targetId) const;

    // Length of a record of the header's counts with the fixed record sizes; kRefuseBlock past
    // kLargestConfigSize, the most a controller holds.
    static u32 recordsLength(const ConfigHead& h);
    // Length of the record the first 616-byte read announces: 0 when those bytes hold all of it,
    // kRefuseBlock when the header cannot describe a sound record or announces more than
    // kLargestConfigSize.
    static u32 fullLength(const u8* first, u32 firstLength);
    // Every count and region of a record of that length lies inside it.
    static bool isSound(const u8* buffer, u32 length);
    // A configuration record of the opcode read in two steps (twoStepRead from a 616-byte first read,
    // whole length from the length function), its counts and record sizes (header bytes 4-15) the same in
    // both reads.
    static int readInTwoSteps(Controller* controller, u32 opcode, u32 mbox0, FullLengthFn length, u8** out,
                              u32* outLength);

private:
    struct DrivePlace {
        u16 deviceId;
        u16 arrayIndex;
        u32 row;
    };

    u8* buffer;
    DrivePlace* places; // sorted by id, then array index and row
    u32 placeCount;
};
