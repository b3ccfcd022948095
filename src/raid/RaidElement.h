// Bases of the configuration objects: a facade (RaidElement) owns one data object (RaidElementData),
// which owns one identifier (RaidElementId). Also the virtual-drive identifiers, spans and extents.
#pragma once

#include <string>

#include "core/Types.h"

class Controller;
class ControllerId;
class Array;
class VirtualDisk;
class SpanData;

// Element kinds of the element factory.
enum : u8 {
    ELEMENT_ADAPTER = 0,
    ELEMENT_PD = 1,
    ELEMENT_VD = 2,
    ELEMENT_ARRAY = 3,
    ELEMENT_DISK_GROUP = 4,
    ELEMENT_SPARE = 5,
    ELEMENT_SPAN = 6,
};

class RaidElementId {
public:
    virtual std::string toString() = 0;
    virtual ~RaidElementId() = 0;
};

class RaidElementData {
public:
    RaidElementData(Controller* controller, RaidElementId* id);
    virtual std::string toString() = 0;
    virtual ~RaidElementData() = 0;

    RaidElementData(const RaidElementData&) = delete;
    RaidElementData& operator=(const RaidElementData&) = delete;

    RaidElementId* getId() const { return id; }
    Controller* getController() const { return controller; }
    ControllerId* getControllerId() const { return controllerId; }

protected:
    Controller* controller;     // not owned
    ControllerId* controllerId; // not owned
    RaidElementId* id;          // owned, may be null
};

class RaidElement {
public:
    RaidElement(RaidElementData* data, Controller* controller);
    virtual std::string toString() = 0;
    virtual ~RaidElement();

    RaidElement(const RaidElement&) = delete;
    RaidElement& operator=(const RaidElement&) = delete;

    // The data object's identifier; null without a data object.
    RaidElementId* getId() const;
    RaidElementData* getData() const { return data; }
    Controller* getController() const { return controller; }

protected:
    Controller* controller; // not owned
    RaidElementData* data;  // owned
};

class VdId : public RaidElementId {
public:
    explicit VdId(u8 targetId) : targetId(targetId) {}
    ~VdId() override = 0;

    virtual u16 getLdRef() = 0;
    virtual u8 equals(RaidElementId* other) = 0;

    u8 getTargetId() const { return targetId; }
    void setTargetId(u8 value) { targetId = value; }

protected:
    u8 targetId;
};

// The firmware's reference of a virtual drive: target id in the low byte of ldRef, plus the sequence number.
// Sequence number 0xFFFF with ldRef above 254 means "still to be read from the firmware list".
class VdIdZed : public VdId {
public:
    VdIdZed(u8 ignored, u16 ldRef, u16 seqNum);
    ~VdIdZed() override;

    std::string toString() override;
    u16 getLdRef() override { return ldRef; }
    u8 equals(RaidElementId* other) override;

    void setLdRef(u16 value);
    u16 getSeqNum() const { return seqNum; }
    void setSeqNum(u16 value) { seqNum = value; }

private:
    u16 ldRef;
    u16 seqNum;
};

class Span : public RaidElement {
public:
    Span(SpanData* data, Controller* controller);
    ~Span() override;

    std::string toString() override { return std::string(); }

    void setArray(Array* value) { array = value; }
    int getArray(Array** out);
    int getStartBlock(u64* out);
    int getNumBlocks(u64* out);

    static RaidElement* create(RaidElementData* data, Controller* controller);

private:
    SpanData* spanData; // the base's data object in its own type
    Array* array;       // not owned
};

// One extent of an array's space; vd is null for free space.
class ArraySpaceInfo {
public:
    ArraySpaceInfo(u64 start, u64 size, VirtualDisk* vd) : start(start), size(size), vd(vd) {}
    virtual ~ArraySpaceInfo() {}

    u64 getStart() const { return start; }
    u64 getSize() const { return size; }
    VirtualDisk* getVd() const { return vd; }
    bool equals(const ArraySpaceInfo* other) const {
        return other != nullptr && other->start == start && other->size == size;
    }

private:
    u64 start;
    u64 size;
    VirtualDisk* vd; // not owned
};
