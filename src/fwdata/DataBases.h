// Data interfaces of spares, spans and arrays, the drive-group data and the element identifiers.
#pragma once

#include <string>

#include "core/Types.h"
#include "raid/RaidElement.h"

// Declares the abstract data interfaces of spares, spans and arrays, and the small identifier
// objects that name disk groups, arrays and physical drives. The data getters hand their value out
// through a pointer and keep the int return for a status. The identifiers take their values in the
// constructor and offer no setter for them.
class SpareData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;
    virtual int hasEnclosureAffinity(u8* out) = 0;
    virtual int isRevertible(u8* out) = 0;
};

class SpanData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;
    virtual int getStartBlock(u64* out) = 0;
    virtual int getNumBlocks(u64* out) = 0;
};

// Sizes pass as u64 in both directions; setArraySize takes its value by pointer, like the getters.
class ArrayData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;
    virtual int getSize(u64* out) = 0;
    virtual int getArrayRef(u16* out) = 0;
    virtual int getMaxVdPerArray(u8* out) = 0;
    virtual int isMissing(u8* out) = 0;
    virtual int setArraySize(const u64* size) = 0;
};

// Data object of a drive group; the facade answers from its arrays.
class DgData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;
    std::string toString() override { return std::string(); }
};

// Names a group by its index; toString gives an empty text, so tell ids apart with getIndex.
class DiskGroupId : public RaidElementId {
public:
    explicit DiskGroupId(u8 index) : index(index) {}
    ~DiskGroupId() override {}
    std::string toString() override { return std::string(); }
    u8 getIndex() const { return index; }

private:
    u8 index;
};

class ArrayId : public RaidElementId {
public:
    ~ArrayId() override {}
};

// Holds the array's reference, not its position among the configuration's array records:
// ConfigView::findArray looks up by reference, ConfigView::array by position.
class ArrayIdZed : public ArrayId {
public:
    explicit ArrayIdZed(u16 arrayRef) : arrayRef(arrayRef) {}
    ~ArrayIdZed() override {}
    std::string toString() override { return std::string(); }
    u16 getArrayRef() const { return arrayRef; }

private:
    u16 arrayRef;
};

class PhysicalDeviceId : public RaidElementId {
public:
    ~PhysicalDeviceId() override {}
};

// Carries both the position (enclosure index and slot) and the device ids, so either can be read
// without a look-up.
class PdIdZed : public PhysicalDeviceId {
public:
    PdIdZed(u8 enclIndex, u8 slotNumber, u16 deviceId, u16 enclDeviceId)
        : enclIndex(enclIndex), slotNumber(slotNumber), deviceId(deviceId), enclDeviceId(enclDeviceId) {}
    ~PdIdZed() override {}
    std::string toString() override;
    u8 getEnclIndex() const { return enclIndex; }
    u8 getSlotNumber() const { return slotNumber; }
    u16 getDeviceId() const { return deviceId; }
    u16 getEnclDeviceId() const { return enclDeviceId; }

private:
    u8 enclIndex;
    u8 slotNumber;
    u16 deviceId;
    u16 enclDeviceId;
};
