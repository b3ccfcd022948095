// The new virtual drives of -CfgLdAdd, -CfgEachDskRaid0 and -CfgSpanAdd (drive by drive) and of
// -CfgAllFreeDrv (drives picked by the processor).
#pragma once

#include "core/List.h"
#include "parsers/config/CfgParsedObject.h"
#include "parsers/PdIdListObject.h"

typedef ArrayList<PdIdListObject*> PdIdList;
typedef ArrayList<PdIdList*> SpanList;
typedef ArrayList<unsigned long long*> SizeList;

// New copies: spans with inner lists as large as their count, sizes and drives each in a new entry.
SpanList* copySpanList(List<PdIdList*>* source);
SizeList* copySizeList(List<unsigned long long*>* source);
void deleteSpanList(SpanList* spans);

class CfgAddParsedObject : public CfgParsedObject {
public:
    enum : u8 { NO_AFTER_LD = 255 };

    // Keeps copies of the three lists; a null list stays null.
    CfgAddParsedObject(u16 commandId, u8 raidLevel, u8 force, u8 enablePi, u8 readPolicy, u8 writePolicy,
                       u8 ioPolicy, u8 cachedBadBbu, u16 stripSize, List<unsigned long long*>* sizes,
                       List<PdIdList*>* spans, List<PdIdListObject*>* hotSpares, u8 encryptionType,
                       u8 powerSavePolicy, u8 cache, u8 afterLd, u8 adapter);
    ~CfgAddParsedObject() override;
    CfgAddParsedObject(const CfgAddParsedObject&) = delete;
    CfgAddParsedObject& operator=(const CfgAddParsedObject&) = delete;

    ParsedObject* clone() override;

    u8 getForce() const { return force; }
    u8 getEnablePi() const { return enablePi; }
    u8 getCache() const { return cache; }
    u8 getAfterLd() const { return afterLd; }
    u8 getPowerSavePolicy() const { return powerSavePolicy; }
    // The object keeps these; null as described at the constructor.
    SpanList* getSpanList() const { return spans; }
    SizeList* getSizeList() const { return sizes; }
    PdIdList* getHotSpareList() const { return hotSpares; }

private:
    u8 force;
    u8 enablePi;
    u8 cache;
    u8 afterLd;
    SpanList* spans;
    SizeList* sizes; // 512-byte blocks, in command-line order
    PdIdList* hotSpares;
};

class CfgAutoParsedObject : public CfgAddParsedObject {
public:
    CfgAutoParsedObject(u16 commandId, u8 raidLevel, u8 readPolicy, u8 writePolicy, u8 ioPolicy,
                        u8 cachedBadBbu, u16 stripSize, u8 sataOnly, u8 spanCount, u8 hspCount, u8 dedicated,
                        u8 enclAffinity, u8 revertible, u8 encryptionType, u8 powerSavePolicy, u8 pi,
                        u8 cache, u8 adapter);

    ParsedObject* clone() override;

    u8 getSpanCount() const { return spanCount; }
    u8 getHspCount() const { return hspCount; }
    u8 getEnclAffinity() const { return enclAffinity; }
    u8 getDedicated() const { return dedicated; }
    u8 getRevertible() const { return revertible; }
    u8 getSataOnly() const { return sataOnly; }
    u8 getPiFlag() const { return getEnablePi(); }

private:
    u8 enclAffinity;
    u8 dedicated;
    u8 revertible;
    u8 sataOnly;
    u8 spanCount;
    u8 hspCount;
};
