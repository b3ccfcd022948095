// Spare, span and array data over their records inside the kept configuration data.
#include "fwdata/config/SmallDataZed.h"

#include <cstdio>

#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "fwdata/AllowedOps.h"
#include "raid/Adapter.h"
#include "wire/FwOpcodes.h"

namespace {

// A field of a record that may be missing (-1).
template <class R, class F, class O> int recordField(const R* record, F R::*field, O* out) {
    if (record == nullptr) {
        return -1;
    }
    *out = record->*field;
    return 0;
}

} // namespace

std::string PdIdZed::toString() {
    char text[40];
    std::snprintf(text, sizeof text, "%u:%u (%u)", enclDeviceId, slotNumber, deviceId);
    return text;
}

int SpareDataZed::typeBit(u8 bit, u8* out) {
    if (record == nullptr) {
        return -1;
    }
    *out = (record->spareType & bit) ? 1 : 0;
    return 0;
}

int SpareDataZed::hasEnclosureAffinity(u8* out) {
    return typeBit(SPARE_ENCL_AFFINITY, out);
}

int SpareDataZed::isRevertible(u8* out) {
    return typeBit(SPARE_REVERTIBLE, out);
}

int SpanDataZed::getStartBlock(u64* out) {
    return recordField(record, &SpanEntry::startBlock, out);
}

int SpanDataZed::getNumBlocks(u64* out) {
    return recordField(record, &SpanEntry::numBlocks, out);
}

std::string ArrayDataZed::toString() {
    char text[40];
    std::snprintf(text, sizeof text, "Span Reference: 0x%.2x\n", arrayId ? arrayId->getArrayRef() : 0);
    return text;
}

int ArrayDataZed::getSize(u64* out) {
    return recordField(record, &ArrayRecord::size, out);
}

int ArrayDataZed::getArrayRef(u16* out) {
    return recordField(record, &ArrayRecord::arrayRef, out);
}

int ArrayDataZed::getMaxVdPerArray(u8* out) {
    Adapter* adapter = controllerAdapter(controller);
    return adapter ? adapter->getMaxVdPerArray(out) : -1;
}

int ArrayDataZed::isMissing(u8* out) {
    *out = record == nullptr ? 1 : 0;
    return 0;
}

int ArrayDataZed::setArraySize(const u64* size) {
    if (record == nullptr || size == nullptr || controller == nullptr) {
        return -1;
    }
    record->size = *size;
    DcmdZedDpParams params(kOpArrayRecordWrite, 0, 0, 0, record, sizeof(ArrayRecord));
    return controller->sendCommand(&params);
}
