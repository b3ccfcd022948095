// Spare, span and array data over their records inside the kept configuration data.
#pragma once

#include "fwdata/DataBases.h"
#include "wire/blocks/ConfigData.h"

class SpareDataZed : public SpareData {
public:
    explicit SpareDataZed(Controller* controller, RaidElementId* id = nullptr)
        : SpareData(controller, id), record(nullptr) {}
    std::string toString() override { return std::string(); }
    int hasEnclosureAffinity(u8* out) override;
    int isRevertible(u8* out) override;
    void setSpareRecord(SpareRecord* value) { record = value; }

private:
    int typeBit(u8 bit, u8* out);
    SpareRecord* record; // not owned
};

class SpanDataZed : public SpanData {
public:
    explicit SpanDataZed(Controller* controller, RaidElementId* id = nullptr)
        : SpanData(controller, id), record(nullptr) {}
    std::string toString() override { return std::string(); }
    int getStartBlock(u64* out) override;
    int getNumBlocks(u64* out) override;
    void setSpanRecord(SpanEntry* value) { record = value; }

private:
    SpanEntry* record; // not owned
};

// A null record stands for a missing array.
class ArrayDataZed : public ArrayData {
public:
    ArrayDataZed(Controller* controller, ArrayIdZed* id)
        : ArrayData(controller, id), record(nullptr), arrayId(id) {}
    std::string toString() override;
    int getSize(u64* out) override;
    int getArrayRef(u16* out) override;
    int getMaxVdPerArray(u8* out) override;
    int isMissing(u8* out) override;
    int setArraySize(const u64* size) override;
    void setArrayRecord(ArrayRecord* value) { record = value; }

private:
    ArrayRecord* record; // not owned
    ArrayIdZed* arrayId;    // owned by the base
};
