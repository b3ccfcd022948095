// Pieces the builds of new configuration records share.
#include "fwdata/config/NewVdRecord.h"

#include <cstring>

#include "raid/RaidMath.h"
#include "wire/blocks/ConfigData.h"

u8* newConfigRecord(u32 arrays, u32 lds) {
    const u32 length = kConfigHeaderSize + arrays * kArrayRecordSize + lds * kLdRecordSize;
    u8* record = new u8[length]();
    setConfigHeader(record, arrays, lds, 0);
    return record;
}

void setConfigHeader(u8* record, u32 arrays, u32 lds, u32 spares) {
    ConfigHead h;
    std::memset(&h, 0, sizeof h);
    h.size = kConfigHeaderSize + arrays * kArrayRecordSize + lds * kLdRecordSize + spares * kSpareRecordSize;
    h.arrayCount = u16(arrays);
    h.arraySize = kArrayRecordSize;
    h.ldCount = u16(lds);
    h.ldSize = kLdRecordSize;
    h.spareCount = u16(spares);
    h.spareSize = kSpareRecordSize;
    std::memcpy(record, &h, sizeof h);
}

bool isSpannedCode(u8 code) {
    return code == 32 || code == 33 || code == 34;
}

int perDriveBlocks(u8 code, u64 userBlocks, u32 drives, bool spanned, u64* out) {
    u8 level = code;
    if (spanned) {
        level = code == 17 || code == 32 ? 1 : code == 33 ? 5 : code == 34 ? 6 : code;
    }
    const RaidRule* rule = findRaidRule(level);
    if (rule == nullptr || drives == 0 || drives <= rule->parityDrives) {
        return -1;
    }
    return raidBlocksPerDrive(level, drives, userBlocks, out) ? 0 : -1;
}

int recordLevel(u8 code, u32 drives, u8* primary, u8* qualifier) {
    switch (code) {
    case 0:
        *primary = 0;
        *qualifier = 0;
        return 0;
    case 1:
    case 17:
    case 32:
        *primary = drives >= 3 ? 17 : 1;
        *qualifier = 0;
        return 0;
    case 5:
    case 33:
        *primary = 5;
        *qualifier = 3;
        return 0;
    case 6:
    case 34:
        *primary = 6;
        *qualifier = 3;
        return 0;
    default:
        return -1;
    }
}

u16 freeArrayRef(const ConfigView* kept, u16 from, const ConfigView& record, u32 built) {
    for (u32 ref = from; ref < kNoDevice; ++ref) {
        bool used = kept != nullptr && kept->findArray(u16(ref)) != nullptr;
        for (u32 i = 0; i < built && !used; ++i) {
            used = record.array(i)->arrayRef == ref;
        }
        if (!used) {
            return u16(ref);
        }
    }
    return from;
}
