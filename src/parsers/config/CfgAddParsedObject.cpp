// The new virtual drives of -CfgLdAdd, -CfgEachDskRaid0 and -CfgSpanAdd.
#include "parsers/config/CfgAddParsedObject.h"

SpanList* copySpanList(List<PdIdList*>* source) {
    if (source == nullptr) {
        return nullptr;
    }
    SpanList* copy = new SpanList(source->size());
    for (u32 i = 0; i < source->size(); ++i) {
        PdIdList* span = source->get(i);
        u32 count = span ? span->size() : 0;
        PdIdList* drives = new PdIdList(count);
        for (u32 j = 0; j < count; ++j) {
            PdIdListObject* pd = span->get(j);
            if (pd != nullptr) {
                drives->add(new PdIdListObject(pd->getEnclId(), pd->getSlot(), -1, -1));
            }
        }
        copy->add(drives);
    }
    return copy;
}

SizeList* copySizeList(List<unsigned long long*>* source) {
    if (source == nullptr) {
        return nullptr;
    }
    SizeList* copy = new SizeList(4);
    for (u32 i = 0; i < source->size(); ++i) {
        if (source->get(i) != nullptr) {
            copy->add(new unsigned long long(*source->get(i)));
        }
    }
    return copy;
}

void deleteSpanList(SpanList* spans) {
    if (spans == nullptr) {
        return;
    }
    for (u32 i = 0; i < spans->size(); ++i) {
        deletePdIdList(spans->get(i));
    }
    delete spans;
}

CfgAddParsedObject::CfgAddParsedObject(u16 commandId, u8 raidLevel, u8 force, u8 enablePi, u8 readPolicy,
                                       u8 writePolicy, u8 ioPolicy, u8 cachedBadBbu, u16 stripSize,
                                       List<unsigned long long*>* sizes, List<PdIdList*>* spans,
                                       List<PdIdListObject*>* hotSpares, u8 encryptionType,
                                       u8 powerSavePolicy, u8 cache, u8 afterLd, u8 adapter)
    : CfgParsedObject(commandId, raidLevel, readPolicy, writePolicy, ioPolicy, cachedBadBbu, stripSize,
                      encryptionType, powerSavePolicy, adapter),
      force(force), enablePi(enablePi), cache(cache), afterLd(afterLd), spans(copySpanList(spans)),
      sizes(copySizeList(sizes)), hotSpares(copyPdIdList(hotSpares)) {}

CfgAddParsedObject::~CfgAddParsedObject() {
    deleteSpanList(spans);
    deleteWithEntries(sizes);
    deletePdIdList(hotSpares);
}

ParsedObject* CfgAddParsedObject::clone() {
    return new CfgAddParsedObject(getCommandId(), raidLevel, force, enablePi, readPolicy, writePolicy,
                                  ioPolicy, cachedBadBbu, stripSize, sizes, spans, hotSpares, encryptionType,
                                  powerSavePolicy, cache, afterLd, getAdapter());
}

CfgAutoParsedObject::CfgAutoParsedObject(u16 commandId, u8 raidLevel, u8 readPolicy, u8 writePolicy,
                                         u8 ioPolicy, u8 cachedBadBbu, u16 stripSize, u8 sataOnly,
                                         u8 spanCount, u8 hspCount, u8 dedicated, u8 enclAffinity,
                                         u8 revertible, u8 encryptionType, u8 powerSavePolicy, u8 pi,
                                         u8 cache, u8 adapter)
    : CfgAddParsedObject(commandId, raidLevel, 0, pi, readPolicy, writePolicy, ioPolicy, cachedBadBbu,
                         stripSize, nullptr, nullptr, nullptr, encryptionType, powerSavePolicy, cache,
                         NO_AFTER_LD, adapter),
      enclAffinity(enclAffinity), dedicated(dedicated), revertible(revertible), sataOnly(sataOnly),
      spanCount(spanCount), hspCount(hspCount) {}

ParsedObject* CfgAutoParsedObject::clone() {
    return new CfgAutoParsedObject(getCommandId(), raidLevel, readPolicy, writePolicy, ioPolicy, cachedBadBbu,
                                   stripSize, sataOnly, spanCount, hspCount, dedicated, enclAffinity,
                                   revertible, encryptionType, powerSavePolicy, getEnablePi(), getCache(),
                                   getAdapter());
}
